/*
 * Scrolls a long list with just enough live cells to cover the viewport, reusing the ones that
 * leave it. A reload asks the data source for sizes, sums them into end offsets, sizes the
 * container and fills the visible range; later movement finds that range by binary search,
 * recycles cells outside it and lets two padders stand for the rest. Looping lays the list out
 * three times and shifts the position between copies. Jumps and snaps become tweens stepped each
 * update. Callbacks may destroy or reload the scroller, so many steps test Alive() before going
 * on.
 */
#include "ui/lists/VarnelScroller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kesto/base/Log.h"
#include "kesto/base/Time.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/events/GraphicRaycaster.h"
#include "kesto/scene/Instantiate.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Transform.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(VarnelScrollerCellView)
KESTO_DEFINE_TYPE(VarnelScroller)

void VarnelScrollerCellView::Describe(Fields<VarnelScrollerCellView>& fields) {
  fields.Add("cellIdentifier", &VarnelScrollerCellView::cellIdentifier,
             "cells are reused only for a template of the same identifier");
}

// The padding entry is stored as four plain numbers in authoredPadding_; OnCreate builds the
// RectOffset that the rest of the code reads from them.
void VarnelScroller::Describe(Fields<VarnelScroller>& fields) {
  fields.Add("scrollDirection", &VarnelScroller::scrollDirection, "the scroll axis")
      .Add("spacing", &VarnelScroller::spacing, "gap between cells, in pixels")
      .Add("padding", &VarnelScroller::authoredPadding_,
           "space inside the edges: left, right, top, bottom")
      .Add("loop", &VarnelScroller::loop, "scrolls endlessly")
      .Add("scrollbarVisibility", &VarnelScroller::scrollbarVisibility,
           "when the scrollbar shows: OnlyIfNeeded, Always or Never")
      .Add("snapping", &VarnelScroller::snapping, "snaps to a cell after scrolling")
      .Add("snapVelocityThreshold", &VarnelScroller::snapVelocityThreshold,
           "speed at or below which a snap may start")
      .Add("snapWatchOffset", &VarnelScroller::snapWatchOffset,
           "point of the viewport (0 start, 1 end) whose cell is snapped to")
      .Add("snapJumpToOffset", &VarnelScroller::snapJumpToOffset,
           "viewport offset the snapped cell goes to, 0-1")
      .Add("snapCellCenterOffset", &VarnelScroller::snapCellCenterOffset,
           "offset within the cell that goes there, 0-1")
      .Add("snapUseCellSpacing", &VarnelScroller::snapUseCellSpacing,
           "the snap counts the spacing as part of the cell")
      .Add("snapTweenType", &VarnelScroller::snapTweenType, "the snap's tween curve")
      .Add("snapTweenTime", &VarnelScroller::snapTweenTime, "seconds of the snap")
      .Add("pivot", &VarnelScroller::pivot, "where the content is pinned along the axis, 0-1")
      .Add("textAnchor", &VarnelScroller::textAnchor, "alignment of the cells across the axis")
      .Add("snapJumpToCenter", &VarnelScroller::snapJumpToCenter,
           "snaps the cell at the centre rather than at the watch point");
}

// ---- easing
// --------------------------------------------------------------------------------------

namespace {

// Four parabolas, each touching the end value where it meets the next. The first arrives at t = 1
// / 2.75, since 7.5625 is 2.75 squared; the later ones dip to 0.75, 0.9375 and 0.984375 of the
// way. From 0 to 100, t = 1.5 / 2.75 gives 75.
float BounceOut(float s, float e, float t) {
  e -= s;
  if (t < 1 / 2.75f) return e * (7.5625f * t * t) + s;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return e * (7.5625f * t * t + 0.75f) + s;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return e * (7.5625f * t * t + 0.9375f) + s;
  }
  t -= 2.625f / 2.75f;
  return e * (7.5625f * t * t + 0.984375f) + s;
}

// BounceOut played backwards: the change still left at 1 - t is subtracted from the whole change.
float BounceIn(float s, float e, float t) { return (e - s) - BounceOut(0, e - s, 1 - t) + s; }

// A sine whose swing grows or dies by powers of two; kind 0 eases in, 1 out, 2 both. From here e
// holds the change and not the end value. The period is 0.3 of the tween, or 0.45 for kind 2, and
// q shifts the wave by a quarter period.
float Elastic(float s, float e, float t, int kind) {
  e -= s;
  if (t == 0) return s;
  const float d = 1, p = kind == 2 ? d * 0.3f * 1.5f : d * 0.3f;
  float a = 0, q;
  if (a == 0 || a < std::fabs(e)) {
    a = e;
    q = p / 4;
  } else {
    q = p / (2 * std::numbers::pi_v<float>)*std::asin(e / a);
  }
  const float w = 2 * std::numbers::pi_v<float> / p;
  if (kind == 0) {  // in
    // The end is returned exactly rather than through the sine, whose rounding would leave it
    // slightly off.
    if (t == 1) return s + e;
    t -= 1;
    return -(a * std::pow(2.0f, 10 * t) * std::sin((t * d - q) * w)) + s;
  }
  if (kind == 1) {  // out
    if (t == 1) return s + e;
    return a * std::pow(2.0f, -10 * t) * std::sin((t * d - q) * w) + e + s;
  }
  // Doubled so that 0 to 1 is the growing half and 1 to 2 the dying half; both are scaled by 0.5
  // and meet midway.
  t *= 2;
  if (t == 2) return s + e;
  if (t < 1) {
    t -= 1;
    return -0.5f * (a * std::pow(2.0f, 10 * t) * std::sin((t * d - q) * w)) + s;
  }
  t -= 1;
  return a * std::pow(2.0f, -10 * t) * std::sin((t * d - q) * w) * 0.5f + e + s;
}

}  // namespace

// Maps t, the elapsed fraction from 0 to 1, to a value between s and e. Just linear and spring
// clamp t, so callers keep it in range; StepTween does so by ending the tween once the time is up.
// Spring, back and elastic curves pass beyond s or e on the way, and SetScrollPosition limits the
// result.
float ScrollerEase(VarnelScroller::TweenType type, float s, float e, float t) {
  using T = VarnelScroller::TweenType;
  const float pi = std::numbers::pi_v<float>;
  const float c = e - s;
  switch (type) {
    case T::immediate:
      return e;
    case T::linear:
      return s + c * std::clamp(t, 0.0f, 1.0f);
    case T::spring: {
      t = std::clamp(t, 0.0f, 1.0f);
      // The sine fades out as 1 - t reaches 0, so t = 1 gives exactly 1 after swinging past it.
      t = (std::sin(t * pi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) *
          (1 + 1.2f * (1 - t));
      return s + c * t;
    }
    case T::easeInQuad:
      return c * t * t + s;
    case T::easeOutQuad:
      return -c * t * (t - 2) + s;
    case T::easeInOutQuad:
      // The in-out curves double t and join two halves at the midpoint. From 0 to 100, t = 0.25
      // becomes 0.5 and gives 50 * 0.25 = 12.5; t = 0.75 becomes 1.5, then 0.5, and gives 87.5.
      t *= 2;
      if (t < 1) return c / 2 * t * t + s;
      t -= 1;
      return -c / 2 * (t * (t - 2) - 1) + s;
    case T::easeInCubic:
      return c * t * t * t + s;
    case T::easeOutCubic:
      t -= 1;
      return c * (t * t * t + 1) + s;
    case T::easeInOutCubic:
      t *= 2;
      if (t < 1) return c / 2 * t * t * t + s;
      t -= 2;
      return c / 2 * (t * t * t + 2) + s;
    case T::easeInQuart:
      return c * t * t * t * t + s;
    case T::easeOutQuart:
      t -= 1;
      return -c * (t * t * t * t - 1) + s;
    case T::easeInOutQuart:
      t *= 2;
      if (t < 1) return c / 2 * t * t * t * t + s;
      t -= 2;
      return -c / 2 * (t * t * t * t - 2) + s;
    case T::easeInQuint:
      return c * t * t * t * t * t + s;
    case T::easeOutQuint:
      t -= 1;
      return c * (t * t * t * t * t + 1) + s;
    case T::easeInOutQuint:
      t *= 2;
      if (t < 1) return c / 2 * t * t * t * t * t + s;
      t -= 2;
      return c / 2 * (t * t * t * t * t + 2) + s;
    case T::easeInSine:
      return -c * std::cos(t / 1 * (pi / 2)) + c + s;
    case T::easeOutSine:
      return c * std::sin(t / 1 * (pi / 2)) + s;
    case T::easeInOutSine:
      return -c / 2 * (std::cos(pi * t / 1) - 1) + s;
    case T::easeInExpo:
      // At t = 0 this is 2 to the power -10, so the curve starts 1/1024 of the way in. The out
      // curve stops as far short, and EndTween sets the exact end.
      return c * std::pow(2.0f, 10 * (t / 1 - 1)) + s;
    case T::easeOutExpo:
      return c * (-std::pow(2.0f, -10 * t / 1) + 1) + s;
    case T::easeInOutExpo:
      t *= 2;
      if (t < 1) return c / 2 * std::pow(2.0f, 10 * (t - 1)) + s;
      t -= 1;
      return c / 2 * (-std::pow(2.0f, -10 * t) + 2) + s;
    case T::easeInCirc:
      // The square root needs t within -1 to 1; beyond that the result is not a number.
      return -c * (std::sqrt(1 - t * t) - 1) + s;
    case T::easeOutCirc:
      t -= 1;
      return c * std::sqrt(1 - t * t) + s;
    case T::easeInOutCirc:
      t *= 2;
      if (t < 1) return -c / 2 * (std::sqrt(1 - t * t) - 1) + s;
      t -= 2;
      return c / 2 * (std::sqrt(1 - t * t) + 1) + s;
    case T::easeInBounce:
      return BounceIn(s, e, t);
    case T::easeOutBounce:
      return BounceOut(s, e, t);
    case T::easeInOutBounce:
      if (t < 0.5f) return BounceIn(0, c, t * 2) * 0.5f + s;
      return BounceOut(0, c, t * 2 - 1) * 0.5f + c * 0.5f + s;
    case T::easeInBack: {
      // The size of the pull-back: the curve first moves about a tenth of the change away from the
      // end, then turns. The in-out form enlarges it because each half covers half the distance.
      const float k = 1.70158f;
      return c * t * t * ((k + 1) * t - k) + s;
    }
    case T::easeOutBack: {
      const float k = 1.70158f;
      t -= 1;
      return c * (t * t * ((k + 1) * t + k) + 1) + s;
    }
    case T::easeInOutBack: {
      const float k = 1.70158f * 1.525f;
      t *= 2;
      if (t < 1) return c / 2 * (t * t * ((k + 1) * t - k)) + s;
      t -= 2;
      return c / 2 * (t * t * ((k + 1) * t + k) + 2) + s;
    }
    case T::easeInElastic:
      return Elastic(s, e, t, 0);
    case T::easeOutElastic:
      return Elastic(s, e, t, 1);
    case T::easeInOutElastic:
      return Elastic(s, e, t, 2);
  }
  return e;
}

// ---- creation
// ------------------------------------------------------------------------------------

void VarnelScroller::OnCreate() {
  const Vector4& p = authoredPadding_;
  // Made before the scroll view is looked up, because Lead and Resize read padding without a null
  // test. Fractions are cut off: 7.9 becomes 7.
  padding = MakeRef<RectOffset>(int32_t(p.x), int32_t(p.y), int32_t(p.z), int32_t(p.w));
  ScrollRect* scroll = GetComponent<ScrollRect>();
  if (!scroll) {
    Log::Error("[VarnelScroller] no scroll view on {}", GetSceneObject()->GetName());
    return;
  }
  scrollRect_ = scroll;
  scrollRectTransform_ = scroll->GetUIRect();
  // The scroll view's authored content is replaced by a container built here, so whatever was
  // placed under it is destroyed with it.
  if (UIRect* old = scroll->content.TryGet()) DestroyImmediate(old->GetSceneObject());

  Ref<SceneObject> c = SceneObject::Create("Container");
  auto* rt = c->AddComponent<UIRect>();
  c->GetTransform()->SetParent(scroll->GetTransform(), false);
  HorizontalOrVerticalLayoutGroup* group;
  if (Vertical()) {
    group = c->AddComponent<VerticalLayoutGroup>();
    rt->SetAnchorMin(Vector2(0, 1));
    rt->SetAnchorMax(Vector2(1, 1));
    // The vertical pivot is turned round because y grows upwards: pivot 0 pins the content at its
    // top, as 0 pins a horizontal list at its left.
    rt->SetPivot(Vector2(0.5f, 1 - pivot));
  } else {
    group = c->AddComponent<HorizontalLayoutGroup>();
    rt->SetAnchorMin(Vector2(0, 0));
    rt->SetAnchorMax(Vector2(0, 1));
    rt->SetPivot(Vector2(pivot, 0.5f));
  }
  rt->SetSizeDelta(Vector2(0));  // offsets of 0 on every side
  rt->SetAnchoredPosition(Vector2(0));
  // At its anchors, whatever the scroller's pivot: a zero local position would put its pivot on
  // the scroller's, off to one side unless that pivot is centred.
  c->GetTransform()->SetLocalRotation(Rotation());
  c->GetTransform()->SetLocalScale(Vector3(1));
  scroll->content = rt;
  container_ = rt;
  scrollbar_ = Vertical() ? scroll->verticalScrollbar : scroll->horizontalScrollbar;

  // The group takes its own copies of spacing and padding. Sizes are worked out with the group's
  // spacing, through LayoutSpacing, so later writes to the spacing field alone do not change them.
  group->spacing = spacing;
  group->padding =
      MakeRef<RectOffset>(padding->left, padding->right, padding->top, padding->bottom);
  group->childAlignment = textAnchor;
  group->childForceExpandWidth = group->childForceExpandHeight = true;
  group->childControlWidth = group->childControlHeight = true;
  layoutGroup_ = group;
  scroll->horizontal = !Vertical();
  scroll->vertical = Vertical();

  // The padders are the container's first and last children. AddCellView counts on that when it
  // places cells between them.
  auto padder = [&](const char* name) {
    Ref<SceneObject> o = SceneObject::Create(name);
    o->AddComponent<UIRect>();
    o->GetTransform()->SetParent(rt, false);
    return o->AddComponent<LayoutElement>();
  };
  firstPadder_ = padder("First Padder");
  lastPadder_ = padder("Last Padder");
  Ref<SceneObject> pool = SceneObject::Create("Recycled Cells");
  recycledContainer_ = pool->AddComponent<UIRect>();
  pool->GetTransform()->SetParent(GetTransform(), false);
  // The pool is inactive, which hides recycled cells without switching each one off; moving a cell
  // back under the container shows it again.
  pool->SetActive(false);

  // Recorded so that the first update does not take the initial settings for a change and resize
  // once more.
  lastScrollRectSize_ = ScrollRectSize();
  lastLoop_ = loop;
  lastScrollbarVisibility_ = scrollbarVisibility;
}

void VarnelScroller::OnEnable() {
  if (ScrollRect* s = scrollRect_.TryGet())
    s->onValueChanged.AddListener(
        ScrollRectEvent::Listener::Bind<&VarnelScroller::OnScrollValueChanged>(this));
}

void VarnelScroller::OnDisable() {
  if (ScrollRect* s = scrollRect_.TryGet())
    s->onValueChanged.RemoveListener(
        ScrollRectEvent::Listener::Bind<&VarnelScroller::OnScrollValueChanged>(this));
  // A snap or a tween cut short leaves the scroll view as it found it.
  if (snapJumping_) RestoreInertia();
  snapJumping_ = false;
  if (tweenRunning_) {
    tweenRunning_ = false;
    // The completion of a tween cut short is dropped, not called.
    tweenDone_ = nullptr;
    isTweening_ = false;
  }
}

void VarnelScroller::OnDestroy() {
  cellViewVisibilityChanged = nullptr;
  cellViewWillRecycle = nullptr;
  scrollerScrolled = nullptr;
  scrollerSnapped = nullptr;
  scrollerScrollingChanged = nullptr;
  scrollerTweeningChanged = nullptr;
  scrollerEndScrolled = nullptr;
  snapJumpToCenterScrolled = nullptr;
  tweenDone_ = nullptr;
  delegate_ = nullptr;
  delegateObject_ = nullptr;
}

// ---- the data source and the size lists
// ----------------------------------------------------------

void VarnelScroller::SetDelegate(Object* source, IVarnelScrollerDelegate* d) {
  // The interface pointer cannot tell whether its object still exists, so the handle is kept
  // beside it and Delegate() returns null once the object is gone. The reload waits for the next
  // update.
  delegateObject_ = source;
  delegate_ = d;
  reloadData_ = true;
}

IVarnelScrollerDelegate* VarnelScroller::Delegate() const {
  return delegateObject_.TryGet() ? delegate_ : nullptr;
}

int VarnelScroller::NumberOfCells() {
  IVarnelScrollerDelegate* d = Delegate();
  return d ? std::max(d->GetNumberOfCells(this), 0) : 0;
}

float VarnelScroller::Lead() const {
  return static_cast<float>(Vertical() ? padding->top : padding->left);
}

float VarnelScroller::LayoutSpacing() const {
  auto* g = layoutGroup_.TryGet();
  return g ? g->spacing : spacing;
}

float VarnelScroller::Extent(const UIRect* r) const {
  if (!r) return 0;
  Rect box = r->GetRect();
  return Vertical() ? box.height : box.width;
}

float VarnelScroller::ScrollRectSize() const { return Extent(scrollRectTransform_.TryGet()); }

float VarnelScroller::ScrollSize() const { return Extent(container_.TryGet()) - ScrollRectSize(); }

float VarnelScroller::NormalizedScrollPosition() const {
  const float size = ScrollSize();
  return size > 0 ? scrollPosition_ / size : 0;
}

float VarnelScroller::CalculateSizes() {
  sizes_.Clear();
  float total = 0;
  IVarnelScrollerDelegate* d = Delegate();
  const float gap = LayoutSpacing();
  for (int i = 0; d && i < NumberOfCells(); ++i) {
    // A cell's gap is counted in front of it, the first cell having none: cells of 100 with a gap
    // of 10 give 100, 110, 110.
    float size = d->GetCellViewSize(this, i) + (i > 0 ? gap : 0);
    sizes_.Add(size);
    total += size;
    if (!Alive()) return total;
    // Fetched again for each cell, since a size callback may replace or destroy the data source.
    d = Delegate();
  }
  return total;
}

// Appends copies of the first count sizes. The first cell of a copy now follows another cell, so
// it gains the gap it lacked: 100, 110 repeated once gives 100, 110, 110, 110.
void VarnelScroller::Duplicate(int times, int count) {
  const float gap = LayoutSpacing();
  count = std::min(count, sizes_.Count());
  for (int k = 0; k < times; ++k)
    for (int i = 0; i < count; ++i) sizes_.Add(sizes_[i] + (i == 0 ? gap : 0));
}

void VarnelScroller::CalculateOffsets() {
  offsets_.Clear();
  float sum = 0;
  for (int i = 0; i < sizes_.Count(); ++i) {
    // Each offset is where its cell ends, before leading padding: sizes 100, 110, 110 give 100,
    // 210, 320.
    sum += sizes_[i];
    offsets_.Add(sum);
  }
}

float VarnelScroller::GetScrollPositionForCellViewIndex(int i, CellViewPositionEnum at) const {
  const int count = offsets_.Count();
  if (count == 0) return 0;
  if (i <= 0 && at == CellViewPositionEnum::Before) return 0;
  if (i < count) {
    // A cell starts one gap after the end of the cell before it. With offsets 100, 210, 320, a
    // spacing of 10 and no padding, cell 2 starts at 220.
    if (at == CellViewPositionEnum::Before) return offsets_[i - 1] + spacing + Lead();
    return offsets_[std::max(i, 0)] + Lead();
  }
  return offsets_[std::max(count - 2, 0)];
}

float VarnelScroller::GetScrollPositionForDataIndex(int d, CellViewPositionEnum at) {
  // In a loop the second copy of the list is meant, which leaves room to scroll on both sides.
  return GetScrollPositionForCellViewIndex(loop ? NumberOfCells() + d : d, at);
}

// Finds the first cell that ends at or after x. With offsets 100, 210, 320 and no padding, 100
// gives cell 0, 101 gives cell 1, since a gap belongs to the cell after it, and 999 gives the last
// cell. An empty list gives 0.
int VarnelScroller::GetCellViewIndexAtPosition(float x) const {
  int lo = 0, hi = offsets_.Count() - 1;
  const float lead = Lead();
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (offsets_[mid] + lead >= x)
      hi = mid;
    else
      lo = mid + 1;
  }
  return std::max(lo, 0);
}

int VarnelScroller::StartDataIndex() {
  const int n = NumberOfCells();
  // Cell indices run on through the repeated copies, so the remainder gives the data index: cell 9
  // of a 4-cell list is data index 1.
  return n > 0 ? activeStart_ % n : 0;
}

int VarnelScroller::EndDataIndex() {
  const int n = NumberOfCells();
  return n > 0 ? activeEnd_ % n : 0;
}

// The order matters: the sizes give the offsets, the offsets the container's length and the loop's
// bounds, and the visible cells need all of them. The position is set last, as its limit depends
// on the new offsets.
void VarnelScroller::Resize(bool keepPosition) {
  const float keep = scrollPosition_;
  const int n = NumberOfCells();
  if (!Alive()) return;
  float total = CalculateSizes();
  if (!Alive()) return;
  if (loop) {
    const float view = ScrollRectSize();
    // A list shorter than the view repeats until it is longer; an empty one has nothing to repeat.
    if (total > 0 && total < view) Duplicate(static_cast<int>(std::ceil(view / total)), n);
    // The set is then repeated twice more and the middle one is home. Three cells of 100 in a view
    // of 700 first grow by 3 copies to 12 cells; tripled that makes 36, with cells 12 to 23 in the
    // middle.
    const int c = sizes_.Count();
    loopFirstCellIndex_ = c;
    loopLastCellIndex_ = 2 * c - 1;
    Duplicate(2, c);
  }
  CalculateOffsets();
  if (UIRect* c = container_.TryGet()) {
    Vector2 size = c->SizeDelta();
    const float pad = static_cast<float>(Vertical() ? padding->Vertical() : padding->Horizontal());
    (Vertical() ? size.y : size.x) = offsets_.Last() + pad;
    c->SetSizeDelta(size);
  }
  if (loop) {
    const float view = ScrollRectSize();
    // With 4 cells of 100, no spacing or padding and a view of 300, the first position is 400,
    // where the middle set starts, and the last is 800 - 300 = 500, where its end meets the
    // view's. The triggers lie a view further out, at 100 and 800.
    loopFirstScrollPosition_ =
        GetScrollPositionForCellViewIndex(loopFirstCellIndex_, CellViewPositionEnum::Before) +
        spacing / 2;
    loopLastScrollPosition_ =
        GetScrollPositionForCellViewIndex(loopLastCellIndex_, CellViewPositionEnum::After) - view +
        spacing / 2;
    loopFirstJumpTrigger_ = loopFirstScrollPosition_ - view;
    loopLastJumpTrigger_ = loopLastScrollPosition_ + view;
  }
  ResetVisibleCells();
  if (!Alive()) return;
  SetScrollPosition(keepPosition ? keep : loop ? loopFirstScrollPosition_ : 0);
  ApplyScrollbarVisibility();
}

// ---- live cells
// ----------------------------------------------------------------------------------

void VarnelScroller::ResetVisibleCells() {
  // A cell's callbacks may reload or clear this scroller, which resets its cells again or
  // empties them: this pass then ends where it is.
  const uint32_t revision = ++cellsRevision_;
  auto stale = [&] { return !Alive() || cellsRevision_ != revision; };
  const int start = GetCellViewIndexAtPosition(scrollPosition_);
  const int end = GetCellViewIndexAtPosition(scrollPosition_ + ScrollRectSize());
  std::vector<int> kept;
  for (int i = 0; i < active_.Count();) {
    VarnelScrollerCellView* v = active_[i].TryGet();
    if (!v) {
      active_.RemoveAt(i);
      continue;
    }
    if (v->cellIndex < start || v->cellIndex > end) {
      RecycleCell(v);
      if (stale()) return;
      // No step forward here: recycling took the cell out of the list, so the next one is now at
      // i.
      continue;
    }
    kept.push_back(v->cellIndex);
    ++i;
  }
  if (offsets_.Count() > 0) {
    // Nothing overlaps the old range after a reload or a long jump, so the whole range is appended
    // in order.
    if (kept.empty()) {
      for (int i = start; i <= end; ++i) {
        AddCellView(i, ListPositionEnum::Last);
        if (stale()) return;
      }
    } else {
      const int first = kept.front(), last = kept.back();
      // Runs downwards because each cell is put at the front: filling 3 and 4 before a kept 5 adds
      // 4, then 3, and the list stays in ascending order. The loop after it extends the other end.
      for (int i = end; i >= start; --i) {
        if (i >= first) continue;
        AddCellView(i, ListPositionEnum::First);
        if (stale()) return;
      }
      for (int i = start; i <= end; ++i) {
        if (i <= last) continue;
        AddCellView(i, ListPositionEnum::Last);
        if (stale()) return;
      }
    }
  }
  activeStart_ = start;
  activeEnd_ = end;
  SetPadders();
  // Raised last, when the range and the padders already describe the new cells.
  if (ScrollerScrollingEndDelegate call = scrollerEndScrolled) call(this, start, end);
}

void VarnelScroller::AddCellView(int i, ListPositionEnum at) {
  const int n = NumberOfCells();
  IVarnelScrollerDelegate* d = Delegate();
  if (n == 0 || !d || i < 0 || i >= sizes_.Count()) return;
  // The data source gets both indices: the data index within the list and the cell index within
  // the repeated copies.
  VarnelScrollerCellView* view = d->GetCellView(this, i % n, i);
  if (!Alive()) return;
  // A missing cell is logged and its index left empty; the other cells are still placed.
  if (!KestoEngine::Alive(view)) {
    Log::Error("[VarnelScroller] no cell view for data index {}", i % n);
    return;
  }
  view->cellIndex = i;
  view->dataIndex = i % n;
  view->active = true;
  UIRect* c = container_.TryGet();
  Transform* t = view->GetTransform();
  if (c) t->SetParent(c, false);
  t->SetLocalScale(Vector3(1));
  auto* element = view->GetComponent<LayoutElement>();
  if (!element) element = view->GetSceneObject()->AddComponent<LayoutElement>();
  // sizes_ includes the leading gap of each cell but the first, and the layout group adds that gap
  // itself, so it is taken off here.
  const float size = sizes_[i] - (i > 0 ? LayoutSpacing() : 0);
  (Vertical() ? element->minHeight : element->minWidth) = size;
  element->SetDirty();
  if (at == ListPositionEnum::First) {
    active_.AddStart(view);
    // Place 0 belongs to the first padder.
    t->SetSiblingIndex(1);
  } else {
    active_.Add(view);
    // The view has just been added behind the last padder. With 5 children it sits at 4 and the
    // padder at 3; moving it to 3 pushes the padder back to the end.
    if (c) t->SetSiblingIndex(c->ChildCount() - 2);
  }
  if (CellViewVisibilityChangedDelegate call = cellViewVisibilityChanged) call(view);
}

void VarnelScroller::RecycleCell(VarnelScrollerCellView* view) {
  if (CellViewWillRecycleDelegate call = cellViewWillRecycle) call(view);
  if (!Alive()) return;
  // Done even if the callback destroyed the view, so that no dead entry stays in the live list.
  // Just a surviving view goes on into the pool.
  for (int i = 0; i < active_.Count(); ++i)
    if (active_[i] == Handle<VarnelScrollerCellView>(view)) {
      active_.RemoveAt(i);
      break;
    }
  if (!KestoEngine::Alive(view)) return;
  recycled_.Add(view);
  if (UIRect* pool = recycledContainer_.TryGet()) view->GetTransform()->SetParent(pool, false);
  view->cellIndex = view->dataIndex = 0;
  view->active = false;
  if (CellViewVisibilityChangedDelegate call = cellViewVisibilityChanged) call(view);
}

void VarnelScroller::RecycleAllCells() {
  // Makes a ResetVisibleCells that is still running further up the call stack stop where it is.
  ++cellsRevision_;
  while (active_.Count() > 0) {
    VarnelScrollerCellView* v = active_[0].TryGet();
    if (!v) {
      active_.RemoveAt(0);
      continue;
    }
    RecycleCell(v);
    if (!Alive()) return;
  }
  activeStart_ = activeEnd_ = 0;
}

void VarnelScroller::SetPadders() {
  if (NumberOfCells() == 0 || offsets_.Count() == 0) return;
  const int count = offsets_.Count();
  const int start = std::clamp(activeStart_, 0, count - 1);
  const int end = std::clamp(activeEnd_, 0, count - 1);
  // The end of the cell before the range. For sizes 100, 110, 110 and start 2 it is 320 - 110 =
  // 210, and the group's own gap of 10 then puts cell 2 at 220.
  const float first = offsets_[start] - sizes_[start];
  const float last = offsets_.Last() - offsets_[end];
  auto set = [&](LayoutElement* e, float v) {
    if (!e) return;
    (Vertical() ? e->minHeight : e->minWidth) = v;
    e->SetDirty();
    // A padder of no size is switched off, or the layout group would still put a gap beside it.
    e->GetSceneObject()->SetActive(v > 0);
  };
  set(firstPadder_.TryGet(), first);
  set(lastPadder_.TryGet(), last);
}

// Hands out a pooled cell whose identifier matches the template's, or else a new copy. A pooled
// cell is returned still parented to the inactive pool and holding its old contents; the data
// source refills it and AddCellView moves it under the container.
VarnelScrollerCellView* VarnelScroller::GetCellView(VarnelScrollerCellView* prefab) {
  if (!KestoEngine::Alive(prefab))
    throw NullReferenceException("[VarnelScroller] no cell template");
  for (int i = 0; i < recycled_.Count(); ++i) {
    VarnelScrollerCellView* v = recycled_[i].TryGet();
    if (v && v->cellIdentifier == prefab->cellIdentifier) {
      recycled_.RemoveAt(i);
      return v;
    }
  }
  Ref<SceneObject> copy = Instantiate(prefab->GetSceneObject(), container_.TryGet());
  ++cellsCreated_;
  if (copy->GetComponent<Canvas>()) {
    Log::Warning("cellPrefab has Canvas is not allow");
    if (!copy->GetComponent<GraphicRaycaster>()) copy->AddComponent<GraphicRaycaster>();
  }
  auto* view = copy->GetComponent<VarnelScrollerCellView>();
  if (!view) throw InvalidOperationException("[VarnelScroller] the cell template has no cell view");
  copy->GetTransform()->SetLocalPosition(Vector3(0));
  copy->GetTransform()->SetLocalRotation(Rotation());
  return view;
}

void VarnelScroller::ClearActive() {
  // As in RecycleAllCells, a fill in progress must stop. The cells are destroyed here and do not
  // go to the pool, so they cannot be reused.
  ++cellsRevision_;
  for (int i = 0; i < active_.Count(); ++i)
    if (VarnelScrollerCellView* v = active_[i].TryGet()) DestroyImmediate(v->GetSceneObject());
  active_.Clear();
}

void VarnelScroller::ClearRecycled() {
  for (int i = 0; i < recycled_.Count(); ++i)
    if (VarnelScrollerCellView* v = recycled_[i].TryGet()) DestroyImmediate(v->GetSceneObject());
  recycled_.Clear();
}

void VarnelScroller::ClearAll() {
  ClearActive();
  ClearRecycled();
}

// ---- position
// ------------------------------------------------------------------------------------

void VarnelScroller::SetScrollPosition(float v) {
  const int count = offsets_.Count();
  // Limited to the range from 0 to the start of the last cell; an empty list allows just 0.
  v = v < 0
          ? 0
          : std::min(v, GetScrollPositionForCellViewIndex(count - 1, CellViewPositionEnum::Before));
  if (v == scrollPosition_) return;
  scrollPosition_ = v;
  if (ScrollRect* s = scrollRect_.TryGet()) {
    const float size = ScrollSize();
    // Nothing to scroll: the list's start.
    const float n = size > 0 ? v / size : 0;
    // The scroll view's vertical position is 1 at the top: 225 into a scrollable 900 is 0.25,
    // passed as 0.75.
    if (Vertical())
      s->SetVerticalNormalizedPosition(1 - n);
    else
      s->SetHorizontalNormalizedPosition(n);
  }
  refreshActive_ = true;
}

void VarnelScroller::SetLoop(bool on) {
  if (on == loop) return;
  // Saved before Resize moves the list to its home position. Switching on adds the start of the
  // middle set, so the same cells stay in view; switching off takes it away again, using the
  // bounds left from the looping layout.
  const float p = scrollPosition_;
  loop = on;
  Resize(false);
  if (!Alive()) return;
  SetScrollPosition(on ? p + loopFirstScrollPosition_ : p - loopFirstScrollPosition_);
  ApplyScrollbarVisibility();
}

void VarnelScroller::SetScrollbarVisibility(ScrollbarVisibilityEnum v) {
  scrollbarVisibility = v;
  ApplyScrollbarVisibility();
}

void VarnelScroller::ApplyScrollbarVisibility() {
  lastScrollbarVisibility_ = scrollbarVisibility;
  Scrollbar* bar = scrollbar_.TryGet();
  if (!bar || offsets_.Count() == 0) return;
  // A loop has no end to show, and a list shorter than the view needs no bar, so both show it just
  // when it is set to Always. Otherwise Never alone hides it. Padding does not count in this
  // comparison.
  if (offsets_.Last() < ScrollRectSize() || loop)
    bar->GetSceneObject()->SetActive(scrollbarVisibility == ScrollbarVisibilityEnum::Always);
  else
    bar->GetSceneObject()->SetActive(scrollbarVisibility != ScrollbarVisibilityEnum::Never);
}

Vector2 VarnelScroller::Velocity() const {
  ScrollRect* s = scrollRect_.TryGet();
  return s ? s->velocity : Vector2(0);
}

void VarnelScroller::SetVelocity(Vector2 v) {
  if (ScrollRect* s = scrollRect_.TryGet()) s->velocity = v;
}

float VarnelScroller::LinearVelocity() const {
  Vector2 v = Velocity();
  return Vertical() ? v.y : v.x;
}

void VarnelScroller::SetLinearVelocity(float v) {
  SetVelocity(Vertical() ? Vector2(0, v) : Vector2(v, 0));
}

// ---- reloads and refreshes
// -----------------------------------------------------------------------

void VarnelScroller::ReloadData(float f) {
  // Cleared first, so that a data source set again by a callback during this reload leaves a new
  // request for the next update.
  reloadData_ = false;
  RecycleAllCells();
  if (!Alive()) return;
  if (Delegate()) Resize(false);
  if (!Alive()) return;
  ScrollRect* s = scrollRect_.TryGet();
  if (!s || !scrollRectTransform_ || !container_) {
    scrollPosition_ = 0;
    return;
  }
  // Written directly and not through SetScrollPosition, so f is a fraction of the whole scroll
  // range, 1 being its end, and is not limited to the last cell's start.
  scrollPosition_ = ScrollSize() * f;
  if (Vertical())
    s->SetVerticalNormalizedPosition(1 - f);
  else
    s->SetHorizontalNormalizedPosition(f);
}

// Works from a copied list of handles, since a refresh may recycle or destroy cells and so change
// the live list during the loop.
void VarnelScroller::RefreshActiveCellViews() {
  std::vector<Handle<VarnelScrollerCellView>> live;
  for (int i = 0; i < active_.Count(); ++i) live.push_back(active_[i]);
  for (auto& h : live) {
    if (VarnelScrollerCellView* v = h.TryGet()) v->RefreshCellView();
    if (!Alive()) return;
  }
}

void VarnelScroller::RefreshActiveCellViewAtIndex(int d) {
  for (int i = 0; i < active_.Count(); ++i)
    if (VarnelScrollerCellView* v = active_[i].TryGet(); v && v->dataIndex == d) {
      v->RefreshCellView();
      // Stops here because the refresh may have changed the list being walked.
      return;
    }
}

// Refills the visible cells and keeps the position unless f is given; -1 means keep. A reload that
// was still waiting is absorbed here, and as its data is new the list then starts from 0.
void VarnelScroller::RefreshAndReloadActiveCellViews(bool, float f) {
  const bool pending = reloadData_;
  reloadData_ = false;
  RecycleAllCells();
  if (!Alive()) return;
  Resize(true);
  if (!Alive()) return;
  if (pending) SetScrollPosition(0);
  if (f != -1) {
    scrollPosition_ = ScrollSize() * f;
    if (ScrollRect* s = scrollRect_.TryGet()) {
      if (Vertical())
        s->SetVerticalNormalizedPosition(1 - f);
      else
        s->SetHorizontalNormalizedPosition(f);
    }
  }
}

void VarnelScroller::RefreshActive() {
  refreshActive_ = false;
  if (loop && offsets_.Count() > 0) {
    const Vector2 v = Velocity();
    if (scrollPosition_ < loopFirstJumpTrigger_) {
      // With the triggers 100 and 800, the positions 400 and 500 and no spacing, scrolling back to
      // 90 lands on 500 - 10 = 490, one set of 400 further on and showing the same cells. Forward,
      // 810 becomes 410.
      SetScrollPosition(loopLastScrollPosition_ - (loopFirstJumpTrigger_ - scrollPosition_));
      // Put back after the move, so that a fling carries on through the jump at the speed it had.
      SetVelocity(v);
    } else if (scrollPosition_ > loopLastJumpTrigger_) {
      SetScrollPosition(loopFirstScrollPosition_ + (scrollPosition_ - loopLastJumpTrigger_));
      SetVelocity(v);
    }
  }
  // Cleared a second time because the jump above sets it, and the new range is worked out right
  // here.
  refreshActive_ = false;
  const int start = GetCellViewIndexAtPosition(scrollPosition_);
  const int end = GetCellViewIndexAtPosition(scrollPosition_ + ScrollRectSize());
  if (start != activeStart_ || end != activeEnd_) ResetVisibleCells();
}

void VarnelScroller::OnScrollValueChanged(Vector2 val) {
  // Read back from the scroll view, the same conversion as in SetScrollPosition turned round: with
  // 900 to scroll, a vertical 0.75 is position 225.
  scrollPosition_ = (Vertical() ? 1 - val.y : val.x) * ScrollSize();
  refreshActive_ = true;
  isValueChanging = true;
  if (ScrollerScrolledDelegate call = scrollerScrolled) call(this, val, scrollPosition_);
  if (!Alive()) return;
  const float v = std::fabs(LinearVelocity());
  // Catches a fling that has slowed to the threshold but still moves. A list that has stopped is
  // left to OnLateUpdate, and a running snap's own movement must not start another.
  if (snapping && !snapJumping_ && v > 0 && v <= snapVelocityThreshold) {
    Snap();
    if (!Alive()) return;
  }
  RefreshActive();
}

// ---- the frame
// -----------------------------------------------------------------------------------

void VarnelScroller::OnUpdate() {
  // Runs before everything else, so that the tween and the loop checks below work with the new
  // sizes.
  if (reloadData_) ReloadData(0);
  if (!Alive()) return;
  // The number of repeats and the jump triggers depend on the viewport's size, so a loop is laid
  // out again when that changes. A plain list needs this just when loop itself is switched.
  if ((loop && lastScrollRectSize_ != ScrollRectSize()) || loop != lastLoop_) {
    Resize(true);
    if (!Alive()) return;
    lastScrollRectSize_ = ScrollRectSize();
    lastLoop_ = loop;
  }
  if (lastScrollbarVisibility_ != scrollbarVisibility) ApplyScrollbarVisibility();
  if (tweenRunning_) {
    StepTween();
    if (!Alive()) return;
  }
  const float v = LinearVelocity();
  if (v != 0 && !isScrolling_) {
    // Remembered for the moment the list stops, when OnLateUpdate may snap.
    if (snapping) isNeedCallSnap = true;
    isScrolling_ = true;
    if (ScrollerScrollingChangedDelegate call = scrollerScrollingChanged) call(this, true);
  } else if (v == 0 && isScrolling_) {
    isScrolling_ = false;
    if (ScrollerScrollingChangedDelegate call = scrollerScrollingChanged) call(this, false);
  }
}

void VarnelScroller::OnLateUpdate() {
  if (refreshActive_) RefreshActive();
  if (!Alive()) return;
  const float v = std::fabs(LinearVelocity());
  // Snaps a list at rest: it must have stopped, with no value change this frame, and stay so until
  // calcSnapTime reaches its limit. A new movement starts the wait again.
  if (snapping && isNeedCallSnap && !snapJumping_ && !isScrolling_ && !isValueChanging &&
      v <= snapVelocityThreshold) {
    calcSnapTime += Time::DeltaTime();
    if (calcSnapTime >= limitCallSanpTime) {
      isNeedCallSnap = false;
      Snap();
      if (!Alive()) return;
    }
  }
  if (isValueChanging) calcSnapTime = 0;
  // Cleared at the end of the frame, so it tells whether the scroll view moved since the last late
  // update.
  isValueChanging = false;
}

// ---- jumps, tweens and snapping
// ------------------------------------------------------------------

void VarnelScroller::JumpToDataIndex(int d, float scrollerOffset, float cellOffset, bool useSpacing,
                                     TweenType type, float time, JumpComplete done,
                                     bool isLimitPos) {
  const int n = NumberOfCells();
  // All cells are already in view, so there is nothing to scroll to; the completion still runs,
  // because callers such as Snap wait for it.
  if (n > 0 && activeStart_ % n == 0 && activeEnd_ % n == n - 1) {
    if (done) done();
    return;
  }
  JumpTo(d, scrollerOffset, cellOffset, useSpacing, type, time, std::move(done), isLimitPos);
}

void VarnelScroller::JumpToDataIndexForce(int d, float scrollerOffset, float cellOffset,
                                          bool useSpacing, TweenType type, float time,
                                          JumpComplete done) {
  JumpTo(d, scrollerOffset, cellOffset, useSpacing, type, time, std::move(done), false);
}

void VarnelScroller::JumpTo(int d, float scrollerOffset, float cellOffset, bool useSpacing,
                            TweenType type, float time, JumpComplete done, bool isLimitPos) {
  const int n = NumberOfCells();
  if (!Alive()) return;
  // An empty scroller jumps to its start whatever the index; a list with cells takes only theirs.
  if (d < 0 || (n > 0 && d >= n))
    throw ArgumentOutOfRangeException("dataIndex " + std::to_string(d) + " is not a cell of " +
                                      std::to_string(n));
  float c = 0;
  if (cellOffset != 0) {
    IVarnelScrollerDelegate* del = Delegate();
    c = del ? del->GetCellViewSize(this, d) : 0;
    if (!Alive()) return;
    if (useSpacing) {
      c += spacing;
      if (d > 0 && d < n - 1) c += spacing;
    }
    c *= cellOffset;
  }
  // The part of the cell that cellOffset picks is to lie at the part of the view that
  // scrollerOffset picks. For cell 5 of 20 cells of 100, both offsets 0.5 and a view of 300, this
  // is 50 - 150 = -100; the target is 400 and the view's middle, 550, is the cell's.
  const float o = c - ScrollRectSize() * scrollerOffset;
  float target;
  if (loop) {
    // The same data cell in three successive copies; the one nearest the present position wins, so
    // the jump takes the shorter way round. On a tie the later copy is taken.
    const float a = GetScrollPositionForCellViewIndex(d, CellViewPositionEnum::Before) + o;
    const float b = GetScrollPositionForCellViewIndex(n + d, CellViewPositionEnum::Before) + o;
    const float e = GetScrollPositionForCellViewIndex(2 * n + d, CellViewPositionEnum::Before) + o;
    const float da = std::fabs(scrollPosition_ - a), db = std::fabs(scrollPosition_ - b),
                de = std::fabs(scrollPosition_ - e);
    if (da < db)
      target = da < de ? a : e;
    else
      target = db < de ? b : e;
  } else {
    target = GetScrollPositionForDataIndex(d, CellViewPositionEnum::Before) + o;
  }
  const float limit =
      GetScrollPositionForCellViewIndex(offsets_.Count() - 1, CellViewPositionEnum::Before);
  target = std::clamp(target, 0.0f, std::max(limit, 0.0f));
  // An inner cell was counted with a gap on both sides. For a cell of 100, a spacing of 10 and a
  // cellOffset of 0.5 that gave 60; taking off the leading gap leaves 50, the cell's middle.
  if (useSpacing) {
    const float t = target - spacing;
    target = t < 0 ? 0 : std::min(t, limit);
  }
  // Without this limit a target may lie as far as the last cell's start, which is beyond the point
  // where the content's end meets the view's.
  if (isLimitPos && target > ScrollSize()) target = ScrollSize();
  StartTween(type, time, scrollPosition_, target, std::move(done));
}

void VarnelScroller::StartTween(TweenType type, float time, float start, float end,
                                JumpComplete done) {
  // A time of 0 is handled here as well, which keeps StepTween from dividing by zero.
  if (type == TweenType::immediate || time == 0) {
    SetScrollPosition(end);
    if (done) done();
    if (!Alive()) return;
    isTweening_ = false;
    if (ScrollerTweeningChangedDelegate call = scrollerTweeningChanged) call(this, false);
    return;
  }
  SetVelocity(Vector2(0));
  isTweening_ = true;
  if (ScrollerTweeningChangedDelegate call = scrollerTweeningChanged) call(this, true);
  if (!Alive()) return;
  tweenRunning_ = true;
  tweenType_ = type;
  tweenTime_ = time;
  tweenStart_ = start;
  tweenEnd_ = end;
  // Counts the elapsed time upwards, despite its name. The step made below at 0 evaluates the
  // curve at its start, before any time has passed.
  tweenTimeLeft_ = 0;
  tweenDone_ = std::move(done);
  StepTween();
}

void VarnelScroller::StepTween() {
  // Tested before the curve, so the fraction stays below 1. A tween of 0.5 s at 0.25 s a frame is
  // placed at 0 and 0.25, and the next step ends it on its exact target.
  if (tweenTimeLeft_ >= tweenTime_) {
    EndTween();
    return;
  }
  float x = ScrollerEase(tweenType_, tweenStart_, tweenEnd_, tweenTimeLeft_ / tweenTime_);
  // Wraps a tweened position beyond a trigger in the direction of travel, as RefreshActive does
  // for scrolling by hand.
  if (loop) {
    if (tweenEnd_ > tweenStart_ && x > loopLastJumpTrigger_)
      x = x - loopLastJumpTrigger_ + loopFirstScrollPosition_;
    else if (tweenEnd_ < tweenStart_ && x < loopFirstJumpTrigger_)
      x = loopLastScrollPosition_ - (loopFirstJumpTrigger_ - x);
  }
  SetScrollPosition(x);
  // Unscaled time, so jumps and snaps go on when the game's time is slowed or stopped.
  tweenTimeLeft_ += Time::UnscaledDeltaTime();
}

void VarnelScroller::EndTween() {
  tweenRunning_ = false;
  SetScrollPosition(tweenEnd_);
  // Moved out of the field before the call, so that a jump begun inside the callback can store its
  // own completion.
  JumpComplete done = std::move(tweenDone_);
  tweenDone_ = nullptr;
  if (done) done();
  if (!Alive()) return;
  isTweening_ = false;
  if (ScrollerTweeningChangedDelegate call = scrollerTweeningChanged) call(this, false);
}

void VarnelScroller::RestoreInertia() {
  if (ScrollRect* s = scrollRect_.TryGet()) s->inertia = snapInertia_;
}

void VarnelScroller::Snap() {
  const int n = NumberOfCells();
  if (n == 0 || !Alive()) return;
  ScrollRect* s = scrollRect_.TryGet();
  // The inertia is saved once: a snap during a snap keeps the first one's.
  if (!snapJumping_ && s) snapInertia_ = s->inertia;
  // Set before the velocity and the position change, so that the value changes this snap causes do
  // not start another one.
  snapJumping_ = true;
  SetLinearVelocity(0);
  isNeedCallSnap = false;
  calcSnapTime = 0;
  // Inertia would otherwise go on moving the content against the tween; SnapComplete or OnDisable
  // gives it back.
  if (s) s->inertia = false;
  // The watched point in content coordinates, with the offset held within 0 to 1: at position 400
  // with a view of 300, an offset of 0.5 watches 550.
  const float w = scrollPosition_ +
                  ScrollRectSize() * (snapWatchOffset < 0 ? 0 : std::min(snapWatchOffset, 1.0f));
  if (!snapJumpToCenter) {
    snapCellViewIndex_ = GetCellViewIndexAtPosition(w);
    snapDataIndex_ = snapCellViewIndex_ % n;
  } else {
    UIRect* c = container_.TryGet();
    // Taken into the container's space, the one in which the cells' local positions are given, so
    // that the two can be compared.
    const Vector3 centre =
        c ? c->GetTransform()->InverseTransformPoint(GetTransform()->Position()) : Vector3(0);
    const int axis = Vertical() ? 1 : 0;
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < active_.Count(); ++i) {
      VarnelScrollerCellView* v = active_[i].TryGet();
      if (!v) continue;
      const float distance = std::fabs(v->GetTransform()->LocalPosition()[axis] - centre[axis]);
      if (best < 0 || bestDistance == 0 || bestDistance > distance) {
        best = i;
        bestDistance = distance;
      }
    }
    // The nearest cell's place in the live list, counted from one before the range's start.
    snapDataIndex_ = (std::max(best, 0) + activeStart_ - 1) % n;
    snapCellViewIndex_ = snapDataIndex_;
    if (ScrollerSnapJumpToCenterDelegate call = snapJumpToCenterScrolled)
      call(this, snapDataIndex_ + 1);
    if (!Alive()) return;
  }
  // Inertia and the snapping flag come back through SnapComplete, which runs at the tween's end,
  // or at once if all cells are already in view.
  JumpToDataIndex(snapDataIndex_, snapJumpToOffset, snapCellCenterOffset, snapUseCellSpacing,
                  snapTweenType, snapTweenTime,
                  JumpComplete::Bind<&VarnelScroller::SnapComplete>(this), false);
}

void VarnelScroller::SnapComplete() {
  // The state is restored before the callback, so script may start a new snap or jump from there.
  snapJumping_ = false;
  RestoreInertia();
  // Stays null if no live cell shows the snapped data index, so listeners of scrollerSnapped have
  // to allow for that.
  VarnelScrollerCellView* cell = nullptr;
  for (int i = 0; i < active_.Count() && !cell; ++i)
    if (VarnelScrollerCellView* v = active_[i].TryGet(); v && v->dataIndex == snapDataIndex_)
      cell = v;
  if (ScrollerSnappedDelegate call = scrollerSnapped)
    call(this, snapCellViewIndex_, snapDataIndex_, cell);
}

}  // namespace Corvath
