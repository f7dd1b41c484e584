/*
 * Feeds a recycling scroller from script callbacks and turns a scroller or a list view into pages.
 * The scroller asks its data source for a count, then sizes, then cells; a cell comes from the
 * scroller's pool, is filled by script and keeps a closure that can fill it again. The pagers
 * share their drag and toggle handling: the end of a drag or a chosen toggle leads to JumpToPage,
 * which moves the content, may set the page's toggle and raises JumpToPageEvent. Script can
 * destroy objects during a call, so closures hold handles rather than pointers.
 */
#include "ui/lists/ScrollerAdapters.h"

#include <algorithm>
#include <cmath>

#include "engine/RAZTime.h"
#include "kesto/base/Log.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/scene/Instantiate.h"
#include "kesto/scene/Transform.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(ListViewCell)
KESTO_DEFINE_TYPE(ListViewSimpleDelegate)
KESTO_DEFINE_TYPE(ListViewDelegate)
KESTO_DEFINE_TYPE(PageScrollBase)
KESTO_DEFINE_TYPE(ListViewPageScroll)
KESTO_DEFINE_TYPE(ListViewPageScroll2)

void ListViewCell::RefreshCellView() {
  // The callback is copied to a local before it runs, so script that clears or replaces
  // refreshCell meanwhile does not pull it from under the running call. A cell that has not been
  // filled yet has no callback and does nothing.
  if (RefreshCell call = refreshCell) call();
}

// ---- the script-fed data source
// ------------------------------------------------------------------

void ListViewSimpleDelegate::Describe(Fields<ListViewSimpleDelegate>& fields) {
  fields.Add("cellPrefab", &ListViewSimpleDelegate::cellPrefab, "the cell template");
}

void ListViewSimpleDelegate::OnCreate() {
  VarnelScroller* s = GetComponent<VarnelScroller>();
  scroller_ = s;
  // The first argument is the handle by which the scroller tests that the source still lives, the
  // second the interface it calls. SetDelegate just marks a reload, so cells are first asked for
  // after the template is set below.
  if (s) s->SetDelegate(this, this);
  SetCellPrefab(cellPrefab.TryGet());
}

void ListViewSimpleDelegate::OnDestroy() {
  NumberOfCellsDel = nullptr;
  CellSizeDel = nullptr;
  CellRefreshDel = nullptr;
}

void ListViewSimpleDelegate::SetCellPrefab(ListViewCell* c) {
  cellPrefab = c;
  // TemplateSize reads this cached rect, so a new template has to come through here; assigning
  // cellPrefab alone would leave the sizes coming from the old one.
  cellPrefabRect_ = c ? c->GetComponent<UIRect>() : nullptr;
}

ListViewCell* ListViewSimpleDelegate::CreateCell() {
  ListViewCell* prefab = cellPrefab.TryGet();
  if (!prefab) throw NullReferenceException("[ListViewSimpleDelegate] no cell template");
  Ref<SceneObject> copy = Instantiate(prefab->GetSceneObject());
  return copy->GetComponent<ListViewCell>();
}

int ListViewSimpleDelegate::GetNumberOfCells(VarnelScroller*) {
  if (NumberOfCellsDelegate call = NumberOfCellsDel) return call();
  return 0;
}

// The template's extent along the scroll axis: a 200 by 80 template gives 200 in a horizontal
// scroller and 80 in a vertical one. A null scroller counts as vertical, and a template without a
// rect gives 10.
float ListViewSimpleDelegate::TemplateSize(VarnelScroller* scroller) const {
  const UIRect* r = cellPrefabRect_.TryGet();
  if (!r) return 10;
  Rect box = r->GetRect();
  const bool horizontal =
      scroller && scroller->scrollDirection == VarnelScroller::ScrollDirectionEnum::Horizontal;
  return horizontal ? box.width : box.height;
}

float ListViewSimpleDelegate::GetCellViewSize(VarnelScroller* scroller, int d) {
  if (CellSizeDelegate call = CellSizeDel) {
    // A script error costs one size and not the whole layout pass: it is logged and the template's
    // size stands in. The callback returns an integer, so script sizes are whole units.
    try {
      return static_cast<float>(call(d));
    } catch (const std::exception& e) {
      Log::Error("[ListViewSimpleDelegate] {}", e.what());
    }
  }
  return TemplateSize(scroller);
}

VarnelScrollerCellView* ListViewSimpleDelegate::GetCellView(VarnelScroller* scroller, int d,
                                                            int c) {
  ListViewCell* prefab = cellPrefab.TryGet();
  if (!prefab || !scroller) {
    Log::Error("[ListViewSimpleDelegate] no cell template");
    return nullptr;
  }
  auto* cell = As<ListViewCell>(scroller->GetCellView(prefab));
  if (!cell) return nullptr;
  Handle<ListViewCell> self(cell);
  Handle<ListViewSimpleDelegate> owner(this);
  // Set again on each request, because a pooled cell still carries the closure of the row it
  // showed before. CellRefreshDel is read when the closure runs, so a callback that script swaps
  // in later is the one used.
  cell->refreshCell = [self, owner, d, c] {
    ListViewSimpleDelegate* o = owner.TryGet();
    ListViewCell* me = self.TryGet();
    if (!o || !me) return;
    if (CellRefreshDelegate call = o->CellRefreshDel) call(me, d, c);
  };
  try {
    // Thrown so that an unset callback takes the same logged path as a failing one. In both cases
    // the cell still goes to the scroller, with whatever contents it had.
    if (!CellRefreshDel) throw NullReferenceException("CellRefreshDel is not set");
    CellRefreshDelegate call = CellRefreshDel;
    call(cell, d, c);
  } catch (const std::exception& e) {
    Log::Error("[ListViewSimpleDelegate] {}", e.what());
  }
  // The fill callback may have destroyed the cell. The scroller's AddCellView logs a null and
  // skips that index.
  return KestoEngine::Alive(cell) ? cell : nullptr;
}

int ListViewDelegate::GetNumberOfCells(VarnelScroller*) {
  if (NumberOfCellsDelegate call = numberOfCellsDel_) return call();
  throw NullReferenceException("[ListViewDelegate] no cell count callback");
}

float ListViewDelegate::GetCellViewSize(VarnelScroller*, int d) {
  if (CellViewSizeDelegate call = cellViewSizeDel_) return static_cast<float>(call(d));
  throw NullReferenceException("[ListViewDelegate] no cell size callback");
}

VarnelScrollerCellView* ListViewDelegate::GetCellView(VarnelScroller* s, int d, int c) {
  if (CellViewDelegate call = cellViewDel_) return call(s, d, c);
  throw NullReferenceException("[ListViewDelegate] no cell callback");
}

// ---- pagers
// ----------------------------------------------------------------------------------------

void PageScrollBase::Describe(Fields<PageScrollBase>& fields) {
  fields
      .Add("pageToggles", &PageScrollBase::pageToggles,
           "one toggle a page; choosing one turns to its page")
      .Add("pageCellNumber", &PageScrollBase::pageCellNumber, "cells a page")
      .Add("touchDelta", &PageScrollBase::touchDelta, "screen units of drag that turn the page")
      .Add("touchSpeed", &PageScrollBase::touchSpeed, "units a second of drag that turn the page");
}

void PageScrollBase::ListenToToggles() {
  // The page count starts as the number of toggles, so a pager without toggles has no pages, and
  // refuses every jump, until SetPageCount is called.
  pageCount_ = static_cast<int>(pageToggles.size());
  Handle<PageScrollBase> self(this);
  toggleListeners_.clear();
  for (int j = 0; j < pageCount_; ++j) {
    ToggleEvent::Listener l = [self, j](bool on) {
      if (PageScrollBase* p = self.TryGet(); p && on) p->JumpToPage(j);
    };
    // Stored even when the toggle is missing, so that listener j belongs to page j and can be
    // handed back unchanged to RemoveListener.
    toggleListeners_.push_back(l);
    if (Toggle* t = pageToggles[static_cast<size_t>(j)].TryGet()) t->onValueChanged.AddListener(l);
  }
}

void PageScrollBase::SetToggleQuietly(int page) {
  if (page < 0 || page >= static_cast<int>(pageToggles.size())) return;
  Toggle* t = pageToggles[static_cast<size_t>(page)].TryGet();
  if (!t) return;
  const ToggleEvent::Listener* l = static_cast<size_t>(page) < toggleListeners_.size()
                                       ? &toggleListeners_[static_cast<size_t>(page)]
                                       : nullptr;
  // Without this, switching the toggle on would call JumpToPage again for the page just reached.
  if (l) t->onValueChanged.RemoveListener(*l);
  t->SetIsOn(true);
  // Other listeners of the toggle may destroy this pager during SetIsOn. OnDestroy then empties
  // toggleListeners_ and l no longer points at anything, so the destroyed test has to come before
  // its use.
  if (l && !IsDestroyed()) t->onValueChanged.AddListener(*l);
}

void PageScrollBase::RaisePageEvent() {
  if (Action call = JumpToPageEvent) call();
}

int PageScrollBase::PageFromScroll() {
  ScrollRect* s = scrollRect_.TryGet();
  if (!s || pageCount_ <= 0) return 0;
  const Vector2 n = s->NormalizedPosition();
  // The vertical position counts from the bottom, 1 being the top, so it is turned round to grow
  // with the page number. With 4 pages, 0.4 gives 0.4 / 0.25 = 1.6, which is page 1; positions
  // pulled past either end give the first or last page.
  const float x = HorizontalAxis() ? n.x : 1 - n.y;
  if (x <= 0) return 0;
  if (x >= 1) return pageCount_ - 1;
  return static_cast<int>(std::floor(x / (1.0f / static_cast<float>(pageCount_))));
}

void PageScrollBase::OnBeginDrag(PointerEventData& data) {
  dragBeginPosition_ = HorizontalAxis() ? data.position.x : data.position.y;
  dragBeginTime_ = RazEngine::Modules::RAZTime::GetFrameTime();
  // Taken before the drag moves the content, so one swipe turns at most one page however far it
  // travels.
  dragBeginPage_ = PageFromScroll();
}

void PageScrollBase::OnEndDrag(PointerEventData& data) {
  const float a = (HorizontalAxis() ? data.position.x : data.position.y) - dragBeginPosition_;
  const float elapsed = RazEngine::Modules::RAZTime::GetFrameTime() - dragBeginTime_;
  int target = dragBeginPage_;
  // A drag that begins and ends within one frame moved with no time at all: fast, if it moved.
  const bool fast = elapsed > 0 ? std::fabs(a / elapsed) > touchSpeed : a != 0;
  // Distance or speed is enough. With the defaults, a horizontal drag of +30 in 0.1 s is 300 a
  // second, above 150, and goes back a page; +40 in 1 s passes neither test and the pager returns
  // to the page where the drag began.
  if (std::fabs(a) > touchDelta || fast) {
    target = a > 0 ? dragBeginPage_ - 1 : a < 0 ? dragBeginPage_ + 1 : dragBeginPage_;
    target = std::clamp(target, 0, std::max(pageCount_ - 1, 0));
    // The veto is asked just for a drag that would turn the page, and a refusal still jumps, back
    // to the starting page.
    if (Vetoed(a)) target = dragBeginPage_;
  }
  // A page outside the pager (none when there are no pages) is ignored.
  if (target < 0) return;
  JumpToPage(target);
}

void PageScrollBase::OnDestroy() {
  // The toggles may outlive the pager. Both sizes bound the loop because pageToggles is public and
  // can have changed since the listeners were made.
  for (size_t j = 0; j < pageToggles.size() && j < toggleListeners_.size(); ++j)
    if (Toggle* t = pageToggles[j].TryGet()) t->onValueChanged.RemoveListener(toggleListeners_[j]);
  toggleListeners_.clear();
  JumpToPageEvent = nullptr;
}

void ListViewPageScroll::Describe(Fields<ListViewPageScroll>& fields) {
  fields.Add("duration", &ListViewPageScroll::duration, "seconds of the page tween");
}

void ListViewPageScroll::OnCreate() {
  scrollRect_ = GetComponent<ScrollRect>();
  scroller_ = GetComponent<VarnelScroller>();
  ListenToToggles();
}

bool ListViewPageScroll::HorizontalAxis() const {
  const VarnelScroller* s = scroller_.TryGet();
  return s && s->scrollDirection == VarnelScroller::ScrollDirectionEnum::Horizontal;
}

bool ListViewPageScroll::Vetoed(float drag) const {
  if (ChangeCheck check = changeFuncCheck_) return !check(drag);
  return false;
}

void ListViewPageScroll::Arrived(int page) {
  // The toggle and the event wait for the end of the jump, while currentPage_ changes at its
  // start. Setting the toggle can run code that destroys the pager, hence the test before the
  // event.
  if (!pageToggles.empty()) SetToggleQuietly(page);
  if (!IsDestroyed()) RaisePageEvent();
}

void ListViewPageScroll::JumpToPage(int p) {
  VarnelScroller* s = scroller_.TryGet();
  if (!s || p < 0 || p >= pageCount_) return;
  currentPage_ = p;
  Handle<ListViewPageScroll> self(this);
  // Page 2 of 5 cells begins at data index 10. The forced jump moves even when all cells are
  // already in view, where JumpToDataIndex would just report completion.
  s->JumpToDataIndexForce(p * pageCellNumber, 0, 0, false, VarnelScroller::TweenType::linear,
                          duration, [self, p] {
                            if (ListViewPageScroll* me = self.TryGet()) me->Arrived(p);
                          });
}

void ListViewPageScroll::JumpToPageImmidate(int p) {
  VarnelScroller* s = scroller_.TryGet();
  if (!s || p < 0 || p >= pageCount_) return;
  currentPage_ = p;
  Handle<ListViewPageScroll> self(this);
  // With the immediate type the completion runs inside this call, so the toggle and the event are
  // done when it returns.
  s->JumpToDataIndex(p * pageCellNumber, 0, 0, false, VarnelScroller::TweenType::immediate, 0,
                     [self, p] {
                       if (ListViewPageScroll* me = self.TryGet()) me->Arrived(p);
                     });
}

void ListViewPageScroll2::Describe(Fields<ListViewPageScroll2>& fields) {
  fields.Add("withoutToggle", &ListViewPageScroll2::withoutToggle, "the pages have no toggles");
}

void ListViewPageScroll2::OnCreate() {
  scrollRect_ = GetComponent<ScrollRect>();
  listView_ = GetComponent<ListView>();
  ListenToToggles();
}

bool ListViewPageScroll2::HorizontalAxis() const {
  const ScrollRect* s = scrollRect_.TryGet();
  return s && s->horizontal;
}

void ListViewPageScroll2::JumpToPage(int p) {
  ListView* l = listView_.TryGet();
  if (!l || p < 0 || p >= pageCount_) return;
  currentPage_ = p;
  // No completion is passed here, so the toggle and the event follow at once and do not wait for
  // the list to settle.
  l->JumpToIndex(p * pageCellNumber, 0, 1);
  if (!withoutToggle) SetToggleQuietly(p);
  if (!IsDestroyed()) RaisePageEvent();
}

void ListViewPageScroll2::JumpToPageImmidate(int p) {
  ListView* l = listView_.TryGet();
  if (!l || p < 0 || p >= pageCount_) return;
  currentPage_ = p;
  l->JumpToIndex(p * pageCellNumber, 0, -1);
  SetToggleQuietly(p);
  if (!IsDestroyed()) RaisePageEvent();
}

// Leaves the toggles as they stand, for a caller that sets them itself; the page event is still
// raised.
void ListViewPageScroll2::JumpToPageImmidateWithoutToggle(int p) {
  ListView* l = listView_.TryGet();
  if (!l || p < 0 || p >= pageCount_) return;
  currentPage_ = p;
  l->JumpToIndex(p * pageCellNumber, 0, -1);
  RaisePageEvent();
}

}  // namespace Corvath
