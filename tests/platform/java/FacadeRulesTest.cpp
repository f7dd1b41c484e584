// The facades' own rules that need no Java: the notch info string and the publisher's ids.
#include <gtest/gtest.h>

#include "kesto/base/Exceptions.h"
#include "platform/java/device/DeviceTool.h"
#include "platform/sdk/KQSDKManagerHandler.h"

namespace {

using Corvath::DeviceTool;
using Corvath::NullableText;
using Corvath::ScreenRect;

// Checks two rules that run without a Java side. The first test reads a notch string, split at
// underscores, into a rectangle, a width and a height; the second asks for callback ids against a
// table that keeps growing.
TEST(NotchInfo, ReadsSixPiecesAndNoFewer) {
  struct Case {
    NullableText text;
    ScreenRect rect;
    int w, h;
  };
  const Case cases[] = {
      {"10_20.5_300_400_1080_1920", {10, 20.5f, 300, 400}, 1080, 1920},
      {"1_2_3_4_5_6_ignored", {1, 2, 3, 4}, 5, 6},
      {"1_2_3_4_5", {}, 0, 0},
      {"", {}, 0, 0},
      {std::nullopt, {}, 0, 0},
  };
  for (const Case& c : cases) {
    // Filled with 9 so that the zeros of a short or null text are seen to be written, not left
    // over.
    ScreenRect rect{9, 9, 9, 9};
    int32_t w = 9, h = 9;
    DeviceTool::ReadNotchInfo(c.text, rect, w, h);
    EXPECT_EQ(rect, c.rect) << c.text.value_or("null");
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
  ScreenRect rect;
  int32_t w, h;
  EXPECT_THROW(DeviceTool::ReadNotchInfo("1_x_3_4_5_6", rect, w, h), KestoEngine::FormatException);
  // An empty piece still counts, so the text has its six and fails as a number; too few pieces
  // give zeros without throwing.
  EXPECT_THROW(DeviceTool::ReadNotchInfo("1__3_4_5_6", rect, w, h), KestoEngine::FormatException);
}

TEST(PublisherIds, StartAtTheTableSizeAndNeverRepeat) {
  std::map<std::string, KQSDK::KQSDKManagerHandler::Callback> table;
  // Three keys, none a plain number, so the size alone sets the lowest id.
  for (int i = 0; i < 3; ++i) table[std::to_string(i) + "x"] = {};
  for (int i = 0; i < 50; ++i) {
    const std::string id = KQSDK::KQSDKManagerHandler::GetCallbackId(table);
    const double n = std::stod(id);
    EXPECT_GE(n, 3.0) << id;
    EXPECT_EQ(table.count(id), 0u);
    table[id] = {};
  }
}

}  // namespace
