/*
 * Scrolls without end by turning a fixed ring of item objects and giving them new indices, so the
 * content never grows. OnCreate prepares the scroll view, content, root and layout group, then
 * InitContent sizes and fills the ring. OnUpdate compares the ring length hidden before and after
 * the viewport, turns the ring to even them out and passes the moved items to flushAction. Ring
 * turns shift only the root, while speed, snapping and Move read only the content, so a turn does
 * not disturb them. Ending a drag or the last running Move sets needSnap_, and OnUpdate calls Snap
 * once the motion is slow enough.
 */
#include "ui/lists/LoopScrollView.h"

#include <algorithm>
#include <cmath>

#include "kesto/base/Log.h"
#include "kesto/base/Time.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/scene/Instantiate.h"
#include "kesto/scene/Transform.h"
#include "ui/UIExtensions.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(LoopScrollView)

void LoopScrollView::Describe(Fields<LoopScrollView>& fields) {
  fields.Add("isVertical", &LoopScrollView::isVertical, "scrolls vertically; false: horizontally")
      .Add("isPage", &LoopScrollView::isPage, "snaps to whole items")
      .Add("snapTweenTime", &LoopScrollView::snapTweenTime, "seconds of the snap tween")
      .Add("startSnapSpeed", &LoopScrollView::startSnapSpeed,
           "units a second below which a due snap starts")
      .Add("childItemPrefab", &LoopScrollView::childItemPrefab, "the item template")
      .Add("loopRoot", &LoopScrollView::loopRoot,
           "the object the items are laid out under; unset: made under the content");
}

// Without a scroll view this returns before anything is built; scrollRect_ stays empty, and
// OnUpdate, Snap and Move then return at once.
void LoopScrollView::OnCreate() {
  ScrollRect* s = GetComponent<ScrollRect>();
  if (!s) {
    Log::Error("[LoopScrollView] no scroll view on {}", GetSceneObject()->GetName());
    return;
  }
  scrollRect_ = s;
  // The content travels past its own edges for as long as the ring turns, so the scroll view must
  // not hold it within bounds.
  s->movementType = ScrollRect::MovementType::Unrestricted;
  s->vertical = isVertical;
  s->horizontal = !isVertical;
  UIRect* content = s->content.TryGet();
  if (!content) {
    Ref<SceneObject> o = SceneObject::Create("content");
    content = o->AddComponent<UIRect>();
    content->SetAnchorMin(Vector2(0, 1));
    content->SetAnchorMax(Vector2(0, 1));
    UIRect* parent = s->viewport.TryGet() ? s->viewport.TryGet() : s->GetUIRect();
    o->GetTransform()->SetParent(parent, false);
    s->content = content;
  }
  // With the pivot in the top left corner, the length set in InitContent extends the content right
  // or down and leaves its start in place.
  content->SetPivot(Vector2(0, 1));
  if (!loopRoot) {
    Ref<SceneObject> o = SceneObject::Create("loopRoot(auto)");
    o->AddComponent<UIRect>();
    o->GetTransform()->SetParent(content, false);
    loopRoot = o.get();
  }
  loopRootRect_ = loopRoot->GetComponent<UIRect>();
  HorizontalOrVerticalLayoutGroup* group = isVertical
                                               ? static_cast<HorizontalOrVerticalLayoutGroup*>(
                                                     loopRoot->GetComponent<VerticalLayoutGroup>())
                                               : loopRoot->GetComponent<HorizontalLayoutGroup>();
  if (!group) {
    if (isVertical)
      group = loopRoot->AddComponent<VerticalLayoutGroup>();
    else
      group = loopRoot->AddComponent<HorizontalLayoutGroup>();
  }
  // The group only positions the items and leaves their sizes alone, so the childSize measured on
  // the template holds for the copies.
  group->childForceExpandWidth = group->childForceExpandHeight = false;
  group->childControlWidth = group->childControlHeight = false;
  contentGroup_ = group;
  // Comes last because it needs the root's rectangle and the group's spacing and padding.
  InitContent();
}

// Builds the ring but does not call flushAction; the starting items get their data from
// FlushAllChild or when they are first moved.
void LoopScrollView::InitContent() {
  ScrollRect* s = scrollRect_.TryGet();
  SceneObject* prefab = childItemPrefab.TryGet();
  UIRect* root = loopRootRect_.TryGet();
  if (!s || !prefab || !root) return;
  const int axis = isVertical ? 1 : 0;
  auto* prefabRect = prefab->GetComponent<UIRect>();
  childSize = prefabRect ? prefabRect->GetRect().Size()[axis] : 0;
  UIRect* view = s->viewport.TryGet() ? s->viewport.TryGet() : s->GetUIRect();
  viewSize = view ? view->GetRect().Size()[axis] : 0;
  // Items without extent cannot cover anything: the ring stays empty. A template's sizes are
  // outside data: a tiny item in a large view makes a ring of at most kMaxShownItems.
  constexpr double kMaxShownItems = 1024;
  showChildCount =
      childSize > 0 && viewSize > 0
          ? static_cast<int>(std::min(std::ceil(double(viewSize) / childSize), kMaxShownItems))
          : 0;
  // The four spare items leave room to scroll before the ring has to turn. A view of 400 and items
  // of 100 give 4 shown and 8 in the ring; without spacing or padding the length is 800 and
  // moveDistance 400, two items hidden on each side when centred.
  childCount = childSize > 0 ? showChildCount + 4 : 0;
  for (int i = 0; i < childCount; ++i) {
    Ref<SceneObject> item = Instantiate(prefab);
    if (!item->GetComponent<LayoutElement>()) item->AddComponent<LayoutElement>();
    // The suffix is the item's first place in the ring, not its data index, which changes as the
    // ring turns.
    item->SetName(item->GetName() + std::to_string(i));
    item->GetTransform()->SetParent(root, false);
    goLinkedList.push_back(item.get());
  }
  HorizontalOrVerticalLayoutGroup* g = contentGroup_.TryGet();
  const float gap = g ? g->spacing : 0;
  const float pad =
      g ? static_cast<float>(isVertical ? g->padding->Vertical() : g->padding->Horizontal()) : 0;
  const float length = childSize * static_cast<float>(childCount) +
                       gap * static_cast<float>(std::max(childCount - 1, 0)) + pad;
  moveDistance = length - viewSize;
  for (UIRect* r : {root, s->content.TryGet()}) {
    if (!r) continue;
    Vector2 size = r->SizeDelta();
    size[axis] = length;
    r->SetSizeDelta(size);
  }
}

float LoopScrollView::GetSingleChildNormalizePos() const {
  // With childSize 100 and moveDistance 400 one item is 0.25. The 0 for an unscrollable ring makes
  // Snap return and Move aim at the current position.
  return moveDistance > 0 ? childSize / moveDistance : 0;
}

// Leaves out the root's shift on purpose: a ring turn would otherwise look like a jump of whole
// items and spoil the speed measured in OnUpdate.
float LoopScrollView::ContentPosition() const {
  ScrollRect* s = scrollRect_.TryGet();
  UIRect* c = s ? s->content.TryGet() : nullptr;
  if (!c) return 0;
  return isVertical ? c->AnchoredPosition().y : c->AnchoredPosition().x;
}

float LoopScrollView::Normalized() const {
  ScrollRect* s = scrollRect_.TryGet();
  if (!s) return 0;
  return isVertical ? s->VerticalNormalizedPosition() : s->HorizontalNormalizedPosition();
}

void LoopScrollView::OnUpdate() {
  ScrollRect* s = scrollRect_.TryGet();
  UIRect* root = loopRootRect_.TryGet();
  UIRect* content = s ? s->content.TryGet() : nullptr;
  // The childSize test also protects the divisions below.
  if (!s || !root || !content || childSize <= 0) return;
  // The length hidden before the viewport; r is what remains hidden after it. Scrolling on raises
  // y but lowers x, hence the minus for the horizontal case.
  const float a = isVertical ? content->AnchoredPosition().y + root->AnchoredPosition().y
                             : -(content->AnchoredPosition().x + root->AnchoredPosition().x);
  const float r = moveDistance - a;
  if (a - r > 2 * childSize) {
    // One turn takes childSize from a and adds it to r, closing the difference by two items. With
    // childSize 100 and moveDistance 400, a = 350 gives r = 50 and n = floor(1.5) = 1, leaving 250
    // and 150.
    const int n = static_cast<int>(std::floor((a - r) / childSize * 0.5f));
    // flushAction runs inside each turn and may destroy this component, so that is checked before
    // every step and again after the loop.
    for (int i = 0; i < n && !IsDestroyed(); ++i) FrontToBack();
  }
  if (IsDestroyed()) return;
  if (r - a > 2 * childSize) {
    // The mirror case, which also centres a new ring: a = 0 and r = 400 give n = 2, so the last
    // two items move to the front as indices -1 and -2, and both sides become 200.
    const int n = static_cast<int>(std::floor((r - a) / childSize * 0.5f));
    for (int i = 0; i < n && !IsDestroyed(); ++i) BackToFront();
  }
  if (IsDestroyed()) return;
  const double now = Time::UnscaledTime();
  if (moved_) {
    // The group places the reordered items before the frame is drawn.
    moved_ = false;
    if (auto* g = contentGroup_.TryGet()) g->SetDirty();
  }
  // Speed is sampled at intervals of at least 0.05 seconds rather than every frame. A move of 15
  // units between samples gives 300 units a second, below the default startSnapSpeed of 400.
  if (now - lastCalSpeedTime_ >= 0.05) {
    const float pos = ContentPosition();
    speed_ = (lastPos_ - pos) / 0.05f;
    lastPos_ = pos;
    lastCalSpeedTime_ = now;
  }
  // drapping_ is tested as well because a Move that finishes during a drag sets needSnap_ again.
  // The flag is cleared first so that one request starts one snap.
  if (std::fabs(speed_) < startSnapSpeed && needSnap_ && !drapping_) {
    needSnap_ = false;
    Snap();
  }
}

void LoopScrollView::Flush(SceneObject* item, int index) {
  // Calls a copy, so the callback can replace or clear flushAction, as OnDestroy does, without
  // destroying the callable that is running.
  if (FlushAction call = flushAction) call(item, index);
}

// Moves the first item to the end of both the ring and the sibling order, which the layout group
// follows, and shifts the root one item forward so the others stay in place on screen. Flush must
// stay last, since the callback may destroy this component.
void LoopScrollView::FrontToBack() {
  if (goLinkedList.empty()) return;
  Handle<SceneObject> item = goLinkedList.front();
  goLinkedList.pop_front();
  goLinkedList.push_back(item);
  if (SceneObject* o = item.TryGet()) o->GetTransform()->SetAsLastSibling();
  if (UIRect* root = loopRootRect_.TryGet()) {
    Vector2 p = root->AnchoredPosition();
    if (isVertical)
      p.y -= childSize;
    else
      p.x += childSize;
    root->SetAnchoredPosition(p);
  }
  firstGoIndex += 1;
  moved_ = true;
  // The index just past the old end: with 8 items and firstGoIndex going from 0 to 1, the moved
  // item shows 8.
  Flush(item.TryGet(), childCount + firstGoIndex - 1);
}

void LoopScrollView::BackToFront() {
  if (goLinkedList.empty()) return;
  Handle<SceneObject> item = goLinkedList.back();
  goLinkedList.pop_back();
  goLinkedList.push_front(item);
  if (SceneObject* o = item.TryGet()) o->GetTransform()->SetAsFirstSibling();
  if (UIRect* root = loopRootRect_.TryGet()) {
    Vector2 p = root->AnchoredPosition();
    if (isVertical)
      p.y += childSize;
    else
      p.x -= childSize;
    root->SetAnchoredPosition(p);
  }
  firstGoIndex -= 1;
  moved_ = true;
  Flush(item.TryGet(), firstGoIndex);
}

void LoopScrollView::FlushAllChild() {
  // Walks a copy of the ring, because a callback that turns or changes goLinkedList would
  // invalidate the iteration.
  std::vector<Handle<SceneObject>> ring(goLinkedList.begin(), goLinkedList.end());
  for (size_t k = 0; k < ring.size() && !IsDestroyed(); ++k)
    Flush(ring[k].TryGet(), firstGoIndex + static_cast<int>(k));
}

void LoopScrollView::Snap() {
  ScrollRect* s = scrollRect_.TryGet();
  if (!isPage || !s) return;
  const float p = GetSingleChildNormalizePos();
  if (p <= 0) return;
  const float n = Normalized();
  // With p = 0.25, a position of 0.6 is 2.4 items, which rounds to 2 and gives a target of 0.5.
  const float target = p * std::nearbyint(n / p);  // halves to the even item
  if (snapTween_) snapTween_->Kill();
  snapTween_ =
      isVertical ? ScrollRectExtensions::DoVerticalPosition(s, n, target, snapTweenTime, nullptr)
                 : ScrollRectExtensions::DoHorizontalPosition(s, n, target, snapTweenTime, nullptr);
}

void LoopScrollView::Move(float stepCount, float duration, TweenCallback complete) {
  ScrollRect* s = scrollRect_.TryGet();
  if (!s) return;
  needSnap_ = false;
  const float n = Normalized();
  // Counted from the present position, not from the target of a Move still running; a negative
  // stepCount goes back.
  const float to = n + GetSingleChildNormalizePos() * stepCount;
  // The tween may finish after this component is gone, so its callback holds a handle and checks
  // it instead of using this.
  Handle<LoopScrollView> self(this);
  TweenAction done = [self, complete](Tween* t) {
    LoopScrollView* me = self.TryGet();
    if (!me) return;
    auto& set = me->moveTweenerSet_;
    set.erase(
        std::remove_if(set.begin(), set.end(), [t](const Ref<Tween>& x) { return x.get() == t; }),
        set.end());
    // Moves can overlap; a snap is requested only when the last one has finished, or it would
    // compete with those still running.
    if (set.empty()) me->needSnap_ = true;
    if (complete) complete();
  };
  Ref<Tween> t = isVertical
                     ? ScrollRectExtensions::DoVerticalPositionAction(s, n, to, duration, done)
                     : ScrollRectExtensions::DoHorizontalPositionAction(s, n, to, duration, done);
  moveTweenerSet_.push_back(t);
}

void LoopScrollView::OnBeginDrag(PointerEventData&) {
  needSnap_ = false;
  drapping_ = true;
}

void LoopScrollView::OnEndDrag(PointerEventData&) {
  needSnap_ = true;
  drapping_ = false;
}

void LoopScrollView::KillTweens() {
  std::vector<Ref<Tween>> running;
  // Emptying the member first means a callback run by Kill cannot alter the vector being walked.
  running.swap(moveTweenerSet_);
  for (Ref<Tween>& t : running) t->Kill();
  if (snapTween_) snapTween_->Kill();
  snapTween_ = nullptr;
}

void LoopScrollView::OnDestroy() {
  KillTweens();
  flushAction = nullptr;
}

}  // namespace Corvath
