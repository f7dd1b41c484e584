// The text and layout adapters: vertical columns of glyphs, the weighted character limit and a
// circle of children.
#include <gtest/gtest.h>

#include "kesto/base/Shutdown.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/text/Font.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/layout/LayoutUtility.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "ui/UITestSupport.h"
#include "ui/widgets/TextAndLayoutAdapters.h"

namespace ui_test {
namespace {

using namespace KestoEngine;
using namespace Corvath;

class TextAdapterTest : public UITest {
 protected:
  // A vertical text of font size 20 in a rectangle of `size`, and the centres of its quads.
  std::vector<Vector2> Columns(const std::string& text, Vector2 size,
                               VirticalText::PosType orientation) {
    auto o = SceneObject::Create("text");
    auto* r = o->AddComponent<UIRect>();
    o->GetTransform()->SetParent(root->GetTransform(), false);
    r->SetSizeDelta(size);
    auto* t = o->AddComponent<UIText>();
    t->quadPerCharacter = true;
    t->verticalOverflow = VerticalWrapMode::Overflow;  // every line counts as shown
    t->SetFontSize(20);
    t->SetText(text);
    auto* v = o->AddComponent<VirticalText>();
    v->orientation = orientation;
    t->Rebuild();
    std::vector<Vector2> centres;
    const auto& verts = t->Geometry().Vertices();
    for (size_t i = 0; i + 3 < verts.size(); i += 4)
      centres.push_back(Vector2(verts[i].position + verts[i + 2].position) * 0.5f);
    return centres;
  }
};

TEST_F(TextAdapterTest, CharactersRunDownColumnsOfWhatFitsAndABreakStartsTheNext) {
  // 100 high, font 20: five a column; the sixth starts the second column.
  auto c = Columns("天地玄黄宇宙", Vector2(40, 100), VirticalText::PosType::leftToRight);
  ASSERT_EQ(c.size(), 6u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(c[i].x, -10);
    EXPECT_FLOAT_EQ(c[i].y, 40 - 20 * i);
  }
  EXPECT_FLOAT_EQ(c[5].x, 10);
  EXPECT_FLOAT_EQ(c[5].y, 40);
  // A, B, a break, C: C tops the second column.
  auto b = Columns("AB\nC", Vector2(40, 60), VirticalText::PosType::leftToRight);
  ASSERT_EQ(b.size(), 4u);
  EXPECT_FLOAT_EQ(b[3].x, b[0].x + 20);
  EXPECT_FLOAT_EQ(b[3].y, b[0].y);
  // Right to left on 200 wide: the first column at 90, the next one line to the left.
  auto r = Columns("一二三四五六", Vector2(200, 100), VirticalText::PosType::righTotLeft);
  EXPECT_FLOAT_EQ(r[0].x, 90);
  EXPECT_FLOAT_EQ(r[5].x, 70);
  // Lower than one character: still one a column, not a division by zero.
  auto low = Columns("甲乙", Vector2(40, 10), VirticalText::PosType::leftToRight);
  ASSERT_EQ(low.size(), 2u);
  EXPECT_FLOAT_EQ(low[1].x, low[0].x + 20);
}

TEST_F(TextAdapterTest, APooledTextDrawsOnlyQuadsThatShowAndGivesItsGeneratorsBackWhenDisabled) {
  auto o = SceneObject::Create("text");
  o->AddComponent<UIRect>()->SetSizeDelta(Vector2(200, 40));
  o->GetTransform()->SetParent(root->GetTransform(), false);
  auto* t = o->AddComponent<KGUIText>();
  t->SetFontSize(20);
  t->SetText("A B");
  t->Rebuild();
  EXPECT_EQ(t->Geometry().Vertices().size(), 0u) << "without a font nothing is drawn";
  t->SetFont(Ref<Font>(Font::Default()));
  t->quadPerCharacter = true;  // the space and every letter get a quad; the space's is empty
  t->SetText("A B");
  t->Rebuild();
  EXPECT_EQ(t->Geometry().Vertices().size(), 8u);
  EXPECT_GT(t->PreferredWidth(), 0);
  t->SetText("");
  t->Rebuild();
  EXPECT_EQ(t->Geometry().Vertices().size(), 0u);

  auto& pool = KGUIText::s_TextGeneratorPool();
  const int waiting = pool.CountInactive();
  TextGenerator* own = &t->cachedTextGenerator();
  TextGenerator* layout = &t->cachedTextGeneratorForLayout();
  t->SetEnabled(false);
  EXPECT_EQ(pool.CountInactive(), waiting + 2);
  auto other = SceneObject::Create("other");
  other->AddComponent<UIRect>();
  TextGenerator* reused = &other->AddComponent<KGUIText>()->cachedTextGenerator();
  EXPECT_EQ(pool.CountInactive(), waiting + 1);
  EXPECT_TRUE(reused == own || reused == layout) << "taken from the pool";
  EXPECT_TRUE(reused->Verts().empty()) << "forgotten when it came back";
}

TEST_F(TextAdapterTest, TheCharacterLimitWeighsLettersAtAboutTwoThirdsAndKeepsPairsWhole) {
  struct Case {
    std::string text, kept;
  };
  for (const Case& c :
       {Case{"abcdefghi", "abcdefghi"}, Case{"abcdefghij", "abcdefghi"},
        Case{"一二三四五六", "一二三四五六"}, Case{"一二三四五六七", "一二三四五六"},
        Case{"一二三四五😀", "一二三四五"}, Case{"一二三四😀", "一二三四😀"}})
    EXPECT_EQ(TextInputLimitChar::Trimmed(c.text, 6), c.kept) << c.text;
}

TEST_F(TextAdapterTest, ARadialGroupPlacesItsChildrenRoundACircle) {
  auto o = SceneObject::Create("ring");
  o->AddComponent<UIRect>()->SetSizeDelta(Vector2(100));
  o->GetTransform()->SetParent(root->GetTransform(), false);
  std::vector<Transform*> kids;
  for (int i = 0; i < 4; ++i) {
    auto c = SceneObject::Create("child");
    c->AddComponent<UIRect>()->SetSizeDelta(Vector2(10));
    c->GetTransform()->SetParent(o->GetTransform(), false);
    kids.push_back(c->GetTransform());
  }
  auto* g = o->AddComponent<RadialLayoutGroup>();
  g->distance = 50;
  g->maxAngle = 360;
  LayoutRebuilder::ForceRebuildLayoutImmediate(o->GetComponent<UIRect>());
  const Vector2 want[4] = {{50, 0}, {0, 50}, {-50, 0}, {0, -50}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(kids[i]->LocalPosition().x, want[i].x, 1e-3f);
    EXPECT_NEAR(kids[i]->LocalPosition().y, want[i].y, 1e-3f);
  }
}

}  // namespace
}  // namespace ui_test
