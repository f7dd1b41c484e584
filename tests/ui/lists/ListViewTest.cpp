// The recycling list views driven by host callbacks: the cells a position shows, geometry that
// cannot show cells, and callbacks that destroy the list calling them.
#include <gtest/gtest.h>

#include "kesto/base/Shutdown.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "ui/UITestSupport.h"
#include "ui/lists/ListView.h"
#include "ui/lists/PageView.h"

namespace ui_test {
namespace {

using namespace KestoEngine;
using namespace Corvath;

class ListViewTest : public UITest {
 protected:
  ListViewTest() : UITest(200) {}

  // A 100 x 100 scroll view with a content child, and the list view T on it.
  template <class T>
  T* MakeList() {
    list = SceneObject::Create("list");
    auto* r = list->AddComponent<UIRect>();
    list->GetTransform()->SetParent(root->GetTransform(), false);
    r->SetSizeDelta(Vector2(100));
    auto content = SceneObject::Create("content");
    auto* c = content->AddComponent<UIRect>();
    content->GetTransform()->SetParent(list->GetTransform(), false);
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->content = c;
    scroll->horizontal = false;
    T* view = list->AddComponent<T>();
    view->CellCountDel = [this] { return count; };
    view->GetCellDel = [this](int32_t) -> SceneObject* {
      ++fetched;
      auto cell = SceneObject::Create("cell");
      cell->AddComponent<UIRect>();
      if (fetched == destroyAt) DestroyImmediate(list.get());
      return cell.get();
    };
    view->RecycleCellDel = [this](int32_t, SceneObject* cell) {
      ++recycled;
      if (cell) DestroyImmediate(cell);
    };
    return view;
  }

  Ref<SceneObject> list;
  int count = 100, fetched = 0, recycled = 0, destroyAt = -1;
};

TEST_F(ListViewTest, AGridShowsTheRowsItsViewportMeetsAndHandsBackTheRest) {
  auto* grid = MakeList<GridView>();
  grid->scrollDirection = GridView::ScrollDirectionEnum::Vertical;
  grid->cellSize = Vector2(50, 20);
  grid->arrangeCount = 2;
  grid->JumpToIndex(0);
  grid->Reload();
  grid->OnUpdate();
  grid->GetScrollRect()->OnLateUpdate();  // the scroll view's first look takes the position
  // 100 units tall, rows of 20 from the top: rows 0 to 4, two cells each, and the row that
  // starts at the lower edge.
  EXPECT_EQ(grid->ActiveCellsStartIndex(), 0);
  EXPECT_EQ(grid->ActiveCellsEndIndex(), 12);
  EXPECT_EQ(fetched, 12);
  grid->JumpToIndex(40);
  grid->OnUpdate();
  grid->GetScrollRect()->OnLateUpdate();
  grid->OnLateUpdate();
  EXPECT_EQ(grid->ActiveCellsStartIndex(), 40);
  // Five rows on, give or take the last row, which sits on the edge.
  const int end = grid->ActiveCellsEndIndex();
  EXPECT_TRUE(end == 50 || end == 52) << end;
  EXPECT_EQ(recycled, 12);
  EXPECT_EQ(grid->ActiveCells().size(), static_cast<size_t>(end - 40));
}

TEST_F(ListViewTest, GeometryThatCannotHoldCellsShowsNone) {
  struct Case {
    int arrange;
    Vector2 cell;
  };
  for (Case c : {Case{0, {50, 20}}, Case{2, {0, 0}}, Case{-1, {50, 20}}}) {
    fetched = 0;
    auto* grid = MakeList<GridView>();
    grid->scrollDirection = GridView::ScrollDirectionEnum::Vertical;
    grid->arrangeCount = c.arrange;
    grid->cellSize = c.cell;
    grid->Reload();
    grid->OnUpdate();
    grid->OnLateUpdate();
    EXPECT_EQ(fetched, 0) << c.arrange;
    DestroyImmediate(list.get());
  }
  auto* pages = MakeList<PageView>();  // no page size: a pitch of 0
  pages->Reload();
  pages->OnUpdate();
  EXPECT_EQ(fetched, 0);
  EXPECT_EQ(pages->ActiveCellsMiddleIndex(), 0);
}

TEST_F(ListViewTest, ACellCallbackThatDestroysTheListEndsTheRebuild) {
  auto* grid = MakeList<GridView>();
  grid->scrollDirection = GridView::ScrollDirectionEnum::Vertical;
  grid->cellSize = Vector2(50, 20);
  grid->arrangeCount = 2;
  destroyAt = 3;
  bool done = false;
  grid->Reload([&done] { done = true; });
  grid->OnUpdate();
  EXPECT_EQ(fetched, 3);
  EXPECT_FALSE(done);
}

}  // namespace
}  // namespace ui_test
