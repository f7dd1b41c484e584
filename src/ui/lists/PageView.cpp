/*
 * Lays out equal pages along one axis so that each can rest in the middle of the viewport, and
 * feeds such a list from callbacks. PageView turns the scroll position into a distance in pixels
 * with Scrolled, and derives the visible range, the middle page and the snap target from it.
 * PageViewSimpleDelegate binds itself to the list on its own object, clones a template for each
 * page requested and destroys it when it is handed back. After a quick swipe it asks PageView for
 * the middle page and jumps to a neighbour.
 */
#include "ui/lists/PageView.h"

#include <array>
#include <cmath>

#include "kesto/base/Log.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/scene/Instantiate.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Transform.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(PageView)
KESTO_DEFINE_TYPE(PageViewSimpleDelegate)

namespace {
// Casting a float outside the int range is undefined, so the value is limited first; NaN and
// infinities become 0.
int FloorToInt(float v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(std::floor(v), -1e9f, 1e9f));
}
}  // namespace

void PageView::Describe(Fields<PageView>& fields) {
  fields.Add("pageDirection", &PageView::pageDirection, "the scroll axis")
      .Add("pageSize", &PageView::pageSize, "size of every page, in pixels")
      .Add("spacing", &PageView::spacing, "gap between pages, in pixels")
      .Add("pageScale", &PageView::pageScale, "the least scale of a page away from the centre")
      .Add("scaleRange", &PageView::scaleRange,
           "units from the centre to half scale; 0 or less: no scaling")
      .Add("snapping", &PageView::snapping, "snaps to the nearest page when not dragged")
      .Add("snapSpeed", &PageView::snapSpeed, "speed of the snap");
}

// Turns q, a content coordinate plus (v - p) / 2, into a fractional page number whose whole values
// fall half a spacing before each page. Callers must rule out a Pitch() of 0 first.
float PageView::StartAt(float q) {
  const float v = ViewSize()[Axis()], p = pageSize[Axis()];
  return (q - (v - p - spacing / 2)) / Pitch();
}

float PageView::EndAt(float q) {
  const float v = ViewSize()[Axis()], p = pageSize[Axis()];
  return (q - (v - p + spacing / 2)) / Pitch() + 1;
}

// The distance scrolled in pixels. CalculateContentSize makes the range one pitch per page after
// the first, so page k is centred at k * Pitch().
float PageView::Scrolled() {
  ScrollRect* s = GetScrollRect();
  if (!s) return 0;
  const int axis = Axis();
  return s->NormalizedPosition()[axis] * (ContentSize()[axis] - ViewSize()[axis]);
}

int PageView::ActiveCellsMiddleIndex() {
  if (Pitch() <= 0) return 0;
  const int axis = Axis();
  const float v = ViewSize()[axis];
  const float s = Scrolled() + (v - pageSize[axis]) / 2;
  // Changes halfway between two pages: with view 400, pages of 300, spacing 20 and a pitch of 320,
  // a scroll of 0 gives 0.5 and page 0, while 160 gives 1.0 and page 1. The result is not limited
  // to the existing pages.
  return FloorToInt(StartAt(s + v / 2));
}

Vector2 PageView::CalculateContentSize(int c) {
  const int axis = Axis();
  const float p = pageSize[axis], q = pageSize[1 - axis], v = ViewSize()[axis];
  // The extra v - p is the margin that lets the first and last pages reach the centre. Three pages
  // of 300 with spacing 20 in a view of 400 need 900 + 40 + 100 = 1040, which leaves 640 to
  // scroll.
  const float along =
      p * static_cast<float>(c) + spacing * static_cast<float>(std::max(c - 1, 0)) + (v - p);
  return axis == 0 ? Vector2(along, q) : Vector2(q, along);
}

// Ignores the position passed in and reads the scroll view through Scrolled. A pitch of 0 or less
// gives an empty range.
void PageView::CalculateCurrentActiveCellRange(Vector2, int& start, int& end) {
  start = end = 0;
  if (Pitch() <= 0) return;
  const int axis = Axis();
  const float v = ViewSize()[axis];
  const float s = Scrolled() + (v - pageSize[axis]) / 2;
  // Neither end is limited to the cells here. With view 400, pages of 300, spacing 20 and pitch
  // 320, a scroll of 0 gives floor(-0.125) = -1 and floor(2.06) = 2, so pages 0 and 1 are the real
  // ones in range.
  start = FloorToInt(StartAt(s));
  end = FloorToInt(EndAt(s + v));
}

// Leaves out the margin before page 0, so the result equals the scroll distance that centres page
// i.
Vector2 PageView::GetCellPositionAtIndex(int i) {
  const float at = Pitch() * static_cast<float>(i);
  return Axis() == 0 ? Vector2(at, 0) : Vector2(0, at);
}

void PageView::LayoutCell(SceneObject* cell, int i) {
  auto* rt = cell->GetComponent<UIRect>();
  if (!rt) return;
  rt->SetAnchorMin(Vector2(0));
  rt->SetAnchorMax(Vector2(0));
  rt->SetSizeDelta(pageSize);
  // A central pivot makes the scaling in UpdateCell shrink a page around its middle, so its
  // measured distance from the centre does not change.
  rt->SetPivot(Vector2(0.5f));
  const int axis = Axis();
  const float v = ViewSize()[axis], p = pageSize[axis], q = pageSize[1 - axis];
  // The page's centre, half a view plus i pitches: page 2 in a view of 400 with a pitch of 320 is
  // at 200 + 640 = 840.
  const float along = (v - p) / 2 + p / 2 + Pitch() * static_cast<float>(i);
  rt->SetAnchoredPosition(axis == 0 ? Vector2(along, q / 2) : Vector2(q / 2, along));
}

void PageView::UpdateCell(SceneObject* cell, int) {
  if (scaleRange <= 0) return;
  auto* rt = cell->GetComponent<UIRect>();
  UIRect* view = ScrollView();
  if (!rt || !view) return;
  const int axis = Axis();
  std::array<Vector3, 4> corners;
  rt->GetWorldCorners(corners);
  // Corners 0 and 2 are opposite, so their mean is the centre; page and viewport are compared in
  // world space.
  const float a = (corners[0][axis] + corners[2][axis]) / 2;
  view->GetWorldCorners(corners);
  const float b = (corners[0][axis] + corners[2][axis]) / 2;
  // Full size at the centre, 1/2 at a distance of scaleRange and 1/4 at three times that, but not
  // below pageScale.
  const float scale = std::max(pageScale, 1 / (std::fabs(a - b) / scaleRange + 1));
  rt->SetLocalScale(Vector3(scale));
}

void PageView::UpdateSnapping() {
  if (!snapping || Pitch() <= 0) return;
  const int axis = Axis();
  const float range = ContentSize()[axis] - ViewSize()[axis];
  const float k = std::nearbyint(Scrolled() / Pitch());  // halves to the even page
  // Page 0 rests at half the range and each further page one pitch lower. With a range of 640 and
  // a pitch of 320, a scroll of 400 is 1.25 pages, so k = 1 and the target is 0.
  SnapAxis(axis, range / 2 - k * Pitch(), snapSpeed);
}

// ---- the script-fed delegate
// ---------------------------------------------------------------------

void PageViewSimpleDelegate::Describe(Fields<PageViewSimpleDelegate>& fields) {
  fields
      .Add("cellPrefab", &PageViewSimpleDelegate::cellPrefab,
           "the page template, cloned for every page")
      .Add("highSensitivity", &PageViewSimpleDelegate::highSensitivity,
           "a quick swipe turns the page");
}

void PageViewSimpleDelegate::OnCreate() {
  ListView* list = GetComponent<ListView>();
  listView_ = list;
  if (!list) {
    Log::Error("[PageViewSimpleDelegate] no list view on {}", GetSceneObject()->GetName());
    return;
  }
  list->CellCountDel = ListView::CellCountDelegate::Bind<&PageViewSimpleDelegate::Count>(this);
  list->GetCellDel = ListView::GetCellDelegate::Bind<&PageViewSimpleDelegate::MakeCell>(this);
  list->RecycleCellDel =
      ListView::RecycleCellDelegate::Bind<&PageViewSimpleDelegate::RecycleCell>(this);
}

// The list's callbacks are bound to this object, so they must be cleared before it goes, or the
// list would call into a destroyed component.
void PageViewSimpleDelegate::OnDestroy() {
  if (ListView* list = listView_.TryGet()) {
    list->CellCountDel = nullptr;
    list->GetCellDel = nullptr;
    list->RecycleCellDel = nullptr;
  }
  NumberOfCellsDel = nullptr;
  CellRefreshDel = nullptr;
  CellRecycleDel = nullptr;
}

int32_t PageViewSimpleDelegate::Count() {
  if (!NumberOfCellsDel) {
    Log::Error("[PageViewSimpleDelegate] NumberOfCellsDel is not set");
    return 0;
  }
  // The copy keeps the callable alive if the callback replaces or clears NumberOfCellsDel while it
  // runs.
  NumberOfCellsDelegate keep = NumberOfCellsDel;
  return keep();
}

SceneObject* PageViewSimpleDelegate::MakeCell(int32_t index) {
  SceneObject* prefab = cellPrefab.TryGet();
  if (!prefab) {
    Log::Error("[PageViewSimpleDelegate] cellPrefab is not set");
    return nullptr;
  }
  Ref<SceneObject> cell = Instantiate(prefab);
  // A missing or throwing refresh callback is logged and the clone is still returned, so the list
  // gets an unfilled page instead of none.
  try {
    if (!CellRefreshDel) throw NullReferenceException("CellRefreshDel is not set");
    CellRefreshDelegate keep = CellRefreshDel;
    keep(index, cell.get());
  } catch (const std::exception& e) {
    Log::Error("[PageViewSimpleDelegate] {}", e.what());
  }
  return cell.get();
}

void PageViewSimpleDelegate::RecycleCell(int32_t index, SceneObject* cell) {
  if (CellRecycleDel) {
    try {
      CellRecycleDelegate keep = CellRecycleDel;
      keep(index, cell);
    } catch (const std::exception& e) {
      Log::Error("[PageViewSimpleDelegate] {}", e.what());
    }
  }
  // Pages are not pooled. The recycle callback may already have destroyed the cell, hence the
  // test.
  if (KestoEngine::Alive(cell)) Destroy(cell);
}

void PageViewSimpleDelegate::OnEndDrag(PointerEventData&) {
  if (!highSensitivity) return;
  auto* page = dynamic_cast<PageView*>(listView_.TryGet());
  // Other kinds of list have no middle page, so swipes do nothing there; during a jump they are
  // ignored so that the running one finishes.
  if (!page || page->IsJumping()) return;
  if (!scrollRect_) scrollRect_ = GetComponent<ScrollRect>();
  ScrollRect* s = scrollRect_.TryGet();
  if (!s) return;
  // Above 5 the content is moving right, which brings in the previous page; below -5 it brings in
  // the next. Slower releases are left to snapping.
  const float v = s->velocity.x;
  const int middle = page->ActiveCellsMiddleIndex();
  // A swipe back from the first page stays on it rather than cancelling the jump.
  if (v > 5)
    page->JumpToIndex(std::max(middle - 1, 0), 0, 1);
  else if (v < -5)
    page->JumpToIndex(middle + 1, 0, 1);
}

}  // namespace Corvath
