// The flowing rich-text group and its flow layout, and the grey button transition.
#include <gtest/gtest.h>

#include <functional>

#include "kesto/base/Shutdown.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/canvas/text/UIText.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/layout/LayoutGroup.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "support/LogCapture.h"
#include "ui/buttons/ButtonTransition.h"
#include "ui/layering/richtext/FlowLayoutGroup2.h"
#include "ui/layering/richtext/RichTextGroup2.h"

namespace ui_test {
namespace {

using namespace KestoEngine;
using namespace Corvath;

// Square CJK glyphs: at 30 pixels each advances 30.
const std::string kA = "\xE4\xB8\x80", kB = "\xE4\xBA\x8C", kC = "\xE4\xB8\x89",
                  kD = "\xE5\x9B\x9B";

// A group with a working row width of 100 and a 30-pixel font, so a row holds three glyphs (90)
// and a fourth (120) has to wrap. The expected cuts in the tests all rest on these two numbers.
class RichTextTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!Graphics::IsOpen()) Graphics::Open({.headless = true, .width = 200, .height = 200});
    SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("empty");
    auto ui = SceneObject::Create("ui");
    ui->AddComponent<UIRect>();
    canvas = ui->AddComponent<Canvas>();
    auto g = SceneObject::Create("group");
    g->AddComponent<UIRect>()->SetSizeDelta(Vector2(100, 100));
    g->GetTransform()->SetParent(canvas->GetTransform(), false);
    flow = g->AddComponent<FlowLayoutGroup2>();
    flow->workingRowWidth = 100;
    group = g->AddComponent<RichTextGroup2>();
    auto t = SceneObject::Create("template");
    t->AddComponent<UIRect>();
    // The template hangs beside the group, not in it, so the flow layout never counts it as a
    // child.
    t->GetTransform()->SetParent(canvas->GetTransform(), false);
    auto* text = t->AddComponent<UIText>();
    text->SetFontSize(30);
    t->SetActive(false);
    // The group takes its text items from this component, so it has to be set before the first
    // AddText.
    group->textPrefab = text;
    pool = SceneObject::Create("pool");
  }
  // The item cache is static and outlives the group. It is emptied while the scene still stands,
  // and the next test then starts its counts from 0.
  void TearDown() override {
    RichTextGroup2::ClearPool();
    Shutdown::Run();
  }
  // Lists the group's children in order, by text where there is one and by object name otherwise.
  // Handles whose object is gone are passed over.
  std::vector<std::string> Items() const {
    std::vector<std::string> out;
    for (const auto& h : group->Childrens()) {
      SceneObject* o = h.TryGet();
      if (!o) continue;
      auto* t = o->GetComponent<UIText>();
      out.push_back(t ? t->GetText() : o->GetName());
    }
    return out;
  }

  Canvas* canvas = nullptr;
  FlowLayoutGroup2* flow = nullptr;
  RichTextGroup2* group = nullptr;
  // Held as a reference, unlike the pointers above, because a test destroys the pool and puts
  // another in its place.
  Ref<SceneObject> pool;
};

TEST_F(RichTextTest, TextIsCutWhereTheRowIsFullAndItsTagReopened) {
  // The cut leaves one glyph on the second row, so the row width then reads 30, not the 120 of the
  // whole text.
  group->AddText(kA + kB + kC + kD);
  EXPECT_EQ(Items(), (std::vector<std::string>{kA + kB + kC, kD}));
  EXPECT_FLOAT_EQ(group->RowLastWidth(), 30);
  group->Clear();
  group->AddText("<color=#f00>" + kA + kB + kC + kD + "</color>");
  EXPECT_EQ(Items(), (std::vector<std::string>{"<color=#f00>" + kA + kB + kC + "</color>",
                                               "<color=#f00>" + kD + "</color>"}));
  // An object first takes its width of the row.
  group->Clear();
  auto box = SceneObject::Create("box");
  box->AddComponent<UIRect>()->SetSizeDelta(Vector2(30, 30));
  group->AddObject(box.get());
  // The box takes 30 of the 100, which leaves 70: two glyphs fit and the third opens a new row.
  group->AddText(kA + kB + kC);
  EXPECT_EQ(Items(), (std::vector<std::string>{"box", kA + kB, kC}));
}

TEST_F(RichTextTest, NewlinesBecomeSpacersAndBrokenMarkupIsText) {
  // Each newline yields its own spacer, even at the very start and with no text between the two.
  group->AddText("\n\n" + kA);
  EXPECT_EQ(Items(), (std::vector<std::string>{"RichTextNewLine", "RichTextNewLine", kA}));
  group->Clear();
  for (const char* broken : {"<", "a<b", "</", "<<>>", "x</"}) {
    // There is nothing to compare here: the test is that each piece of broken markup is parsed to
    // its end without throwing.
    group->AddText(broken);
    group->Clear();
  }
  group->AddText("a<b");
  EXPECT_EQ(Items(), (std::vector<std::string>{"a<b"}));
}

TEST_F(RichTextTest, TheSharedCacheKeepsThirtyOfEachAndPassesOverDeadEntries) {
  std::vector<SceneObject*> given;
  RichTextGroup2::SetPool(pool->GetTransform(),
                          RichTextGroup2::BackPool([&](SceneObject* o) { given.push_back(o); }));
  // 31 rounds make 31 texts and 31 spacers, one of each more than the cache keeps.
  for (int i = 0; i < 31; ++i) group->AddText(kA + "\n");
  auto icon = SceneObject::Create("icon");
  icon->AddComponent<UIRect>()->SetSizeDelta(Vector2(10, 10));
  group->AddObject(icon.get());
  group->Clear();
  EXPECT_EQ(RichTextGroup2::TextItemCacheCount(), 30);
  EXPECT_EQ(RichTextGroup2::NewLineCacheCount(), 30);
  // Only objects handed in through AddObject go to the callback. The group's own text items and
  // spacers do not, not even those the full cache turns away.
  EXPECT_EQ(given, (std::vector<SceneObject*>{icon.get()}));
  // Reused from the cache, the most recent first.
  group->AddText(kA);
  EXPECT_EQ(RichTextGroup2::TextItemCacheCount(), 29);
  group->Clear();
  // The pool object goes: its cached items go with it and are not handed out again.
  DestroyImmediate(pool.get());
  group->AddText(kB);
  ASSERT_EQ(group->Childrens().size(), 1u);
  EXPECT_TRUE(group->Childrens()[0].TryGet());
  // A callback that clears the group again while it is being cleared.
  RichTextGroup2::ClearPool();
  pool = SceneObject::Create("pool2");
  // The callback runs in the middle of Clear and calls Clear again, so the inner call meets a
  // group that is half emptied. Both must finish and leave no child behind.
  RichTextGroup2::SetPool(pool->GetTransform(),
                          RichTextGroup2::BackPool([&](SceneObject*) { group->Clear(); }));
  auto other = SceneObject::Create("other");
  other->AddComponent<UIRect>()->SetSizeDelta(Vector2(10, 10));
  group->AddObject(other.get());
  group->Clear();
  EXPECT_TRUE(group->Childrens().empty());
}

TEST_F(RichTextTest, RefillingAGroupKeepsTheObjectCountSteady) {
  // An empty callback is allowed, since this test adds no objects of its own.
  RichTextGroup2::SetPool(pool->GetTransform(), RichTextGroup2::BackPool());
  // The type is spelled out because the lambda calls itself by name, which an auto variable would
  // not allow.
  std::function<int(SceneObject*)> count = [&](SceneObject* o) {
    int n = 1;
    for (const auto& c : o->Children()) n += count(c.get());
    return n;
  };
  auto all = [&] {
    int n = 0;
    // Counting from the scene's roots takes in the pool as well as the group, so an item left over
    // in either place would raise the total.
    for (const auto& r : SceneManager::GetActiveScene()->Roots()) n += count(r.get());
    return n;
  };
  const std::string text = kA + kB + "\n<color=#ff0>" + kC + kD + kA + kB + "</color>\n" + kC;
  group->AddText(text);
  group->Clear();
  // Taken after one fill and clear, because the first fill creates the items that the cache then
  // keeps. The text needs four text items and two spacers, well under the limit of 30, so every
  // later round can run on reused ones.
  const int steady = all();
  for (int i = 0; i < 100; ++i) {
    group->AddText(text);
    group->Clear();
  }
  EXPECT_EQ(all(), steady);
}

TEST_F(RichTextTest, FlowRowsFollowTheirAlignment) {
  auto child = [&](float w) {
    auto o = SceneObject::Create("c");
    o->AddComponent<UIRect>();
    o->GetTransform()->SetParent(flow->GetTransform(), false);
    auto* e = o->AddComponent<LayoutElement>();
    e->preferredWidth = w;
    e->preferredHeight = 10;
    return o->GetComponent<UIRect>();
  };
  // The spacing of 10 decides the rows: 60 + 10 + 60 is over 100, so b wraps, while 60 + 10 + 30
  // is exactly 100 and still fits.
  UIRect* a = child(60);
  UIRect* b = child(60);
  UIRect* c = child(30);
  flow->spacing = Vector2(10, 0);
  flow->childAlignment = TextAnchor::UpperCenter;
  LayoutRebuilder::ForceRebuildLayoutImmediate(flow->GetUIRect());
  // Rows: a | b c. The last row lays out one spacing short of its running width.
  const float ax = a->GetRect().x + a->LocalPosition().x;
  const float bx = b->GetRect().x + b->LocalPosition().x;
  EXPECT_NEAR(ax, -50 + (100 - 60) * 0.5f, 1e-3f);
  EXPECT_NEAR(bx, -50 + (100 - 90) * 0.5f, 1e-3f);
  EXPECT_GT(c->LocalPosition().x, b->LocalPosition().x);
  // Lower alignment fills rows from the last child: c b | a, shown in hierarchy order.
  flow->childAlignment = TextAnchor::LowerLeft;
  LayoutRebuilder::ForceRebuildLayoutImmediate(flow->GetUIRect());
  // The rows are exactly one child height of 10 apart, as the vertical spacing is 0.
  EXPECT_NEAR(a->LocalPosition().y, b->LocalPosition().y + 10, 1e-3f);
  EXPECT_LT(b->LocalPosition().x, c->LocalPosition().x);
}

TEST(ButtonTransitionTest, TheGreyLevelFollowsTheButtonsState) {
  if (!Graphics::IsOpen()) Graphics::Open({.headless = true, .width = 200, .height = 200});
  SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("empty");
  auto ui = SceneObject::Create("ui");
  ui->AddComponent<UIRect>();
  ui->AddComponent<Canvas>();
  auto o = SceneObject::Create("button");
  o->AddComponent<UIRect>();
  o->GetTransform()->SetParent(ui->GetTransform(), false);
  o->AddComponent<UIImage>();
  // Kept inactive while it is put together, so that the transition has its grey component before
  // SetActive brings it to life.
  o->SetActive(false);
  auto* button = o->AddComponent<ButtonEx>();
  auto* grey = o->AddComponent<UIGrayscale>();
  auto* transition = o->AddComponent<ButtonTransition>();
  transition->gryascale = grey;
  o->SetActive(true);
  EXPECT_EQ(grey->GrayScale(), 255);
  button->SetInteractable(false);
  EXPECT_EQ(grey->GrayScale(), 0);
  DestroyImmediate(transition);
  // The button is interactable again, which would set the level back to 255 if the destroyed
  // transition were still listening.
  button->SetInteractable(true);
  EXPECT_EQ(grey->GrayScale(), 0);  // unbound with its end
  Shutdown::Run();
}

}  // namespace
}  // namespace ui_test
