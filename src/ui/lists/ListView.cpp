/*
 * Shows a long list through a small set of live cells, fetched and recycled by callbacks as the
 * content scrolls. Reload, JumpToIndex and scroll events just record what is wanted; Refresh does
 * the work in both update steps, in the order size, jump or snap, then cells. GridView and
 * LinearView supply the geometry: content size, visible index range and the place of each cell.
 * Callbacks may destroy the list, hence the Alive checks after them, which end the work before
 * members are touched again.
 */
#include "ui/lists/ListView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "kesto/base/Log.h"
#include "kesto/base/Time.h"
#include "kesto/base/maths/Mathf.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/scene/Transform.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(ListView)
KESTO_DEFINE_TYPE(GridView)
KESTO_DEFINE_TYPE(LinearView)

namespace {
// Floor of a quotient as an index; a value that is not finite or too large shows no cells.
int FloorIndex(float v) {
  if (!std::isfinite(v)) return 0;
  v = std::floor(v);
  // Casting a float beyond int's range is undefined behaviour; 1e9 fits an int and leaves room for
  // the + 1 in EndIndex.
  if (v > 1e9f) return 1000000000;
  if (v < -1e9f) return -1000000000;
  return static_cast<int>(v);
}
}  // namespace

// ---- the base: the frame refresh ----------------------------------------------------------------

ScrollRect* ListView::GetScrollRect() {
  if (!scrollRect_) scrollRect_ = GetComponent<ScrollRect>();
  return scrollRect_.TryGet();
}

UIRect* ListView::ScrollView() {
  ScrollRect* s = GetScrollRect();
  if (!s) return nullptr;
  if (UIRect* v = s->viewport.TryGet()) return v;
  return s->GetUIRect();
}

UIRect* ListView::ScrollContent() {
  ScrollRect* s = GetScrollRect();
  return s ? s->content.TryGet() : nullptr;
}

Vector2 ListView::ContentSize() {
  UIRect* c = ScrollContent();
  return c ? c->GetRect().Size() : Vector2(0);
}

Vector2 ListView::ViewSize() {
  UIRect* v = ScrollView();
  return v ? v->GetRect().Size() : Vector2(0);
}

std::vector<SceneObject*> ListView::ActiveCells() {
  // Cells that scroll back in are appended, so the vector loses index order: going from cells 3,
  // 4, 5 to 2, 3, 4 leaves 3, 4, 2. The sort works on the member itself.
  std::stable_sort(activeCells_.begin(), activeCells_.end(),
                   [](const CellData& a, const CellData& b) { return a.Index < b.Index; });
  std::vector<SceneObject*> out;
  out.reserve(activeCells_.size());
  for (const CellData& c : activeCells_) out.push_back(c.Cell.TryGet());
  return out;
}

void ListView::Reload(Action callback) {
  // A second Reload before the next refresh replaces the first one's callback, which then does not
  // run.
  refreshCallback_ = std::move(callback);
  refreshSize_ = true;
  refreshData_ = true;
}

void ListView::JumpToIndex(int index, float offset, float speed) {
  // A negative index cancels a pending jump. The upper bound is applied in JumpStep, once the cell
  // count is known.
  jumpIndex_ = index < 0 ? -1 : index;
  jumpOffset_ = offset;
  jumpSpeed_ = speed;
}

// While this is set, Refresh leaves out snapping, which would pull the content against the drag.
void ListView::OnBeginDrag(PointerEventData&) { draging_ = true; }
void ListView::OnEndDrag(PointerEventData&) { draging_ = false; }

void ListView::OnEnable() {
  if (ScrollRect* s = GetScrollRect()) {
    s->onValueChanged.AddListener(
        ScrollRectEvent::Listener::Bind<&ListView::OnScrollChanged>(this));
    // Remembered so that OnDisable unsubscribes from the same scroll view it subscribed to here.
    listened_ = s;
  }
}

void ListView::OnDisable() {
  if (ScrollRect* s = listened_.TryGet())
    s->onValueChanged.RemoveListener(
        ScrollRectEvent::Listener::Bind<&ListView::OnScrollChanged>(this));
  listened_ = nullptr;
}

void ListView::OnDestroy() {
  refreshCallback_ = nullptr;
  GetCellDel = nullptr;
  CellCountDel = nullptr;
  GetCellSizeDel = nullptr;
  RecycleCellDel = nullptr;
}

void ListView::OnScrollChanged(Vector2) { refreshActive_ = true; }

void ListView::OnUpdate() { Refresh(false); }
void ListView::OnLateUpdate() { Refresh(true); }

void ListView::Refresh(bool lateRefresh) {
  // The size goes first because the jump and the cell range both depend on CellCount and the
  // content's size.
  RefreshSize();
  if (!Alive()) return;
  if (jumpIndex_ >= 0) {
    // A jump with a speed advances in the early step alone, so it moves once a frame; an immediate
    // one may finish in either step. With no cells the jump stays pending.
    if (CellCount > 0 && (!lateRefresh || jumpSpeed_ <= 0)) JumpStep();
  } else if (!lateRefresh && !draging_) {
    UpdateSnapping();
  }
  if (!Alive()) return;
  RefreshData();
}

void ListView::RefreshSize() {
  if (!refreshSize_) return;
  // Cleared before the count callback runs, so a Reload made inside it asks for another pass
  // instead of being wiped.
  refreshSize_ = false;
  if (!CellCountDel) throw NullReferenceException("[ListView] the cell count callback is not set");
  const int count = CellCountDel();
  if (!Alive()) return;
  CellCount = std::max(count, 0);
  Vector2 size = CalculateContentSize(CellCount);
  ScrollRect* s = GetScrollRect();
  if (s && s->viewport) size = glm::max(size, ViewSize());
  if (UIRect* c = ScrollContent()) {
    // With both anchors on one point the size delta is the content's real size, which
    // GridView::LayoutCell reads as its height; the centred anchors and pivot are what the snap
    // target is computed from.
    c->SetAnchorMin(Vector2(0.5f));
    c->SetAnchorMax(Vector2(0.5f));
    c->SetPivot(Vector2(0.5f));
    c->SetSizeDelta(size);
  }
}

void ListView::JumpStep() {
  ScrollRect* s = GetScrollRect();
  if (!s) return;
  jumpIndex_ = std::clamp(jumpIndex_, 0, CellCount - 1);
  const Vector2 p = GetCellPositionAtIndex(jumpIndex_);
  const Vector2 content = ContentSize(), view = ViewSize();
  const Vector2 current = s->NormalizedPosition();
  // Turns a content position into the scroll view's 0 to 1 range: with content 1000, view 400 and
  // a cell at 300, x is 300 / 600 = 0.5. An axis with nothing to scroll keeps its current value,
  // which also avoids dividing by zero. The y axis is flipped because 1 is the top.
  float x = content.x - view.x > 0 ? (p.x + jumpOffset_) / (content.x - view.x) : current.x;
  float y = content.y - view.y > 0 ? 1 - (p.y + jumpOffset_) / (content.y - view.y) : current.y;
  if (jumpSpeed_ > 0) {
    // Past the last whole screen the scroll view cannot follow; the jump ends at its edge.
    x = std::clamp(x, 0.0f, 1.0f);
    y = std::clamp(y, 0.0f, 1.0f);
    // The speed is in normalised units a second: 0.5 over a 0.02 s frame moves 0.01 of the scroll
    // range. A step that would reach or pass the goal falls through to the exact position below
    // and ends the jump.
    float step = Time::DeltaTime() * jumpSpeed_ * (x - current.x >= 0 ? 1.0f : -1.0f);
    if (std::fabs(step) < std::fabs(x - current.x)) {
      s->SetNormalizedPosition(Vector2(current.x + step, current.y));
      return;
    }
  }
  s->SetNormalizedPosition(Vector2(x, y));
  jumpIndex_ = -1;
}

void ListView::RefreshData() {
  if (refreshData_) {
    FullRebuild();
    if (!Alive()) return;
    refreshData_ = false;
    // The rebuild has just used the current range and updated its cells, so a pending scroll
    // refresh has nothing left to do.
    refreshActive_ = false;
    // Taken first: the callback may reload, and its own callback must survive.
    Action done = std::move(refreshCallback_);
    refreshCallback_ = nullptr;
    if (done) done();
  } else if (refreshActive_) {
    ActiveRefresh();
    if (!Alive()) return;
    refreshActive_ = false;
  }
}

void ListView::CurrentRange(int& start, int& end) {
  start = end = 0;
  ScrollRect* s = GetScrollRect();
  if (!s || !ScrollContent()) return;
  CalculateCurrentActiveCellRange(s->NormalizedPosition(), start, end);
  // The range is half open, and the geometry works in whole rows: seven cells at three a row can
  // give an end of 9, which becomes 7 here.
  start = std::clamp(start, 0, CellCount);
  end = std::clamp(end, 0, CellCount);
}

void ListView::Fetch(int index) {
  if (!GetCellDel) throw NullReferenceException("[ListView] the cell callback is not set");
  SceneObject* cell = GetCellDel(index);
  if (!Alive()) return;
  if (!KestoEngine::Alive(cell)) {
    Log::Error("[ListView] no cell for index {}", index);
    // The index is left out of activeCells_, so ResetVisibleCells asks for it again the next time
    // the range changes while it is still inside.
    return;
  }
  if (UIRect* content = ScrollContent()) cell->GetTransform()->SetParent(content, false);
  LayoutCell(cell, index);
  activeCells_.push_back({cell, index});
}

void ListView::Recycle(const CellData& c) {
  if (RecycleCellDel) RecycleCellDel(c.Index, c.Cell.TryGet());
}

void ListView::FullRebuild() {
  int start, end;
  CurrentRange(start, end);
  std::vector<CellData> old;
  // The list is emptied before the callbacks run, and every old cell is handed back before the
  // first new one is fetched, so a pool behind them can reuse the same objects.
  old.swap(activeCells_);
  for (const CellData& c : old) {
    Recycle(c);
    if (!Alive()) return;
  }
  for (int i = start; i < end; ++i) {
    Fetch(i);
    if (!Alive()) return;
  }
  activeCellsStartIndex_ = start;
  activeCellsEndIndex_ = end;
  // A copy is walked because code reached from UpdateCell may change the member; ActiveCells, for
  // one, reorders it.
  std::vector<CellData> live = activeCells_;
  for (const CellData& c : live) {
    if (SceneObject* o = c.Cell.TryGet()) UpdateCell(o, c.Index);
    if (!Alive()) return;
  }
}

void ListView::ActiveRefresh() {
  int start, end;
  CurrentRange(start, end);
  if (start != activeCellsStartIndex_ || end != activeCellsEndIndex_) {
    ResetVisibleCells(start, end);
    if (!Alive()) return;
  }
  // Cells are updated even when the range is unchanged, so UpdateCell follows each scroll movement
  // and not just cells coming in.
  std::vector<CellData> live = activeCells_;
  for (const CellData& c : live) {
    if (SceneObject* o = c.Cell.TryGet()) UpdateCell(o, c.Index);
    if (!Alive()) return;
  }
}

void ListView::ResetVisibleCells(int start, int end) {
  std::vector<CellData> leaving;
  // Cells inside both ranges stay as they are, without a new fetch or layout. Going from 0..5 to
  // 3..8 (ends excluded) recycles 0, 1, 2, keeps 3 and 4, and fetches 5, 6, 7.
  auto keep =
      std::stable_partition(activeCells_.begin(), activeCells_.end(),
                            [&](const CellData& c) { return c.Index >= start && c.Index < end; });
  leaving.assign(keep, activeCells_.end());
  activeCells_.erase(keep, activeCells_.end());
  for (const CellData& c : leaving) {
    if (SceneObject* o = c.Cell.TryGet()) {
      // The local pose is reset before the cell is handed back, so its next user does not inherit
      // changes made while it was shown.
      Transform* t = o->GetTransform();
      t->SetLocalPosition(Vector3(0));
      t->SetLocalRotation(Rotation());
      t->SetLocalScale(Vector3(1));
    }
    Recycle(c);
    if (!Alive()) return;
  }
  for (int i = start; i < end; ++i) {
    bool present = std::any_of(activeCells_.begin(), activeCells_.end(),
                               [i](const CellData& c) { return c.Index == i; });
    if (present) continue;
    Fetch(i);
    if (!Alive()) return;
  }
  activeCellsStartIndex_ = start;
  activeCellsEndIndex_ = end;
}

void ListView::SnapAxis(int axis, float target, float speed) {
  UIRect* c = ScrollContent();
  if (!c) return;
  Vector2 p = c->AnchoredPosition();
  float now = p[axis];
  // Eases by a share of the remaining distance: at speed 10 and a 0.02 s frame, 100 pixels shrink
  // by 20. Such a curve would not quite arrive, so within speed * 0.03, here 0.3 pixels, it lands
  // on the target. The clamp to 1 stops a long frame from overshooting.
  if (std::fabs(target - now) > speed * 0.03f)
    p[axis] = now + (target - now) * std::clamp(Time::DeltaTime() * speed, 0.0f, 1.0f);
  else
    p[axis] = target;
  c->SetAnchoredPosition(p);
}

// ---- grids
// ---------------------------------------------------------------------------------------

void GridView::Describe(Fields<GridView>& fields) {
  fields.Add("scrollDirection", &GridView::scrollDirection, "the scroll axis")
      .Add("fillDirection", &GridView::fillDirection,
           "Forward or Reverse order of cells across the axis")
      .Add("spacing", &GridView::spacing, "gap between cells, across and along, in pixels")
      .Add("cellSize", &GridView::cellSize, "size of every cell, in pixels")
      .Add("arrangeCount", &GridView::arrangeCount, "cells across the scroll axis")
      .Add("snapping", &GridView::snapping, "snaps to the nearest cell after scrolling")
      .Add("snapSpeed", &GridView::snapSpeed, "speed of the snap");
}

bool GridView::Usable() const {
  // The callers divide by the pitch (cell plus spacing) and by arrangeCount, so both must be above
  // zero.
  return arrangeCount > 0 && cellSize.x + spacing.x > 0 && cellSize.y + spacing.y > 0;
}

Vector2 GridView::CalculateContentSize(int cellCount) {
  if (!Usable()) return Vector2(0);
  const float a = static_cast<float>(arrangeCount);
  // A part-filled last row takes a full one: ten cells at three across make 4 rows, and with
  // height 100 and spacing 10 that is 4 * 100 + 3 * 10 = 430.
  const float n = std::ceil(static_cast<float>(cellCount) / a);
  const bool vertical = scrollDirection == ScrollDirectionEnum::Vertical;
  const float columns = vertical ? a : n, rows = vertical ? n : a;
  return {cellSize.x * columns + spacing.x * (columns - 1),
          cellSize.y * rows + spacing.y * (rows - 1)};
}

namespace {
// Rows times cells a row, held to an int: a pitch far below one unit gives huge row numbers.
int ArrangedIndex(int arrangeCount, int row) {
  // Multiplied in 64 bits, since a row number of 1e9 from FloorIndex times 3 would already
  // overflow an int.
  const int64_t index = int64_t{arrangeCount} * row;
  return static_cast<int>(
      std::clamp<int64_t>(index, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

int GridView::StartIndex(float p, int axis) const {
  // First index of the first row not yet scrolled past; a row drops out as soon as its cell ends.
  // With cell 100, spacing 10 and three across, p = 99 gives row 0, while p = 100 gives 110 / 110
  // = row 1, index 3.
  return ArrangedIndex(arrangeCount,
                       FloorIndex((spacing[axis] + p) / (spacing[axis] + cellSize[axis])));
}

int GridView::EndIndex(float p, int axis) const {
  // The + 1 makes the end exclusive: with the same sizes, p = 300 gives floor(295 / 110) + 1 = 3
  // rows, so index 9.
  return ArrangedIndex(arrangeCount,
                       FloorIndex((p - spacing[axis] / 2) / (spacing[axis] + cellSize[axis])) + 1);
}

void GridView::CalculateCurrentActiveCellRange(Vector2 n, int& start, int& end) {
  start = end = 0;
  if (!Usable()) return;
  const Vector2 content = ContentSize(), view = ViewSize();
  if (scrollDirection == ScrollDirectionEnum::Horizontal) {
    float d = n.x * (content.x - view.x);
    start = StartIndex(d, 0);
    end = EndIndex(d + view.x, 0);
  } else {
    // Here d is measured from the bottom while rows count from the top, so both edges are turned
    // round. With content 1000, view 400 and n.y = 1, d is 600 and the visible span is 0 to 400.
    float d = n.y * (content.y - view.y);
    start = StartIndex(content.y - (view.y + d), 1);
    end = EndIndex(content.y - d, 1);
  }
}

Vector2 GridView::GetCellPositionAtIndex(int i) {
  if (!Usable()) return Vector2(0);
  const int k = i % arrangeCount, r = i / arrangeCount;
  const float fk = static_cast<float>(k), fr = static_cast<float>(r);
  if (scrollDirection == ScrollDirectionEnum::Horizontal)
    return {(cellSize.x + spacing.x) * fr, (cellSize.y + spacing.y) * fk};
  return {(cellSize.x + spacing.x) * fk, (cellSize.y + spacing.y) * fr};
}

void GridView::LayoutCell(SceneObject* cell, int i) {
  auto* rt = cell->GetComponent<UIRect>();
  if (!rt || !Usable()) return;
  rt->SetAnchorMin(Vector2(0));
  rt->SetAnchorMax(Vector2(0));
  rt->SetSizeDelta(cellSize);
  int k = i % arrangeCount;
  const int r = i / arrangeCount;
  // Mirrors the place across the scroll axis and leaves the row alone: at three across, 0 becomes
  // 2.
  if (fillDirection == FillDirectionEnum::Reverse) k = arrangeCount - 1 - k;
  const float fk = static_cast<float>(k), fr = static_cast<float>(r);
  if (scrollDirection == ScrollDirectionEnum::Horizontal) {
    rt->SetPivot(Vector2(0));
    rt->SetAnchoredPosition({(cellSize.x + spacing.x) * fr, (cellSize.y + spacing.y) * fk});
  } else {
    rt->SetPivot(Vector2(0, 1));
    UIRect* content = ScrollContent();
    // Anchors sit at the bottom left, so the row's distance is taken off the height to put row 0
    // at the top. At height 430 and pitch 110, row 2 hangs down from 430 - 220 = 210.
    const float top = content ? content->SizeDelta().y : 0;
    rt->SetAnchoredPosition({(cellSize.x + spacing.x) * fk, top - (cellSize.y + spacing.y) * fr});
  }
}

void GridView::UpdateSnapping() {
  if (!snapping || !Usable()) return;
  ScrollRect* s = GetScrollRect();
  if (!s || !ScrollContent()) return;
  const Vector2 n = s->NormalizedPosition();
  const Vector2 content = ContentSize(), view = ViewSize();
  const int axis = scrollDirection == ScrollDirectionEnum::Horizontal ? 0 : 1;
  const float d = n[axis] * (content[axis] - view[axis]);
  // Half a cell is added so that StartIndex rounds to the nearest row: with cell 100 and spacing
  // 10, d = 40 stays on row 0 and d = 60 goes to row 1.
  const int index = StartIndex(d + cellSize[axis] / 2, axis);
  // The centred content moves between plus and minus half the scroll range. Horizontally, with
  // content 980, view 400 and a cell at 110, the target is 290 - 110 = 180.
  const float target = (content[axis] - view[axis]) / 2 - GetCellPositionAtIndex(index)[axis];
  SnapAxis(axis, target, snapSpeed);
}

// ---- single rows and columns
// ---------------------------------------------------------------------

void LinearView::Describe(Fields<LinearView>& fields) {
  fields.Add("scrollDirection", &LinearView::scrollDirection, "the scroll axis")
      .Add("spacing", &LinearView::spacing, "gap between cells, in pixels")
      .Add("snapping", &LinearView::snapping, kInertField);
}

Vector2 LinearView::CalculateContentSize(int count) {
  if (count <= 0) return Vector2(0);
  // These tables grow but do not shrink, so their length can exceed the current count; the range
  // search is bounded by CellCount as well.
  if (cellSizeArray.size() < static_cast<size_t>(count)) {
    cellSizeArray.resize(static_cast<size_t>(count));
    cellOffsetArray.resize(static_cast<size_t>(count));
  }
  if (!GetCellSizeDel)
    throw NullReferenceException("[LinearView] the cell size callback is not set");
  const int axis = Axis();
  float sum = 0, cross = 0;
  for (int i = 0; i < count; ++i) {
    Vector2 s = GetCellSizeDel(i);
    cellSizeArray[static_cast<size_t>(i)] = s[axis];
    // Each offset is the sum of the sizes and gaps before it: sizes 50 and 80 with spacing 10 give
    // offsets 0 and 60 and a total of 150, the last gap included. Range, position and layout all
    // read these tables, so this must run before them.
    cellOffsetArray[static_cast<size_t>(i)] = sum;
    sum += s[axis] + spacing;
    cross = std::max(cross, s[1 - axis]);
  }
  return axis == 0 ? Vector2(sum, cross) : Vector2(cross, sum);
}

int LinearView::IndexAt(float p, int lo, int hi) const {
  // Binary search for the first index whose offset is at least p, or hi if there is none; it needs
  // offsets that do not decrease. With 0, 60, 150, p = 60 gives 1, p = 61 gives 2 and p = 200
  // gives 3.
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (p <= cellOffsetArray[static_cast<size_t>(mid)])
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

void LinearView::CalculateCurrentActiveCellRange(Vector2 n, int& start, int& end) {
  start = end = 0;
  const int count = std::min(CellCount, static_cast<int>(cellOffsetArray.size()));
  if (count <= 0) return;
  const int axis = Axis();
  const float d = n[axis] * (ContentSize()[axis] - ViewSize()[axis]);
  start = IndexAt(d, 0, count);
  end = IndexAt(d + ViewSize()[axis], 0, count);
  // The search finds the first cell starting at or after the edge, but the one before it may still
  // reach into view: with offsets 0, 60, 150 and d = 70 it finds 2, and cell 1 is the one showing.
  if (start >= 1) start -= 1;
}

Vector2 LinearView::GetCellPositionAtIndex(int i) {
  if (i < 0 || static_cast<size_t>(i) >= cellOffsetArray.size()) return Vector2(0);
  const float at = cellOffsetArray[static_cast<size_t>(i)];
  return Axis() == 0 ? Vector2(at, 0) : Vector2(0, at);
}

void LinearView::LayoutCell(SceneObject* cell, int i) {
  auto* rt = cell->GetComponent<UIRect>();
  if (!rt || i < 0 || static_cast<size_t>(i) >= cellOffsetArray.size()) return;
  rt->SetAnchorMin(Vector2(0));
  rt->SetAnchorMax(Vector2(0));
  rt->SetPivot(Vector2(0));
  const size_t k = static_cast<size_t>(i);
  // The size along the scroll axis comes from the table; across it the cell keeps its own.
  Vector2 size = rt->SizeDelta();
  if (Axis() == 0) {
    rt->SetAnchoredPosition({cellOffsetArray[k], 0});
    size.x = cellSizeArray[k];
  } else {
    rt->SetAnchoredPosition({0, cellOffsetArray[k]});
    size.y = cellSizeArray[k];
  }
  rt->SetSizeDelta(size);
}

}  // namespace Corvath
