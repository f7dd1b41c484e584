// Layout groups, elements and fitters, run by the canvas pass.
#include <gtest/gtest.h>

#include "kesto/base/Shutdown.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/text/UIText.h"
#include "kesto/layout/LayoutGroup.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"

namespace layout_test {

using namespace KestoEngine;

// Builds small trees of rects under a canvas, lets layout components size and place them, and
// compares the result with positions worked out by hand. SetUp loads an empty scene and makes a
// 300 by 300 canvas, under which Rect adds children. Layout does not run when a field is set:
// Canvas::ForceUpdateCanvases does the pass, and a changed group is marked with SetDirty first.
// Expected positions come from Corner and are measured in the parent's space, with y pointing up
// and the origin at the middle of the boxes used here.
class LayoutTest : public testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("empty");
    auto ui = SceneObject::Create("ui");
    ui->AddComponent<UIRect>()->SetSizeDelta(Vector2(300, 300));
    canvas = ui->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
  }
  void TearDown() override { Shutdown::Run(); }

  UIRect* Rect(SceneObject* parent, Vector2 size) {
    auto o = SceneObject::Create("r");
    auto* r = o->AddComponent<UIRect>();
    o->GetTransform()->SetParent(parent->GetTransform(), false);
    r->SetSizeDelta(size);
    return r;
  }
  // The lower-left corner of a child in its parent's space.
  static Vector2 Corner(UIRect* r) {
    // The corners are relative to the child's own pivot, so its local position is added to move
    // them into the parent's space. Index 0 is the lower-left one.
    std::array<Vector3, 4> c;
    r->GetLocalCorners(c);
    return Vector2(r->LocalPosition()) + Vector2(c[0]);
  }

  Canvas* canvas = nullptr;
};

TEST_F(LayoutTest, AVerticalGroupStacksItsChildrenFromTheTop) {
  UIRect* box = Rect(canvas->GetSceneObject(), Vector2(100, 200));
  auto* group = box->GetSceneObject()->AddComponent<VerticalLayoutGroup>();
  group->spacing = 10;
  // With control and expansion off, the children keep the sizes given to Rect, and the group only
  // places them.
  group->childControlWidth = group->childControlHeight = false;
  group->childForceExpandWidth = group->childForceExpandHeight = false;
  group->padding = MakeRef<RectOffset>(5, 5, 5, 5);
  UIRect* a = Rect(box->GetSceneObject(), Vector2(50, 20));
  UIRect* b = Rect(box->GetSceneObject(), Vector2(50, 30));
  Canvas::ForceUpdateCanvases();
  // The box runs from y = -100 to 100; a sits 5 below its top, b 10 below a.
  EXPECT_FLOAT_EQ(Corner(a).y, 100 - 5 - 20);
  // Worked out, a's corner is at y = 75 and b's at y = 35, and the preferred height below is 70.
  EXPECT_FLOAT_EQ(Corner(b).y, 100 - 5 - 20 - 10 - 30);
  EXPECT_FLOAT_EQ(Corner(a).x, -50 + 5);
  EXPECT_FLOAT_EQ(group->PreferredHeight(), 5 + 20 + 10 + 30 + 5);
  // Controlled and expanded, the children share the height.
  group->childControlHeight = group->childForceExpandHeight = true;
  // The switches above are plain fields, so the group has to be told that they changed before the
  // next pass.
  group->SetDirty();
  Canvas::ForceUpdateCanvases();
  // 200 less 10 of padding and 10 of spacing leaves 180, so each child gets 90 in place of its own
  // 20 or 30.
  EXPECT_FLOAT_EQ(a->Size().y, (200 - 10 - 10) / 2.0f);
}

TEST_F(LayoutTest, AGridFillsRowsFromTheUpperLeft) {
  UIRect* box = Rect(canvas->GetSceneObject(), Vector2(100, 100));
  auto* grid = box->GetSceneObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = Vector2(40, 40);
  grid->spacing = Vector2(10, 10);
  std::vector<UIRect*> cells;
  // The rects start at 1 by 1, so a size of 40 by 40 can only come from the grid.
  for (int i = 0; i < 3; ++i) cells.push_back(Rect(box->GetSceneObject(), Vector2(1, 1)));
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(cells[2]->Size(), Vector2(40, 40));
  // The box spans -50 to 50. The first row's lower edge is 50 - 40 = 10 and the second column
  // starts at -50 + 40 + 10 = 0. A third column would need 140 of the 100 units, so the third cell
  // drops to 10 - 10 - 40 = -40.
  EXPECT_EQ(Corner(cells[0]), Vector2(-50, 10));
  EXPECT_EQ(Corner(cells[1]), Vector2(0, 10));
  EXPECT_EQ(Corner(cells[2]), Vector2(-50, -40));  // two fit a row
}

TEST_F(LayoutTest, FittersSizeToTheTextAndToAnAspect) {
  UIRect* label = Rect(canvas->GetSceneObject(), Vector2(10, 10));
  auto* text = label->GetSceneObject()->AddComponent<UIText>();
  // Keeps the text on one line, so its preferred width does not depend on the rect that is being
  // fitted to it.
  text->horizontalOverflow = HorizontalWrapMode::Overflow;
  text->SetText("hello");
  auto* fit = label->GetSceneObject()->AddComponent<ContentSizeFitter>();
  fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(label->Size().x, text->PreferredWidth(), 0.01f);
  // The rect began 10 wide, so this shows that it really grew.
  EXPECT_GT(label->Size().x, 20.0f);
  // No SetDirty here: a new text alone must lead to a new fit in the next pass.
  text->SetText("hello, world");
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(label->Size().x, text->PreferredWidth(), 0.01f);

  UIRect* pic = Rect(canvas->GetSceneObject(), Vector2(10, 10));
  auto* aspect = pic->GetSceneObject()->AddComponent<AspectRatioFitter>();
  aspect->aspectRatio = 2;
  aspect->aspectMode = AspectRatioFitter::AspectMode::FitInParent;
  // Run directly, without a canvas pass. At 2 to 1 the full width of 300 gives a height of 150,
  // which fits; the full height would need a width of 600.
  aspect->UpdateRect();
  EXPECT_EQ(pic->Size(), Vector2(300, 150));
}

}  // namespace layout_test
