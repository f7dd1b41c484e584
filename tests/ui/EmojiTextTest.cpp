// The emoji text component: its mesh (emoji quads, long emoji, underlines, flash), its button
// areas and clicks, its shadow and the size it gives its rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kesto/assets/Content.h"
#include "kesto/base/Shutdown.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/UIRectUtility.h"
#include "kesto/events/EventData.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "ui/layering/emoji/EmojiText.h"
#include "ui/layering/emoji/EmojiTextShadow.h"

namespace ui_test {
namespace {

using namespace KestoEngine;
using namespace EmojiTextSpace;

const char* kTable =
    "id\tname\tcount\tx\ty\tsize_x\tsize_y\tflags\n"
    "1\tsmile\t1\t0\t0\t0.25\t0.25\t1\n"
    "2\tbanner\t3\t0.75\t0.25\t0.25\t0.25\t4\n";

class EmojiTextTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!Graphics::IsOpen()) Graphics::Open({.headless = true, .width = 200, .height = 200});
    Graphics::Device().Resize(200, 200);
    SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("empty");
    EmojiTextUtil::BuildEmojiLookUp(kTable);
    auto cam = SceneObject::Create("cam");
    camera = cam->AddComponent<Camera>();
    auto ui = SceneObject::Create("ui");
    ui->AddComponent<UIRect>();
    canvas = ui->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->planeDistance = 10;
  }
  void TearDown() override { Shutdown::Run(); }

  EmojiText* Text(const std::string& markup, Vector2 size = Vector2(400, 100)) {
    auto o = SceneObject::Create("text");
    auto* r = o->AddComponent<UIRect>();
    o->GetTransform()->SetParent(canvas->GetTransform(), false);
    r->SetAnchorMin(Vector2(0.5f));
    r->SetAnchorMax(Vector2(0.5f));
    r->SetSizeDelta(size);
    auto* t = o->AddComponent<EmojiText>();
    t->SetFontSize(20);
    t->SetText(markup);
    r->SetSizeDelta(size);  // the text sized its rectangle; the tests pick their own box
    return t;
  }
  static const std::vector<UIVertex>& Mesh(EmojiText* t) {
    Canvas::ForceUpdateCanvases();
    return t->Geometry().Vertices();
  }
  static int QuadsWhere(EmojiText* t, bool (*pred)(const UIVertex&)) {
    int n = 0;
    const auto& v = Mesh(t);
    for (size_t i = 0; i + 3 < v.size(); i += 4) n += pred(v[i]) ? 1 : 0;
    return n;
  }
  Vector2 ScreenOf(EmojiText* t, Vector2 local) {
    Vector3 world = t->GetTransform()->TransformPoint(Vector3(local, 0));
    return UIRectUtility::WorldToScreenPoint(camera, world);
  }

  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
};

bool IsEmoji(const UIVertex& v) { return v.uv1.x > 0 || v.uv1.y > 0; }
bool IsLine(const UIVertex& v) { return v.uv0 == Vector4(0) && v.uv1 == Vector4(0); }
// Underline quads have area; the empty quads of spaces have none.
int Lines(const std::vector<UIVertex>& v) {
  int n = 0;
  for (size_t i = 0; i + 3 < v.size(); i += 4)
    n += IsLine(v[i]) && v[i].position.y > v[i + 3].position.y ? 1 : 0;
  return n;
}
bool IsFlashing(const UIVertex& v) { return v.uv1.x == -1 && v.uv1.y == -1; }

TEST_F(EmojiTextTest, EmojiBecomeAtlasQuadsAndShiftTheTextWithThem) {
  EmojiText* t = Text("ab[smile]c");
  const auto& v = Mesh(t);
  ASSERT_EQ(v.size(), 16u);
  // The emoji's quad runs bottom-left, bottom-right, top-right, top-left over its atlas cell,
  // inset by a 64th of the cell.
  const float r = 0.25f / 64;
  EXPECT_FLOAT_EQ(v[8].uv1.x, r);
  EXPECT_FLOAT_EQ(v[8].uv1.y, r);
  EXPECT_FLOAT_EQ(v[10].uv1.x, 0.25f - r);
  EXPECT_FLOAT_EQ(v[10].uv1.y, 0.25f - r);
  EXPECT_EQ(v[0].uv1, Vector4(0));
  const float y = v[0].position.y;
  t->SetTextOffect(3);
  EXPECT_FLOAT_EQ(Mesh(t)[0].position.y, y + 3);
  EXPECT_TRUE(t->Is_textOffect());
  // Without emoji the offset is ignored.
  t->SetText("abc");
  t->GetUIRect()->SetSizeDelta(Vector2(400, 100));
  const float plain = Mesh(t)[0].position.y;
  t->SetTextOffect(5);
  EXPECT_FLOAT_EQ(Mesh(t)[0].position.y, plain);
  EXPECT_FALSE(t->Is_textOffect());
}

TEST_F(EmojiTextTest, ALongEmojiSpansItsCellsAndWrapsInTheAtlas) {
  EmojiText* t = Text("<color=#ff0000>x</color>[banner]");
  const auto& v = Mesh(t);
  // "x", then one quad for the cell left in the atlas row and one for the two cells above.
  ASSERT_EQ(v.size(), 12u);
  EXPECT_FLOAT_EQ(v[4].uv1.x, 0.75f + 0.25f / 64);
  EXPECT_FLOAT_EQ(v[8].uv1.x, 0.25f / 64);
  EXPECT_FLOAT_EQ(v[9].uv1.x, 0.5f - 0.25f / 64);
  EXPECT_FLOAT_EQ(v[8].uv1.w, 0);
  EXPECT_EQ(v[4].uv0, Vector4(1, 1, 0, 0));
  EXPECT_FLOAT_EQ(v[8].position.x, v[5].position.x);  // side by side
  // Its colour is its placeholder's (white), not the red of the glyph before it.
  EXPECT_EQ(v[4].color, Color32(255, 255, 255, 255));
  // Cut off by a box too low for any line: nothing is read past the vertices there are.
  EmojiText* cut = Text("[banner][banner][banner]", Vector2(30, 4));
  EXPECT_EQ(QuadsWhere(cut, IsEmoji) * 4u, Mesh(cut).size());
}

TEST_F(EmojiTextTest, UnderlinesSkipEmojiAndFlashTagsItsGlyphs) {
  EmojiText* t = Text("<line>ab[smile]cd</line> <flash>f</flash>");
  EXPECT_EQ(Lines(Mesh(t)), 2);  // under "ab" and under "cd"
  EXPECT_EQ(QuadsWhere(t, IsFlashing), 1);
  // Under mode hangs the line from the tallest glyph's bottom: its top is that edge.
  const auto& v = Mesh(t);
  for (size_t i = 0; i < v.size(); i += 4) {
    if (IsLine(v[i]) && v[i].position.y > v[i + 3].position.y) {
      EXPECT_EQ(v[i].position.y, v[i + 1].position.y);
    }
  }
}

TEST_F(EmojiTextTest, TheShadowFallsUnderGlyphsAndNeverUnderEmoji) {
  EmojiText* t = Text("<line>a</line>[banner]b[smile]");
  auto* shadow = t->GetSceneObject()->AddComponent<EmojiTextShadow>();
  shadow->SetEffectDistance(Vector2(1000, -1000));
  EXPECT_EQ(shadow->effectDistance(), Vector2(600, -600));
  const auto& v = Mesh(t);
  // Quads before the effect: a, its underline, the banner's two, b, smile = 6; the shadow copies
  // the four that are no emoji.
  ASSERT_EQ(v.size(), (6u + 3u) * 6u);
  int emojiVerts = 0;
  for (const UIVertex& x : v) emojiVerts += IsEmoji(x) ? 1 : 0;
  EXPECT_EQ(emojiVerts, 3 * 6);
}

TEST_F(EmojiTextTest, ButtonAreasFollowTheirLinesAndClicksReachTheirHandlers) {
  EmojiText* t = Text("<button><1>ab</button> ccc\ndd<button><1>ef</button> <button><2>gg</button>",
                      Vector2(160, 100));
  Mesh(t);
  const auto& areas = t->Buttons().ButtonRects();
  ASSERT_EQ(areas.size(), 2u);
  ASSERT_EQ(areas[0].second.size(), 2u);  // "ab" on line one, "ef" on line two
  const Rect first = areas[0].second[0].rect, second = areas[0].second[1].rect;
  EXPECT_LT(first.width, 40);  // not widened by the later span on the next line
  EXPECT_LT(second.y, first.y);

  std::vector<int> clicks;
  t->AddClickListener(EmojiText::ClickHandler([&](float, float) { clicks.push_back(1); }), 1);
  // A handler that removes itself while it runs.
  t->AddClickListener(EmojiText::ClickHandler([&](float, float) {
                        clicks.push_back(2);
                        t->RemoveClickListener(2);
                      }),
                      2);
  auto click = [&](Vector2 local) {
    PointerEventData e(nullptr);
    e.pressPosition = ScreenOf(t, local);
    t->OnPointerClick(e);
  };
  click(Vector2(second.x + second.width / 2, second.y - second.height / 2));
  const Rect g = areas[1].second[0].rect;
  click(Vector2(g.x + 1, g.y - 1));
  click(Vector2(g.x + 1, g.y - 1));
  click(Vector2(first.x + 100, first.y - first.height / 2));  // no button there
  EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
  int32_t index = -1;
  EXPECT_FALSE(t->IsClickButton(ScreenOf(t, Vector2(first.x + 100, first.y - 2)), index));
  EXPECT_FALSE(t->Raycast(ScreenOf(t, Vector2(first.x + 100, first.y - 2)), camera));
  EXPECT_TRUE(t->Raycast(ScreenOf(t, Vector2(first.x + 1, first.y - 1)), camera));
  t->Clear();
  EXPECT_TRUE(t->Buttons().ButtonRects().empty());
}

TEST_F(EmojiTextTest, AButtonAreaGrowsAboutItsCentre) {
  EmojiTextButtonBuilder b;
  int h = EmojiTextUtil::AllocEmojiTextHandle();
  EmojiTextUtil::ParseText("<button><4>x</button>", {}, h);
  b.SetEmojiHandleID(h, nullptr);
  b.AddButtonRect(3, Vector3(0, 0, 0), Vector3(100, -20, 0));
  int32_t index = -1;
  const Vector2 scale(1.2f, 2);
  for (Vector2 in : {Vector2(-10, 0), Vector2(110, 0), Vector2(50, -30), Vector2(50, 10)})
    EXPECT_TRUE(b.IsClickButton(in, scale, index) && index == 4) << in.x << "," << in.y;
  for (Vector2 out : {Vector2(-10.5f, 0), Vector2(50, 10.5f), Vector2(50, -30.5f)})
    EXPECT_FALSE(b.IsClickButton(out, scale, index)) << out.x << "," << out.y;
  EmojiTextUtil::ReleaseEmojiTextHandle(h);
}

TEST_F(EmojiTextTest, TheRectangleFitsTheTextBetweenItsLimits) {
  EmojiText* t = Text("a");
  t->SetPadding(Vector2(10, 4));
  UIRect* r = t->GetUIRect();
  EXPECT_FLOAT_EQ(r->SizeDelta().x, 20 + 10);
  const float oneLine = r->SizeDelta().y;
  t->SetText(std::string(200, 'w'));
  EXPECT_FLOAT_EQ(r->SizeDelta().x, 200 + 10);
  EXPECT_GT(r->SizeDelta().y, oneLine);
  EXPECT_FLOAT_EQ(r->SizeDelta().y, t->PreferredHeight() + 1 + 4);
}

// Authored values load under their underscored names (the bare names are no fields) and are in
// force when the text is first measured.
TEST_F(EmojiTextTest, AuthoredValuesLoadUnderTheirOwnNames) {
  Ref<Template> t = Content::ReadTemplate("line.json", R"({"kind": "template", "root": {
    "components": [{"type": "UIRect", "sizeDelta": [400, 100]}, {"type": "EmojiText",
      "fontSize": 20, "text": "a", "_workingRowWidth": 150, "_minRowWidth": 40,
      "_lineMode": "Middle", "_lineScale": 0.25, "_lineOffset": 1, "_iconScale": 2,
      "_bigIconScale": 3, "_buttonScale": [1.5, 2], "_padding": [10, 4], "_autoPadding": true,
      "_longIconScale": 4, "_notChangeHeight": true, "_textOffect": 5, "_textOffect_line": 6}]}})");
  Ref<SceneObject> o = t->Instantiate(canvas->GetTransform());
  auto* e = o->GetComponent<EmojiText>();
  EXPECT_FLOAT_EQ(e->workingRowWidth(), 150);
  EXPECT_EQ(e->lineMode(), LineMode::Middle);
  EXPECT_FLOAT_EQ(e->IconScale(), 2);
  EXPECT_FLOAT_EQ(e->LongIconScale(), 4);
  EXPECT_EQ(e->ButtonScale(), Vector2(1.5f, 2));
  EXPECT_TRUE(e->AutoPadding() && e->NotChangeHeight());
  EXPECT_FLOAT_EQ(e->TextOffect(), 5);
  EXPECT_FLOAT_EQ(e->TextOffect_line(), 6);
  EXPECT_FLOAT_EQ(e->GetUIRect()->SizeDelta().x, 40 + 10);  // the minimum, padded
  EXPECT_THROW(Content::ReadTemplate("bare.json", R"({"kind": "template", "root": {
    "components": [{"type": "EmojiText", "workingRowWidth": 150}]}})"),
               ContentException);
}

// Glyphs come in whole pixels of the scaled font: a line sized at one scale is a little too
// narrow at another, and its last word would wrap out of the box.
TEST_F(EmojiTextTest, TheRectangleFollowsTheCanvasScale) {
  EmojiText* t = Text("Hello, world of chat");
  UIRect* r = t->GetUIRect();
  const float before = r->SizeDelta().x;
  canvas->SetScaleFactor(0.575f);  // 20 units are 11.5 pixels, which round up
  EXPECT_NE(t->PreferredWidth(), before);
  EXPECT_FLOAT_EQ(r->SizeDelta().x, t->PreferredWidth());
  float low = 1e9f, high = -1e9f;
  for (const UIVertex& v : Mesh(t))
    low = std::min(low, v.position.y), high = std::max(high, v.position.y);
  EXPECT_LT(high - low, 30.0f) << "one line";
}

TEST_F(EmojiTextTest, ADestroyedTextLeavesItsHandleToOthers) {
  EmojiText* a = Text("a[smile]");
  const int32_t id = a->HandleID();
  DestroyImmediate(a->GetSceneObject());
  EmojiText* b = Text("[smile][smile]");
  EXPECT_EQ(b->HandleID(), id);
  EXPECT_EQ(b->GetEmojiIndex(), (std::vector<int32_t>{0, 1}));
}

// Markup cut and spliced at random (seeded, so every run sees the same texts): each is parsed,
// meshed in a narrow box, shadowed and measured without an exception, a hang or a NaN.
TEST_F(EmojiTextTest, NoMarkupHoweverBrokenThrowsHangsOrGivesNaN) {
  const char* pieces[] = {"[smile]",
                          "[banner]",
                          "[",
                          "]",
                          "<",
                          ">",
                          "<button>",
                          "</button>",
                          "<1>",
                          "<-3>",
                          "<99999999999>",
                          "<line>",
                          "</line>",
                          "<flash>",
                          "</flash>",
                          "<size=40>",
                          "</size>",
                          "<color=#f00>",
                          "</color>",
                          "\n",
                          "\n",
                          "天地",
                          "ab ",
                          " ",
                          "<b>",
                          "</",
                          "<<",
                          "[[smile]]",
                          "<button><"};
  uint32_t seed = 12345;
  auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  EmojiText* t = Text("", Vector2(60, 40));
  t->GetSceneObject()->AddComponent<EmojiTextShadow>();
  for (int round = 0; round < 300; ++round) {
    std::string markup;
    const uint32_t count = next() % 12;
    for (uint32_t k = 0; k < count; ++k) markup += pieces[next() % std::size(pieces)];
    // Cut mid-byte too: broken UTF-8 is markup as well.
    if (!markup.empty() && next() % 4 == 0) markup.resize(next() % markup.size());
    SCOPED_TRACE(markup);
    ASSERT_NO_THROW(t->SetText(markup));
    ASSERT_NO_THROW(Mesh(t));
    for (const UIVertex& v : t->Geometry().Vertices())
      ASSERT_FALSE(std::isnan(v.position.x) || std::isnan(v.position.y));
    ASSERT_FALSE(std::isnan(t->PreferredWidth()) || std::isnan(t->PreferredHeight()));
  }
}

}  // namespace
}  // namespace ui_test
