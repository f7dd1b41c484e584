// Text layout with the built-in CJK font, and text drawn on a canvas.
#include <gtest/gtest.h>

#include "kesto/base/Shutdown.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/text/TextGenerator.h"
#include "kesto/canvas/text/TextMesh.h"
#include "kesto/canvas/text/UIText.h"
#include "kesto/gfx/GfxTestSupport.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/pipeline/RenderPipeline.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"

namespace canvas_test {

using namespace KestoEngine;

namespace {

TextGenerationSettings Settings(Vector2 box = Vector2(1000, 1000), bool quads = false) {
  TextGenerationSettings s;
  s.fontSize = 20;
  s.generationExtents = box;
  s.pivot = Vector2(0, 1);
  s.quadPerCharacter = quads;
  return s;
}

int Quads(const TextGenerator& g) { return static_cast<int>(g.Verts().size() / 4); }

}  // namespace

TEST(TextGenerator, QuadsFollowTheGeneratorSetting) {
  struct Case {
    const char* text;
    int quadsEach;  // quad per UTF-16 unit
    int quadsVisible;
  } cases[] = {
      {"<b>ab</b>", 9, 2},           // matched tags draw nothing
      {"a\nb", 3, 2},                // nor line feeds
      {"a\tb", 3, 2},                // nor tabs
      {"a b", 3, 3},                 // spaces keep theirs
      {"<b>x", 4, 4},                // an unmatched tag is plain text
      {"<color=red>r</b>", 16, 16},  // mismatched pair: both plain
      {"\xF0\x9F\x98\x80"
       "a",
       3, 2},  // a surrogate pair is one character
  };
  TextGenerator g;
  for (const Case& c : cases) {
    g.Populate(c.text, Settings(Vector2(1000), true));
    EXPECT_EQ(Quads(g), c.quadsEach) << c.text;
    g.Populate(c.text, Settings(Vector2(1000), false));
    EXPECT_EQ(Quads(g), c.quadsVisible) << c.text;
  }
}

TEST(TextGenerator, IndicesCountUtf16UnitsAndLinesStartWhereTheyBreak) {
  TextGenerator g;
  g.Populate(
      "\xF0\x9F\x98\x80"
      "a\nbc",
      Settings());
  ASSERT_EQ(g.Lines().size(), 2u);
  EXPECT_EQ(g.Lines()[1].startCharIdx, 4);  // two units, 'a', the line feed
  EXPECT_EQ(g.Characters().size(), 7u);     // six units and the end
  EXPECT_FLOAT_EQ(g.Characters()[4].cursorPos.x, 0.0f);
  EXPECT_LT(g.Lines()[1].topY, g.Lines()[0].topY);
}

TEST(TextGenerator, WrapsAtSpacesAndBetweenIdeographsButNotAtNoBreakSpaces) {
  TextGenerator g;
  float a = g.GetPreferredWidth("a", Settings());
  ASSERT_GT(a, 0);
  // Room for about six letters.
  Vector2 box(a * 6.5f, 1000);
  g.Populate("aaaa bbbb", Settings(box));
  ASSERT_EQ(g.Lines().size(), 2u);
  EXPECT_EQ(g.Lines()[1].startCharIdx, 5);
  g.Populate(
      "aaaa\xC2\xA0"
      "bbbb",
      Settings(box));
  ASSERT_EQ(g.Lines().size(), 2u);
  EXPECT_NE(g.Lines()[1].startCharIdx, 5);  // the word is cut where it overflows instead
  float han = g.GetPreferredWidth("中", Settings());
  g.Populate("中文中文", Settings(Vector2(han * 2.5f, 1000)));
  ASSERT_EQ(g.Lines().size(), 2u);
  EXPECT_EQ(g.Lines()[1].startCharIdx, 2);
}

TEST(TextGenerator, AlignsTruncatesAndMeasures) {
  TextGenerator g;
  TextGenerationSettings s = Settings(Vector2(200, 100));
  s.pivot = Vector2(0.5f);
  s.textAnchor = TextAnchor::MiddleCenter;
  g.Populate("H", s);
  Rect r = g.RectExtents();
  EXPECT_NEAR(r.Center().x, 0.0f, 2.0f);
  EXPECT_NEAR(r.Center().y, 0.0f, 6.0f);

  const float line = Font::Default()->LineHeight(20);
  EXPECT_NEAR(g.GetPreferredHeight("a\nb", Settings()), 2 * line, 0.01f);
  s = Settings(Vector2(200, line * 1.5f));
  g.Populate("a\nb\nc", s);
  EXPECT_EQ(g.CharacterCountVisible(), 2);  // the first line and its line feed
  s.verticalOverflow = VerticalWrapMode::Overflow;
  g.Populate("a\nb\nc", s);
  EXPECT_EQ(g.CharacterCountVisible(), 5);
}

TEST(TextGenerator, TagsChangeSizeColourAndWeight) {
  TextGenerator g;
  g.Populate("A", Settings());
  float plain = g.RectExtents().height;
  float plainWidth = g.GetPreferredWidth("A", Settings());
  g.Populate("<size=40>A</size>", Settings());
  EXPECT_GT(g.RectExtents().height, plain * 1.6f);
  g.Populate("<color=#FF0000>A</color>B", Settings());
  EXPECT_EQ(g.Verts()[0].color, Color32(255, 0, 0, 255));
  EXPECT_EQ(g.Verts()[4].color, Color32(255, 255, 255, 255));
  EXPECT_GT(g.GetPreferredWidth("<b>A</b>", Settings()), plainWidth);
}

TEST(TextGenerator, AMaterialTagNamesTheMaterialOfItsQuads) {
  TextGenerator g;
  g.Populate("ab<material=2>cd</material>e<material=x>f</material>", Settings());
  // The bad tag is plain text; the good one's quads carry its number.
  const std::vector<int>& m = g.QuadMaterials();
  ASSERT_EQ(m.size(), static_cast<size_t>(Quads(g)));
  EXPECT_EQ(m[0], 0);
  EXPECT_EQ(m[2], 2);
  EXPECT_EQ(m[3], 2);
  EXPECT_EQ(m[4], 0);
  EXPECT_EQ(m.back(), 0);
}

class TextDrawTest : public gfx_test::GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("empty");
  }
  void TearDown() override { Shutdown::Run(); }
};

TEST_F(TextDrawTest, ATextMeshPutsEachMaterialsTextInItsOwnSubMesh) {
  auto o = SceneObject::Create("sign");
  auto* filter = o->AddComponent<MeshFilter>();
  auto* renderer = o->AddComponent<MeshRenderer>();
  auto* text = o->AddComponent<TextMesh>();
  text->SetText("你好<material=1>世界</material>");
  text->Rebuild();
  ASSERT_TRUE(filter->mesh);
  const Mesh& m = *filter->mesh;
  ASSERT_EQ(m.SubMeshCount(), 2);
  EXPECT_EQ(m.GetIndices(0).size(), 12u);  // two glyphs of two triangles
  EXPECT_EQ(m.GetIndices(1).size(), 12u);
  EXPECT_NE(renderer->GetSharedMaterial(), nullptr) << "a material that draws the font";
  // A tenth of a unit a pixel at character size 1: 20 pixels tall is about 2 units.
  text->fontSize = 20;
  text->SetText("字");
  text->Rebuild();
  EXPECT_NEAR(filter->mesh->GetBounds().extents.y * 2, 2, 0.6f);
}

TEST_F(TextDrawTest, ChineseGlyphsReachTheScreen) {
  auto ui = SceneObject::Create("ui");
  ui->AddComponent<UIRect>();
  ui->AddComponent<Canvas>();
  auto label = SceneObject::Create("label");
  auto* r = label->AddComponent<UIRect>();
  label->GetTransform()->SetParent(ui->GetTransform(), false);
  r->SetAnchorMin(Vector2(0));
  r->SetAnchorMax(Vector2(1));
  r->SetSizeDelta(Vector2(0));
  auto* text = label->AddComponent<UIText>();
  text->SetFontSize(28);
  text->SetText("中文");
  Canvas::ForceUpdateCanvases();
  RenderPipelineManager::RenderFrame();
  KestoEngine::Image shot = Graphics::ReadScreen();
  // The strokes light part of the top band and leave most of it dark.
  int lit = 0, band = 0;
  for (int y = gfx_test::kSize - 30; y < gfx_test::kSize; ++y)
    for (int x = 0; x < 56; ++x, ++band)
      if (shot.At(x, y).r > 128) ++lit;
  EXPECT_GT(lit, band / 10);
  EXPECT_LT(lit, band * 3 / 4);
  EXPECT_EQ(shot.At(32, 4).r, 0);
  EXPECT_EQ(text->CachedTextGenerator().Lines().size(), 1u);
}

}  // namespace canvas_test
