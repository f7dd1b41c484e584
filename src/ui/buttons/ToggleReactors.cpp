/*
 * Carries a toggle's on/off state over to other objects and components. Most reactors find their
 * toggle in OnCreate, where Follow applies the current state and subscribes, and OnDestroy
 * unsubscribes through Unfollow; those with an OnEnable apply the state again there.
 * ToggleActivator differs in that it subscribes on its first frame. Fades and the wait for an
 * animator run as routines, while colour changes advance in OnUpdate. Toggles and targets are held
 * by handle, so one that has been destroyed is passed over.
 */
#include "ui/buttons/ToggleReactors.h"

#include <algorithm>
#include <cmath>

#include "kesto/base/Log.h"
#include "kesto/base/Time.h"
#include "kesto/base/maths/Mathf.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/scene/SceneObject.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(ToggleActivator)
KESTO_DEFINE_TYPE(ToggleAnimator)
KESTO_DEFINE_TYPE(ToggleColor)
KESTO_DEFINE_TYPE(ToggleInteractable)
KESTO_DEFINE_TYPE(ToggleSprite)
KESTO_DEFINE_TYPE(UIToggleSprite)
KESTO_DEFINE_TYPE(ToggleClickHandler)

namespace {
// Adding and removing each bind a fresh listener here, so removal relies on two bindings of the
// same method and object comparing equal.
template <auto Method, class R>
ToggleEvent::Listener ListenerOf(R* reactor) {
  return ToggleEvent::Listener::Bind<Method>(reactor);
}

// Shows the toggle's state through `Method` now, and on every change from then on.
template <auto Method, class R>
void Follow(R* reactor, Toggle& toggle) {
  (reactor->*Method)(toggle.IsOn());
  // Added after the first call, so every member the handler reads must be set before Follow is
  // called.
  toggle.onValueChanged.AddListener(ListenerOf<Method>(reactor));
}

// Shows the state again (after the reactor was disabled), while the toggle is there.
template <auto Method, class R>
void Reapply(R* reactor, const Handle<Toggle>& toggle) {
  if (Toggle* t = toggle.TryGet()) (reactor->*Method)(t->IsOn());
}

template <auto Method, class R>
void Unfollow(R* reactor, const Handle<Toggle>& toggle) {
  // The toggle can be destroyed before its reactor; there is nothing to remove then.
  if (Toggle* t = toggle.TryGet()) t->onValueChanged.RemoveListener(ListenerOf<Method>(reactor));
}
}  // namespace

// Throws with the reactor's type and object name instead of returning null, so callers use the
// result unchecked.
Toggle* RequireToggle(Component* reactor) {
  Toggle* t = reactor->GetComponent<Toggle>();
  if (!t)
    throw InvalidOperationException("[" + std::string(reactor->Type().name) + "] " +
                                    reactor->GetSceneObject()->GetName() + " has no toggle");
  return t;
}

// ---- shown and hidden objects ------------------------------------------------------------------

void ToggleActivator::Describe(Fields<ToggleActivator>& fields) {
  fields.Add("actives", &ToggleActivator::actives, "objects shown while on, hidden while off")
      .Add("deactives", &ToggleActivator::deactives, "objects shown while off, hidden while on")
      .Add("activesOnly", &ToggleActivator::activesOnly,
           "objects shown when switched on, left alone when off")
      .Add("deactivesOnly", &ToggleActivator::deactivesOnly,
           "objects hidden when switched on, left alone when off")
      .Add("transitionMode", &ToggleActivator::transitionMode,
           "Instant, or Fade through a canvas group")
      .Add("transitionTime", &ToggleActivator::transitionTime, "seconds of a fade");
}

// Only stores the toggle; the state is applied in OnEnable and OnFirstFrame.
void ToggleActivator::OnCreate() { toggle_ = RequireToggle(this); }

void ToggleActivator::OnEnable() { Reapply<&ToggleActivator::OnToggleChanged>(this, toggle_); }

void ToggleActivator::OnFirstFrame() {
  Toggle* t = toggle_.TryGet();
  if (!t) return;
  // Applied again because the toggle may have changed since OnEnable, when no listener was there
  // to report it.
  OnToggleChanged(t->IsOn());
  t->onValueChanged.AddListener(ListenerOf<&ToggleActivator::OnToggleChanged>(this));
  listening_ = true;
}

void ToggleActivator::OnDestroy() {
  // A component destroyed before its first frame never subscribed, and listening_ is still false
  // then.
  if (Toggle* t = toggle_.TryGet(); t && listening_)
    t->onValueChanged.RemoveListener(ListenerOf<&ToggleActivator::OnToggleChanged>(this));
}

void ToggleActivator::OnToggleChanged(bool isOn) {
  for (auto& o : actives) Give(o.TryGet(), isOn);
  for (auto& o : deactives) Give(o.TryGet(), !isOn);
  if (isOn)
    for (auto& o : activesOnly) Give(o.TryGet(), true);
  else
    for (auto& o : deactivesOnly) Give(o.TryGet(), false);
}

// Brings one object to its target state. A fade needs Fade mode, a canvas group on the object, the
// object active in the hierarchy and this component enabled; in every other case the state is set
// at once by the last line.
void ToggleActivator::Give(SceneObject* o, bool target) {
  if (!o) return;
  if (transitionMode == TransitionModeEnum::Fade) {
    if (auto* group = o->GetComponent<CanvasGroup>()) {
      // Comes before the hierarchy check, which an object that is itself inactive would fail. A
      // fade out also needs the object active until Fade ends.
      o->SetActive(true);
      if (o->IsActiveInHierarchy() && IsActiveAndEnabled()) {
        StartRoutine(Fade(o, group, target));
        return;
      }
    }
  }
  o->SetActive(target);
}

// Takes handles by value, since the routine lives across frames and either object may be destroyed
// between two of them.
Routine ToggleActivator::Fade(Handle<SceneObject> o, Handle<CanvasGroup> group, bool target) {
  CanvasGroup* g = group.TryGet();
  const float start = g ? g->GetAlpha() : 1;
  const float to = target ? 1.0f : 0.0f;
  float left = transitionTime;
  // With transitionTime 0.1, a fade from alpha 1 to 0 and frames of 0.025 s, the first step leaves
  // 0.075, a progress of 0.25 and an alpha of 0.75. A last frame that overshoots makes left
  // negative, and the clamp holds the progress at 1. With a time of 0 the loop is skipped, so
  // nothing is divided by zero.
  while (left > 0) {
    co_await Wait::NextFrame();
    left -= Time::DeltaTime();
    if (CanvasGroup* now = group.TryGet())
      now->SetAlpha(start + (to - start) * std::clamp(1 - left / transitionTime, 0.0f, 1.0f));
  }
  // Set only after the last step, so an object fading out stays active until then.
  if (SceneObject* obj = o.TryGet()) obj->SetActive(target);
}

// ---- animator parameter ------------------------------------------------------------------------

void ToggleAnimator::Describe(Fields<ToggleAnimator>& fields) {
  fields.Add("animator", &ToggleAnimator::animator, "the animator told of the state")
      .Add("stateName", &ToggleAnimator::stateName,
           "the animator's bool parameter set to the toggle's state");
}

void ToggleAnimator::OnCreate() {
  Toggle* t = RequireToggle(this);
  // Set before Follow, which calls the handler at once and may start SetWhenReady, a reader of
  // toggle_.
  toggle_ = t;
  Follow<&ToggleAnimator::OnToggleChanged>(this, *t);
}

void ToggleAnimator::OnEnable() { Reapply<&ToggleAnimator::OnToggleChanged>(this, toggle_); }

void ToggleAnimator::OnDestroy() { Unfollow<&ToggleAnimator::OnToggleChanged>(this, toggle_); }

bool ToggleAnimator::AnimatorReady() const {
  const Animator* a = animator.TryGet();
  return a && a->IsInitialized() && a->IsActiveAndEnabled();
}

void ToggleAnimator::OnToggleChanged(bool isOn) {
  if (AnimatorReady()) {
    animator->SetBool(stateName, isOn);
    return;
  }
  // While disabled no routine is started; OnEnable applies the state again later.
  if (!IsActiveAndEnabled()) return;
  // One waiting routine at most: it reads the toggle when the animator is ready.
  StopAllRoutines();
  StartRoutine(SetWhenReady());
}

Routine ToggleAnimator::SetWhenReady() {
  // The wait also ends when the animator is gone, as the routine would otherwise wait forever. The
  // handles are therefore looked up again afterwards.
  co_await Wait::Until([this] { return AnimatorReady() || !animator; });
  Animator* a = animator.TryGet();
  Toggle* t = toggle_.TryGet();
  if (a && t) a->SetBool(stateName, t->IsOn());
}

// ---- colour
// --------------------------------------------------------------------------------------

void ToggleColor::Describe(Fields<ToggleColor>& fields) {
  fields.Add("graphic", &ToggleColor::graphic, "the graphic recoloured")
      .Add("toggledColor", &ToggleColor::toggledColor, "its colour while on")
      .Add("transitTime", &ToggleColor::transitTime, "seconds of the colour change; 0: at once")
      .Add("autoHide", &ToggleColor::autoHide, "hides the graphic while it is fully transparent");
}

void ToggleColor::OnCreate() {
  Toggle* t = RequireToggle(this);
  toggle_ = t;
  // The colour for the off state has to be read before Follow, which may recolour the graphic at
  // once if the toggle starts on.
  if (Graphic* g = graphic.TryGet()) color_ = g->GetColor();
  Follow<&ToggleColor::OnValueChanged>(this, *t);
}

void ToggleColor::OnEnable() { Reapply<&ToggleColor::OnValueChanged>(this, toggle_); }

void ToggleColor::OnDestroy() { Unfollow<&ToggleColor::OnValueChanged>(this, toggle_); }

void ToggleColor::OnValueChanged(bool isOn) {
  Graphic* g = graphic.TryGet();
  if (!g) return;
  // A timed change only records its start, goal and duration here; OnUpdate does the rest. It
  // starts from the colour shown now, so a toggle switched back midway turns round without a jump.
  if (transitTime > 0) {
    colorFrom_ = g->GetColor();
    colorTo_ = isOn ? toggledColor : color_;
    leftTime_ = transitTime;
    // Enabled even when the goal is transparent, so that the change can be seen; OnUpdate hides
    // the graphic at the end.
    if (autoHide) g->SetEnabled(true);
    return;
  }
  if (isOn) {
    g->SetColor(toggledColor);
    if (autoHide) g->SetEnabled(true);
  } else {
    g->SetColor(color_);
    // Hides only a graphic whose off colour has an alpha of about 0; one that is still visible
    // when off stays enabled.
    if (autoHide && Mathf::Approximately(g->GetColor().a, 0)) g->SetEnabled(false);
  }
}

void ToggleColor::OnUpdate() {
  // Zero or less means that no change is running, as with the initial -1.
  if (leftTime_ <= 0) return;
  Graphic* g = graphic.TryGet();
  if (!g) return;
  leftTime_ -= Time::DeltaTime();
  // The last step assigns the goal itself, so the final colour carries no rounding from the
  // interpolation.
  if (leftTime_ <= 0) {
    g->SetColor(colorTo_);
    if (autoHide && Mathf::Approximately(g->GetColor().a, 0)) g->SetEnabled(false);
    return;
  }
  // With transitTime 0.1 and 0.025 s left, k is 0.75, and an alpha going from 0 to 1 stands at
  // 0.75. The clamp matters if transitTime is lowered during a change: 0.1 s left of 0.05 would
  // give -1, which becomes 0.
  const float k = std::clamp(1 - leftTime_ / transitTime, 0.0f, 1.0f);
  g->SetColor(Color(colorFrom_.r + (colorTo_.r - colorFrom_.r) * k,
                    colorFrom_.g + (colorTo_.g - colorFrom_.g) * k,
                    colorFrom_.b + (colorTo_.b - colorFrom_.b) * k,
                    colorFrom_.a + (colorTo_.a - colorFrom_.a) * k));
}

// ---- interactable flags
// --------------------------------------------------------------------------

void ToggleInteractable::Describe(Fields<ToggleInteractable>& fields) {
  fields.Add("actives", &ToggleInteractable::actives, "selectables interactable while on")
      .Add("deactives", &ToggleInteractable::deactives, "selectables interactable while off");
}

void ToggleInteractable::OnCreate() {
  Toggle* t = RequireToggle(this);
  toggle_ = t;
  Follow<&ToggleInteractable::OnToggleChanged>(this, *t);
}

void ToggleInteractable::OnEnable() {
  Reapply<&ToggleInteractable::OnToggleChanged>(this, toggle_);
}

void ToggleInteractable::OnDestroy() {
  Unfollow<&ToggleInteractable::OnToggleChanged>(this, toggle_);
}

void ToggleInteractable::OnToggleChanged(bool isOn) {
  // The second list gets the opposite value and is handled last, so a selectable in both lists
  // ends interactable only while the toggle is off.
  for (auto& s : actives)
    if (Selectable* x = s.TryGet()) x->SetInteractable(isOn);
  for (auto& s : deactives)
    if (Selectable* x = s.TryGet()) x->SetInteractable(!isOn);
}

// ---- sprites
// -------------------------------------------------------------------------------------

void ToggleSprite::Describe(Fields<ToggleSprite>& fields) {
  fields.Add("image", &ToggleSprite::image, "the image whose sprite changes")
      .Add("toggledSprite", &ToggleSprite::toggledSprite, "its sprite while on");
}

void ToggleSprite::OnCreate() {
  Toggle* t = RequireToggle(this);
  toggle_ = t;
  // Read before Follow, which may replace the sprite at once; otherwise the toggled sprite could
  // be taken for the original.
  if (UIImage* i = image.TryGet()) origin_ = Ref<Sprite>(i->GetSprite());
  Follow<&ToggleSprite::OnValueChanged>(this, *t);
}

void ToggleSprite::OnDestroy() { Unfollow<&ToggleSprite::OnValueChanged>(this, toggle_); }

void ToggleSprite::OnValueChanged(bool isOn) {
  if (UIImage* i = image.TryGet()) i->SetSprite(isOn ? toggledSprite : origin_);
}

void UIToggleSprite::Describe(Fields<UIToggleSprite>& fields) {
  fields.Add("toggledSprite", &UIToggleSprite::toggledSprite,
             "the toggle graphic's sprite while on");
}

void UIToggleSprite::OnCreate() {
  Toggle* t = GetComponent<Toggle>();
  toggle_ = t;
  // Unlike the reactors that use RequireToggle, this one stays idle without an error when there is
  // no toggle.
  if (!t) return;
  // Looked up once, so a target graphic assigned to the toggle later is not followed.
  image_ = As<UIImage>(t->targetGraphic.TryGet());
  if (UIImage* i = image_.TryGet()) origin_ = Ref<Sprite>(i->GetSprite());
  Follow<&UIToggleSprite::OnValueChanged>(this, *t);
}

void UIToggleSprite::OnDestroy() { Unfollow<&UIToggleSprite::OnValueChanged>(this, toggle_); }

void UIToggleSprite::OnValueChanged(bool isOn) {
  // Does nothing while image_ is empty.
  if (UIImage* i = image_.TryGet()) i->SetSprite(isOn ? toggledSprite : origin_);
}

// ---- click relay
// ---------------------------------------------------------------------------------

void ToggleClickHandler::OnPointerClick(PointerEventData& data) {
  // Listeners receive a pointer to the caller's event data, not a copy, so changes they make reach
  // the caller. With no listener the click is ignored.
  if (PointerEventDelegate call = PointerClickEvent) call(&data);
}

}  // namespace Corvath
