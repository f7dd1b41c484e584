// The emoji markup: the table, the parser's output and its layers, the long-emoji line break and
// the handle store.
#include <gtest/gtest.h>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/text/UIText.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "support/LogCapture.h"
#include "ui/layering/emoji/EmojiTextUtil.h"

namespace ui_test {
namespace {

using namespace KestoEngine;
using namespace EmojiTextSpace;
using U = EmojiTextUtil;

// The rows also exercise the reader: banner's row ends in a carriage return, an empty line follows
// it, and neither may stop the load. The flags of "plain" differ from those of "smile" by the 8
// bit, which is what keeps "plain" unscaled below.
const char* kTable =
    "id\tname\tcount\tx\ty\tsize_x\tsize_y\tflags\n"
    "1\tsmile\t1\t0\t0\t0.25\t0.25\t1\n"
    "2\tbig\t1\t0.25\t0\t0.25\t0.25\t2\n"
    "3\tbanner\t3\t0\t0.25\t0.25\t0.25\t4\r\n"
    "\n"
    "4\tplain\t1\t0.5\t0\t0.25\t0.25\t9\n";

// U+00A0, the no-break space. The parser writes it for each plain space, so expected texts must be
// spelled with it.
const std::string kNbsp = "\xC2\xA0";
const std::string kPin = "\xE5\x93\x81";  // the emoji placeholder

class EmojiMarkup : public testing::Test {
 protected:
  // The table is shared by all handles and other tests load their own, so it is built anew before
  // each test.
  void SetUp() override {
    U::BuildEmojiLookUp(kTable);
    handle = U::AllocEmojiTextHandle();
  }
  void TearDown() override { U::ReleaseEmojiTextHandle(handle); }
  // One handle serves every parse of a test. Each parse replaces what the handle held before, so
  // glyph counts and indices start again from 0 and do not add up. The font size of 20 is the base
  // for scaled emoji: a scale of 1.5 writes a size of 30.
  std::string Parse(const std::string& s, float scale = 1) {
    EmojiTextSetting set;
    set.fontSize = 20;
    set.emojiScale = scale;
    return U::ParseText(s, set, handle);
  }
  int Glyphs() { return static_cast<int>(U::Handle(handle)->indexMap.size()); }
  // Returns -9 when the glyph belongs to no button. It must differ from -1, which is a real
  // answer: a button that carries no index.
  int Button(int g) {
    int32_t b = -9;
    return U::TryGetButtonIndex(handle, g, b) ? b : -9;
  }
  int Line(int g) {
    int32_t l = -9;
    return U::TryGetUnderLineIndex(handle, g, l) ? l : -9;
  }
  int32_t handle = -1;
};

// A tag that is matched draws nothing, while an unmatched one is plain text and counts in full:
// "<b>x" is 4 glyphs but "<b>x</b>" would be 1. In "<a<b>c</b>" only the inner pair matches, which
// leaves "<", "a" and "c". Tabs and newlines stay in the text but are no glyphs.
TEST_F(EmojiMarkup, OutputAndGlyphCounts) {
  struct Case {
    const char* in;
    std::string out;
    int glyphs;
  } cases[] = {
      {"a b", "a" + kNbsp + "b", 3},
      {"hi[smile]", "hi" + kPin, 3},
      {"[!smile]", "[smile]", 7},
      {"[frown]", "[frown]", 7},
      {"x[smile", "x[smile", 7},
      {"<color=red>x</color>", "<color=red>x</color>", 1},
      {"<b>x", "<b>x", 4},
      {"</b>", "</b>", 4},
      {"<a<b>c</b>", "<a<b>c</b>", 3},
      {"<button><3>go</button>", "go", 2},
      {"<line>ab</line><line>cd</line>", "abcd", 4},
      {"a\tb\nc", "a\tb\nc", 3},
      {"<b>x</bold>", "<b>x</bold>", 1},  // tags match by prefix
      {"<", "<", 1},
      {"[", "[", 1},
      {"<<<[[[>>>]]]", "<<<[[[>>>]]]", 12},
      {"\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!", 2},  // a surrogate pair is one glyph
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.in), c.out) << c.in;
    EXPECT_EQ(Glyphs(), c.glyphs) << c.in;
  }
}

TEST_F(EmojiMarkup, AScaledEmojiIsWrappedInASizeTagThatDrawsNothing) {
  EXPECT_EQ(Parse("hi[smile]", 1.5f), "hi<size=30>" + kPin + "</size>");
  EXPECT_EQ(Glyphs(), 3);
  int32_t pos = -1;
  ASSERT_TRUE(U::TryGetNewIndex(handle, 2, pos));
  // Glyph 2 sits at character 11: two letters, then the nine characters of "<size=30>". Code that
  // goes from glyph to text has to use this map, since the tags shift every later position.
  EXPECT_EQ(pos, 11);
  EmojiInfo e;
  ASSERT_TRUE(U::TryGetEmojiInfo(handle, 2, e));
  EXPECT_FLOAT_EQ(e.size_x, 0.25f);
  EXPECT_EQ(U::Handle(handle)->charInfos[11].customLayer, U::emojiLayer);
  EXPECT_EQ(Button(2), -9);
  EXPECT_EQ(Line(2), -9);
  // The ignore-scale flag wins over the scale; a scale of 0 still opens a tag.
  EXPECT_EQ(Parse("[plain]", 1.5f), kPin);
  EXPECT_EQ(Parse("[smile]", 0), "<size=0>" + kPin + "</size>");
}

TEST_F(EmojiMarkup, ButtonsLinesAndFlashCarryTheirIndices) {
  // The glyphs are "go" at 0 and 1, "x" at 2, the three characters of "<x>" at 3 to 5, and "y" at
  // 6.
  Parse("<button><3>go</button><button>x</button><button><x>y</button>");
  EXPECT_EQ(Button(0), 3);
  EXPECT_EQ(Button(1), 3);
  EXPECT_EQ(Button(2), -1);    // no index
  EXPECT_EQ(Glyphs(), 3 + 4);  // "<x>" stays as an unclosed tag: shown and counted
  EXPECT_EQ(Button(6), -1);

  Parse("<line>ab</line><line>c[smile]d</line>");
  EXPECT_EQ(Line(0), 0);
  EXPECT_EQ(Line(1), 0);
  EXPECT_EQ(Line(2), 1);
  EXPECT_EQ(Line(3), -9);  // emoji are never underlined
  EXPECT_EQ(Line(4), 1);

  Parse("</line><line>ab</line>");  // a closing tag first leaves the layer off
  EXPECT_EQ(Line(0), -9);

  Parse("a<flash>b</flash>");
  EXPECT_FALSE(U::IsFlash(handle, 0));
  EXPECT_TRUE(U::IsFlash(handle, 1));
}

TEST_F(EmojiMarkup, ALongEmojiWritesOnePlaceholderACell) {
  Parse("x[banner]");
  EXPECT_EQ(Glyphs(), 4);
  // Glyph 0 is the "x", so the three cells take 1 to 3. Each cell stores the whole emoji's count,
  // not its own place in it.
  EXPECT_EQ(U::GetEmojiIndex(handle), (std::vector<int32_t>{1, 2, 3}));
  for (int g = 1; g <= 3; ++g) {
    EmojiInfo e;
    ASSERT_TRUE(U::TryGetEmojiInfo(handle, g, e));
    EXPECT_EQ(e.emojiCount, 3);
  }
}

TEST_F(EmojiMarkup, NoTableLeavesTheTextAlone) {
  Parse("a b");
  // A later load replaces the table; an unknown handle parses nothing.
  EXPECT_EQ(U::ParseText("a b", {}, -1), "a b");
  // An id beyond the handles in use is treated like a negative one. The ordinary space comes back,
  // where a live handle would have turned it into a no-break space.
  EXPECT_EQ(U::ParseText("a b", {}, 1 << 20), "a b");
  int32_t b = 0;
  EXPECT_FALSE(U::TryGetButtonIndex(-5, 0, b));
}

TEST(EmojiTable, BadRowsStopTheLoadAndBrokenLongRowsAreSkipped) {
  // Too few columns, a flag that is no number and a name used twice each throw, even though the
  // twice-used name has two different ids.
  EXPECT_THROW(U::BuildEmojiLookUp("h\n1\tsmile\t1\t0\t0\n"), ArgumentException);
  EXPECT_THROW(U::BuildEmojiLookUp("h\n1\ta\t1\t0\t0\t1\t1\tx\n"), ArgumentException);
  EXPECT_THROW(U::BuildEmojiLookUp("h\n1\ta\t1\t0\t0\t1\t1\t1\n2\ta\t1\t0\t0\t1\t1\t1\n"),
               ArgumentException);
  // These rows are well formed but describe no usable strip: a count of 0, a cell wider than the
  // whole atlas, and a start at its right edge. Each is logged and left out, and the load goes on
  // to "ok".
  corvath_test::LogCapture log;
  U::BuildEmojiLookUp(
      "h\n1\tzero\t0\t0\t0\t0.25\t0.25\t4\n2\twide\t2\t0\t0\t2\t1\t4\n"
      "3\toff\t2\t1\t0\t0.25\t0.25\t4\n4\tok\t1\t0\t0\t1\t1\t1\n");
  EXPECT_EQ(log.Count("skipped"), 3);
  int32_t h = U::AllocEmojiTextHandle();
  // A skipped row leaves no name behind, so its markup stays as text.
  EXPECT_EQ(U::ParseText("[zero][ok]", {}, h), "[zero]" + kPin);
  U::ReleaseEmojiTextHandle(h);
}

// With a and b both free, b is handed out before a. After that all three ids are in use again, so
// the loop at the end releases each exactly once.
TEST(EmojiHandles, AllocationReusesTheHighestFreeId) {
  int32_t a = U::AllocEmojiTextHandle(), b = U::AllocEmojiTextHandle(),
          c = U::AllocEmojiTextHandle();
  U::ReleaseEmojiTextHandle(a);
  U::ReleaseEmojiTextHandle(b);
  EXPECT_EQ(U::AllocEmojiTextHandle(), b);
  EXPECT_EQ(U::AllocEmojiTextHandle(), a);
  corvath_test::LogCapture log;
  // Releasing an id that was never given out is logged and does not throw.
  U::ReleaseEmojiTextHandle(-1);
  EXPECT_EQ(log.Count("ReleaseEmojiTextHandle out of list Index:-1"), 1);
  for (int32_t id : {a, b, c}) U::ReleaseEmojiTextHandle(id);
}

// The break is chosen by width: 40 + 60 is more than 80, so a newline goes in before glyph 2. On
// its own the emoji needs only 60 and stays unbroken.
TEST(EmojiPadding, ALongEmojiThatWouldSplitStartsTheNextLine) {
  if (!Graphics::IsOpen()) Graphics::Open({.headless = true, .width = 64, .height = 64});
  U::BuildEmojiLookUp(kTable);
  auto o = SceneObject::Create("t");
  o->AddComponent<UIRect>();
  auto* text = o->AddComponent<UIText>();
  text->SetFontSize(20);
  EmojiTextSetting set;
  set.fontSize = 20;
  set.workingRowWidth = 80;
  set.text = text;
  int32_t h = U::AllocEmojiTextHandle();
  // Three 20-pixel cells after 40 pixels of text cannot share a line 80 wide.
  const std::string split = U::ParseText("ab[banner]", set, h);
  EXPECT_EQ(split.find('\n'), 2u);
  EXPECT_EQ(U::Handle(h)->offsetList, (std::vector<int32_t>{2}));
  EXPECT_EQ(U::GetLineOffset(h, 2), 1);  // the break counts for the cell it was put before
  EXPECT_EQ(U::GetLineOffset(h, 1), 0);
  const std::string fits = U::ParseText("[banner]", set, h);
  EXPECT_EQ(fits.find('\n'), std::string::npos);
  U::ReleaseEmojiTextHandle(h);
  Shutdown::Run();
}

}  // namespace
}  // namespace ui_test
