/*
 * Tracks whether a control is pressed, selected, under the pointer or not interactable, and tints
 * its target graphic to match. Event handlers only change flags and call Refresh, which picks one
 * state from them and passes it to DoStateTransition. TintTo then sets the colour at once or
 * starts a fade, and fade_ holds the running one so that the next change can stop it.
 */
#include "kesto//widgets/Selectable.h"
#include "kesto/gfx/pipeline/Camera.h"

#include <algorithm>

#include "kesto/base/Time.h"

#include "kesto/canvas/Canvas.h"
#include "kesto/events/EventSystem.h"
#include "kesto/scene/SceneObject.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Selectable)

namespace {
// Holds plain pointers, which stay valid because OnEnable adds an entry and OnDisable takes it
// out. Being a local static, the list is built on first use, whatever order other statics start
// in.
std::vector<Selectable*>& Enabled() {
  static std::vector<Selectable*> list;
  return list;
}
}  // namespace

void ColorBlock::Describe(Fields<ColorBlock>& fields) {
  fields.Add("normalColor", &ColorBlock::normalColor, "tint when nothing is happening")
      .Add("highlightedColor", &ColorBlock::highlightedColor, "tint while the pointer is over it")
      .Add("pressedColor", &ColorBlock::pressedColor, "tint while pressed")
      .Add("selectedColor", &ColorBlock::selectedColor, "tint while selected")
      .Add("disabledColor", &ColorBlock::disabledColor, "tint while not interactable")
      .Add("colorMultiplier", &ColorBlock::colorMultiplier, "multiplies the tint")
      .Add("fadeDuration", &ColorBlock::fadeDuration,
           "seconds a tint takes to fade to the next state's, in unscaled time; 0: at once");
}

void Selectable::Describe(Fields<Selectable>& fields) {
  fields.Add("interactable", &Selectable::interactable_, "takes pointer and selection input")
      .Add("transition", &Selectable::transition,
           "ColorTint tints the target; the other kinds leave it white")
      .Add("colors", &Selectable::colors, "the tints of ColorTint")
      .Add("targetGraphic", &Selectable::targetGraphic, "the graphic tinted by state");
}

void Selectable::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  // The flag has already changed here, so a Refresh set off by losing the selection sees the
  // control as disabled.
  if (!on)
    if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelected() == GetSceneObject())
      es->SetSelectedGameObject(nullptr);
  Refresh();
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::Interactable(GetSceneObject());
}

Selectable::SelectionState Selectable::CurrentState() const {
  // The order decides when several flags are set. A selected control held down shows Pressed, and
  // after release it shows Selected even with the pointer still over it.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Refresh(bool instant) {
  if (IsActiveAndEnabled()) DoStateTransition(CurrentState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  Graphic* g = targetGraphic.TryGet();
  if (!g) return;
  if (transition != Transition::ColorTint) {
    // Done at once, so a tint left from ColorTint does not linger after the transition kind
    // changes.
    TintTo(g, Color::White(), true);
    return;
  }
  Color c = colors.normalColor;
  switch (state) {
    case SelectionState::Highlighted:
      c = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      c = colors.pressedColor;
      break;
    case SelectionState::Selected:
      c = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      c = colors.disabledColor;
      break;
    case SelectionState::Normal:
      break;
  }
  float m = colors.colorMultiplier;
  // The multiplier scales alpha too: a colour with alpha 0.5 and a multiplier of 2 is passed on
  // with alpha 1.
  TintTo(g, Color(c.r * m, c.g * m, c.b * m, c.a * m), instant);
}

void Selectable::TintTo(Graphic* g, const Color& to, bool instant) {
  // Two fades running together would both write the tint each frame, so the old one stops before
  // anything else happens.
  if (fade_) {
    StopRoutine(fade_);
    fade_ = nullptr;
  }
  if (instant || colors.fadeDuration <= 0 || !IsActiveAndEnabled()) {
    g->SetTint(to);
    return;
  }
  // The duration is above zero here, so FadeTint waits at least one frame and clears fade_ only
  // after this assignment.
  fade_ = StartRoutine(FadeTint(Handle<Graphic>(g), g->Tint(), to, colors.fadeDuration));
}

Routine Selectable::FadeTint(Handle<Graphic> graphic, Color from, Color to, float seconds) {
  // From wherever the tint stands now, so that a state change in mid-fade does not jump.
  float elapsed = 0;
  while (elapsed < seconds) {
    co_await Wait::NextFrame();
    elapsed += Time::UnscaledDeltaTime();
    // The graphic may be destroyed between frames, so the handle is looked up anew after each
    // wait.
    Graphic* g = graphic.TryGet();
    if (!g) co_return;
    // The last frame usually overshoots, and the cap makes it land exactly on the target: 0.106 of
    // 0.1 seconds counts as 1.
    g->SetTint(Color::Lerp(from, to, std::min(1.0f, elapsed / seconds)));
  }
  fade_ = nullptr;
}

void Selectable::Select() {
  if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(GetSceneObject());
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  if (IsInteractable()) Select();
  // Set even when the control is not interactable. CurrentState tests for that first, so it still
  // shows Disabled.
  pointerDown_ = true;
  Refresh();
}

void Selectable::OnPointerUp(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = false;
  Refresh();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  Refresh();
}
void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  Refresh();
}
void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  Refresh();
}
void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  Refresh();
}

void Selectable::OnCreate() {
  // Fills in the object's own graphic only when none was assigned.
  if (!targetGraphic) targetGraphic = GetSceneObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  Enabled().push_back(this);
  // Instant, so a control appears in its state's tint without fading in from another.
  Refresh(true);
}

void Selectable::OnDisable() {
  auto& l = Enabled();
  // Relies on the entry OnEnable pushed, so a derived class overriding either method must call
  // this class's version, as Scrollbar does.
  l.erase(std::find(l.begin(), l.end(), this));
  // The matching release, exit or deselect may not arrive while disabled, and a flag left on would
  // show a stale state on the next enable.
  pointerDown_ = pointerInside_ = hasSelection_ = false;
  if (fade_) {
    StopRoutine(fade_);
    fade_ = nullptr;
  }
  // Written straight to the graphic, since Refresh does nothing once the control is inactive. No
  // state tint stays behind.
  if (Graphic* g = targetGraphic.TryGet()) g->SetTint(Color::White());
}

}  // namespace KestoEngine
