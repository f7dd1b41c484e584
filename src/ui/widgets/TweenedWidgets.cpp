/*
 * Moves interface elements with tweens in three ways. Every FloatTween adds one shared looping
 * value, started by the first instance to be enabled, to its own resting height. UITweener marks a
 * request when enabled and starts its slides and fades in the next late update. ShrinkButton
 * listens to a toggle and gives each complete entry a width tween and a slide. Tweens reach their
 * targets through handles, and UITweener and ShrinkButton keep lists of their tweens so that they
 * can stop them before starting new ones or when destroyed.
 */
#include "ui/widgets/TweenedWidgets.h"

#include <algorithm>
#include <cmath>

#include "kesto/base/Shutdown.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/tween/TweenerCore.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(FloatTween)
KESTO_DEFINE_TYPE(UITweener)
KESTO_DEFINE_TYPE(ShrinkButton)

namespace {

// A tween of a value read and written through a handle; the write is skipped once it is gone.
template <class T, class Obj, class Get, class Set>
Ref<TweenerCore<T>> HandleTween(Handle<Obj> h, Get get, Set set, T end, float duration) {
  // The callbacks hold a handle instead of a pointer because the target can be destroyed in
  // mid-tween. Reads then give T() and writes do nothing, while the tween itself runs on.
  return TweenerCore<T>::To(TweenGetter<T>([h, get]() -> T {
                              Obj* o = h.TryGet();
                              return o ? get(*o) : T();
                            }),
                            TweenSetter<T>([h, set](T v) {
                              if (Obj* o = h.TryGet()) set(*o, v);
                            }),
                            end, duration);
}

// Returned by reference so that OnEnable can put a new tween into the slot. The first call also
// registers, once, the shutdown step that empties the slot and puts the shared values back to
// their starting state.
Ref<Tween>& Shared() {
  static Ref<Tween> tween;
  static bool registered = false;
  if (!registered) {
    registered = true;
    Shutdown::Register([] {
      tween = nullptr;
      FloatTween::floatValue = 0;
      FloatTween::behaviourCount = 0;
      FloatTween::speed = 1;
    });
  }
  return tween;
}

}  // namespace

// ---- one shared bob ----------------------------------------------------------------------------

float FloatTween::floatValue = 0;
// Falling to zero does not stop the running tween; it makes the next enable kill it and start a
// fresh one.
int FloatTween::behaviourCount = 0;
// Takes effect only when the shared tween is started, so a change made while instances are enabled
// waits until all have been disabled and one is enabled again.
int FloatTween::speed = 1;

Tween* FloatTween::SharedTween() { return Shared().get(); }

void FloatTween::Describe(Fields<FloatTween>& fields) {
  fields.Add("distance", &FloatTween::distance, "how far the object bobs up and down, in units");
}

// The bob is measured from this stored position, so offsets do not add up from frame to frame. A
// later move of the object by other code is overwritten in OnUpdate.
void FloatTween::OnFirstFrame() { originalPos = GetTransform()->LocalPosition(); }

void FloatTween::OnEnable() {
  if (behaviourCount == 0) {
    Ref<Tween>& shared = Shared();
    if (shared) shared->Kill();
    const float s = static_cast<float>(speed == 0 ? 1 : speed);
    floatValue = -1;
    // One sweep from -1 to 1 takes 1/s seconds and the yoyo loop then runs it backwards: at speed
    // 2 a sweep lasts 0.5 seconds and a full cycle 1 second.
    auto t =
        TweenerCore<float>::To(TweenGetter<float>([] { return floatValue; }),
                               TweenSetter<float>([](float v) { floatValue = v; }), 1.0f, 1.0f / s);
    t->SetEase(Ease::Linear);
    t->SetLoops(-1, LoopType::Yoyo);
    shared = t;
  }
  behaviourCount += 1;
}

void FloatTween::OnDisable() { behaviourCount -= 1; }

void FloatTween::OnUpdate() {
  // With a resting y of 50 and a distance of 10, the object moves between 40 and 60.
  GetTransform()->SetLocalPosition(
      Vector3(originalPos.x, originalPos.y + floatValue * distance, originalPos.z));
}

// ---- slides in ---------------------------------------------------------------------------------

void UITweenerItem::Describe(Fields<UITweenerItem>& fields) {
  fields.Add("targetRect", &UITweenerItem::targetRect, "the rectangle moved")
      .Add("moveType", &UITweenerItem::moveType, "direction it slides in from")
      .Add("distance", &UITweenerItem::distance, "pixels it slides")
      .Add("ease", &UITweenerItem::ease, "ease of the move, by number")
      .Add("isAlpha", &UITweenerItem::isAlpha, "also fades in through a canvas group")
      .Add("alphaEase", &UITweenerItem::alphaEase, "ease of the fade, by number")
      .Add("moveTime", &UITweenerItem::moveTime, "seconds of the move");
}

void UITweener::Describe(Fields<UITweener>& fields) {
  fields.Add("rect", &UITweener::rect, "the rectangle; unset: its own")
      .Add("itemList", &UITweener::itemList, "the tweens started together");
}

void UITweener::OnCreate() {
  if (!rect) rect = GetComponent<UIRect>();
}

// The start is put off to OnLateUpdate, so a position given to a target between the enable and
// that point still counts as its resting place.
void UITweener::OnEnable() { play = true; }

void UITweener::OnLateUpdate() {
  if (!play) return;
  play = false;
  Play();
}

void UITweener::Play() {
  // Slides still running end first, so every target starts again from where it rests.
  std::vector<Ref<Tween>> running;
  // Completing a tween can call back into Forget, which erases from tweenerList_. Swapping the
  // list out first means the loop walks a vector that no callback changes, and its references keep
  // the tweens alive meanwhile.
  running.swap(tweenerList_);
  for (Ref<Tween>& t : running) t->Kill(true);
  for (const UITweenerItem& item : itemList) StartItem(item);
}

// Called by a tween's own completion, so that Running stops counting it.
void UITweener::Forget(Tween* t) {
  std::erase_if(tweenerList_, [t](const Ref<Tween>& x) { return x.get() == t; });
}

// The target's current position is taken as the end of the slide, and the start is worked out
// backwards from it. With an end of (100, 40) and a distance of 30, LeftToRight starts at (70, 40)
// and TopToDown at (100, 70). An item whose target is gone is skipped.
void UITweener::StartItem(const UITweenerItem& item) {
  UIRect* target = item.targetRect.TryGet();
  if (!target) return;
  Handle<UIRect> h(target);
  const Vector2 end = target->AnchoredPosition();
  const float d = static_cast<float>(item.distance);
  Vector2 start;
  switch (item.moveType) {
    case UITweenerItem::MoveTypeEnum::LeftToRight:
      start = end - Vector2(d, 0);
      break;
    case UITweenerItem::MoveTypeEnum::RightToLeft:
      start = end + Vector2(d, 0);
      break;
    case UITweenerItem::MoveTypeEnum::TopToDown:
      start = end + Vector2(0, d);
      break;
    case UITweenerItem::MoveTypeEnum::DownToTop:
      start = end - Vector2(0, d);
      break;
    // A stored number outside the four directions starts from the anchored origin, whatever the
    // distance.
    default:
      start = Vector2(0);
      break;
  }
  // The tween is given only its end value and reads its start through the getter, so the target
  // has to stand at the start beforehand. The same holds for the alpha set to 0 below.
  target->SetAnchoredPosition(start);
  Handle<UITweener> self(this);
  auto leave = [self](Tween* t) {
    if (UITweener* me = self.TryGet()) me->Forget(t);
  };
  if (item.isAlpha) {
    CanvasGroup* group = target->GetComponent<CanvasGroup>();
    if (!group) group = target->GetSceneObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    auto fade = HandleTween<float>(
        Handle<CanvasGroup>(group), [](CanvasGroup& g) { return g.GetAlpha(); },
        [](CanvasGroup& g, float v) { g.SetAlpha(v); }, 1.0f, item.moveTime);
    fade->SetEase(static_cast<Ease>(item.alphaEase));
    // The callback captures a bare pointer because a Ref held inside the tween's own callback
    // would make the tween keep itself alive. Forget only compares the address.
    Tween* raw = fade.get();
    fade->onComplete = TweenCallback([leave, raw] { leave(raw); });
    tweenerList_.push_back(fade);
  }
  auto slide = HandleTween<Vector2>(
      h, [](UIRect& r) { return r.AnchoredPosition(); },
      [](UIRect& r, Vector2 v) { r.SetAnchoredPosition(v); }, end, item.moveTime);
  slide->SetEase(static_cast<Ease>(item.ease));
  Tween* raw = slide.get();
  slide->onComplete = TweenCallback([leave, raw] { leave(raw); });
  tweenerList_.push_back(slide);
}

void UITweener::OnDestroy() {
  std::vector<Ref<Tween>> running;
  running.swap(tweenerList_);
  // Unlike in Play, the tweens are not asked to complete: the targets stay where they are.
  for (Ref<Tween>& t : running) t->Kill();
}

// ---- folding buttons ---------------------------------------------------------------------------

void ShrinkTransList::Describe(Fields<ShrinkTransList>& fields) {
  fields.Add("gameObj", &ShrinkTransList::gameObj, "the button")
      .Add("move", &ShrinkTransList::move, "the part that slides")
      .Add("redPoint", &ShrinkTransList::redPoint, "the button's red dot");
}

void ShrinkButton::Describe(Fields<ShrinkButton>& fields) {
  fields.Add("normalWidth", &ShrinkButton::normalWidth, "width in pixels of an open entry")
      .Add("spaceing", &ShrinkButton::spaceing, "pixels between entries when closed")
      .Add("changeTime", &ShrinkButton::changeTime, "seconds of the slide")
      .Add("redPoint", &ShrinkButton::redPoint, "the red dot shown while closed")
      .Add("transList", &ShrinkButton::transList, "the entries that slide");
}

void ShrinkButton::OnFirstFrame() {
  Toggle* t = GetComponent<Toggle>();
  if (!t) return;
  toggle_ = t;
  Apply(t->IsOn());
  t->onValueChanged.AddListener(ToggleEvent::Listener::Bind<&ShrinkButton::OnToggle>(this));
}

void ShrinkButton::KillAll() {
  std::vector<Ref<Tween>> running;
  running.swap(tweenList_);
  for (Ref<Tween>& t : running) t->Kill();
}

// The old tweens have to go first. They would write the same width and position as the new ones,
// and the completion of an unfinished fold would hide a part that has just been shown again.
void ShrinkButton::OnToggle(bool on) {
  KillAll();
  Apply(on);
  if (on) UpdateRedPoint();
}

void ShrinkButton::Apply(bool on) {
  // With normalWidth 120 and spaceing 10, opening aims for a width of 120 and a slide to -60,
  // closing for a width of -10 and a slide to 0. The division drops the remainder, so 121 also
  // gives a half of 60.
  const int half = normalWidth / 2;
  const float width = static_cast<float>(on ? normalWidth : -spaceing);
  const float slideTo = on ? -static_cast<float>(half) : 0.0f;
  for (const ShrinkTransList& e : transList) {
    SceneObject* button = e.gameObj.TryGet();
    SceneObject* move = e.move.TryGet();
    UIRect* moveRect = move ? move->GetComponent<UIRect>() : nullptr;
    UIRect* buttonRect = button ? button->GetComponent<UIRect>() : nullptr;
    // An entry needs its button, its sliding part and a UIRect on both; otherwise it is left out.
    if (!button || !moveRect || !buttonRect) continue;
    Handle<UIRect> mh(moveRect);
    Handle<SceneObject> bh(button);
    auto size = HandleTween<Vector2>(
        Handle<UIRect>(buttonRect), [](UIRect& r) { return r.SizeDelta(); },
        [](UIRect& r, Vector2 v) { r.SetSizeDelta(v); }, Vector2(width, buttonRect->SizeDelta().y),
        changeTime);
    size->SetEase(Ease::InOutQuad);
    size->SetUpdate(true);
    // The button fades with its slide; a row folded to nothing is see-through, not NaN.
    size->onUpdate = TweenCallback([mh, bh, half, on] {
      // Runs on the width tween's updates but reads the position that the slide tween writes. Both
      // objects are looked up anew each time, since either may be gone by then, and a button
      // without a CanvasGroup does not fade.
      SceneObject* b = bh.TryGet();
      UIRect* m = mh.TryGet();
      CanvasGroup* g = b ? b->GetComponent<CanvasGroup>() : nullptr;
      if (!g || !m) return;
      if (half == 0) {  // nothing to slide: shown unfolding, see-through folding
        g->SetAlpha(on ? 1.0f : 0.0f);
        return;
      }
      // With a half of 60, a part at -30 gives an alpha of 0.5, and one at -60 gives 1.
      g->SetAlpha(std::fabs(m->AnchoredPosition().x) / static_cast<float>(half));
    });
    auto slide = HandleTween<float>(
        mh, [](UIRect& r) { return r.AnchoredPosition().x; },
        [](UIRect& r, float x) { r.SetAnchoredPosition(Vector2(x, r.AnchoredPosition().y)); },
        slideTo, changeTime);
    slide->SetUpdate(true);
    Handle<SceneObject> moveObj(move);
    // The part is shown before it slides out, but hidden only once the closing slide has
    // completed, so that it stays visible on the way.
    if (on) {
      move->SetActive(true);
    } else {
      slide->onComplete = TweenCallback([moveObj] {
        if (SceneObject* m = moveObj.TryGet()) m->SetActive(false);
      });
    }
    tweenList_.push_back(size);
    tweenList_.push_back(slide);
  }
}

// Lights the group's dot if at least one entry has its own dot switched on and its button active
// in the hierarchy. Entries lacking either object do not count.
void ShrinkButton::UpdateRedPoint() {
  SceneObject* dot = redPoint.TryGet();
  if (!dot) return;
  bool any = false;
  for (const ShrinkTransList& e : transList) {
    SceneObject* r = e.redPoint.TryGet();
    SceneObject* b = e.gameObj.TryGet();
    if (r && b && r->IsActiveSelf() && b->IsActiveInHierarchy()) any = true;
  }
  dot->SetActive(any);
}

void ShrinkButton::OnDestroy() {
  KillAll();
  // The toggle is held by handle because it may be destroyed before this component.
  if (Toggle* t = toggle_.TryGet())
    t->onValueChanged.RemoveListener(ToggleEvent::Listener::Bind<&ShrinkButton::OnToggle>(this));
}

}  // namespace Corvath
