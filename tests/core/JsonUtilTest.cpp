/*
 * Checks that JSON text becomes a typed record through the field table the record describes, and a
 * vector of strings through the same call.
 */
#include "core/json/JsonUtil.h"

#include <gtest/gtest.h>

namespace {

struct NavMessage {
  static constexpr const char* kRecordName = "NavMessage";
  std::string page;
  int step = 0;
  static void Describe(KestoEngine::Fields<NavMessage>& f) {
    f.Add("page", &NavMessage::page).Add("step", &NavMessage::step);
  }
};

TEST(JsonUtil, MapsTextOntoRecordsAndArrays) {
  auto m = Corvath::JsonUtil::FromJson<NavMessage>(R"({"page": "home", "step": 3, "extra": 1})");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->page, "home");
  EXPECT_EQ(m->step, 3);
  // JSON null gives an empty result, while cut-off text throws, so callers must handle both.
  EXPECT_FALSE(Corvath::JsonUtil::FromJson<NavMessage>("null"));
  auto list = Corvath::JsonUtil::FromJson<std::vector<std::string>>(R"(["a","b"])");
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, (std::vector<std::string>{"a", "b"}));
  EXPECT_THROW(Corvath::JsonUtil::FromJson<NavMessage>("{"), KestoEngine::ContentException);
}

}  // namespace
