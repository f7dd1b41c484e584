/*
 * Answers pointer events, clicks and state changes on buttons and toggles. ButtonActivator
 * subscribes to its button or toggle in OnCreate and leaves the unsubscribing to AtDestroy, while
 * the pointer behaviours work through handler overrides. PressActivator and ButtonClickScale
 * change the transform on a press and undo that on release, and also in OnDisable, for a widget
 * disabled while held.
 */
#include "ui/buttons/ButtonBehaviours.h"

#include <string>

#include "kesto/base/Exceptions.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/tween/TransformTweens.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(ButtonEx)
KESTO_DEFINE_TYPE(ButtonActivator)
KESTO_DEFINE_TYPE(ClickSound)
KESTO_DEFINE_TYPE(UIBlock)
KESTO_DEFINE_TYPE(PressActivator)
KESTO_DEFINE_TYPE(ButtonClickScale)

void ButtonEx::DoStateTransition(SelectionState state, bool instant) {
  // The base class handles the state first, so listeners run after the button's own transition.
  Button::DoStateTransition(state, instant);
  StateEvent e;
  switch (state) {
    case SelectionState::Normal:
      e = ToNormalEvent;
      break;
    case SelectionState::Highlighted:
      e = ToHighlightedEvent;
      break;
    case SelectionState::Pressed:
      e = ToPressedEvent;
      break;
    case SelectionState::Disabled:
      e = ToDisabledEvent;
      break;
    // Leaves e empty, so the check below raises nothing.
    case SelectionState::Selected:
      break;
  }
  if (e) e();
}

void ButtonActivator::Describe(Fields<ButtonActivator>& fields) {
  fields.Add("objects", &ButtonActivator::objects,
             "objects whose active state flips on a click, or when the toggle turns on");
}

void ButtonActivator::OnCreate() {
  // A button takes precedence: the toggle is looked for only when there is none. With neither,
  // nothing is subscribed and the objects flip only if other code calls Flip.
  SceneObject* o = GetSceneObject();
  // The listeners end with this component.
  if (auto* b = o->GetComponent<Button>()) {
    auto l = ButtonClickedEvent::Listener::Bind<&ButtonActivator::Flip>(this);
    b->onClick.AddListener(l);
    // Captures a handle, because the button may be destroyed before this component, and the same
    // listener value that was added, so that the removal matches it.
    AtDestroy([h = Handle<Button>(b), l] {
      if (Button* x = h.TryGet()) x->onClick.RemoveListener(l);
    });
  } else if (auto* t = o->GetComponent<Toggle>()) {
    auto l = ToggleEvent::Listener::Bind<&ButtonActivator::Toggled>(this);
    t->onValueChanged.AddListener(l);
    AtDestroy([h = Handle<Toggle>(t), l] {
      if (Toggle* x = h.TryGet()) x->onValueChanged.RemoveListener(l);
    });
  }
}

void ButtonActivator::Flip() {
  // A missing entry is an authoring error. It is reported before anything flips, so that a
  // click never leaves the list half changed.
  for (size_t i = 0; i < objects.size(); ++i)
    if (!objects[i])
      throw InvalidOperationException("[ButtonActivator] " + GetSceneObject()->GetName() +
                                      ": objects[" + std::to_string(i) +
                                      (objects[i].WasSet() ? "] was destroyed" : "] is unset") +
                                      "; set it or remove the entry");
  // Each object is inverted on its own, so a list with one shown and one hidden object swaps the
  // two. An object listed twice ends as it began.
  for (const Handle<SceneObject>& h : objects) {
    SceneObject* o = h.get();
    o->SetActive(!o->IsActiveSelf());
  }
}

void ButtonActivator::Toggled(bool on) {
  // Turning off changes nothing, so the sequence on, off, on flips the objects twice.
  if (on) Flip();
}

void ClickSound::Describe(Fields<ClickSound>& fields) {
  fields.Add("audioAsset", &ClickSound::audioAsset, "the sound the host plays on a click");
}

void ClickSound::OnPointerClick(PointerEventData&) {
  // A click without a sound, or with no hook set, passes silently.
  if (audioAsset.IsEmpty()) return;
  ClickDelegate hook = OnClick;
  if (hook) hook(audioAsset.bundleName, audioAsset.assetName);
}

void PressActivator::Describe(Fields<PressActivator>& fields) {
  fields.Add("count", &PressActivator::count,
             "sibling place the pressed object moves to, less one; 0: the parent's child count");
}

void PressActivator::OnFirstFrame() {
  Transform* t = GetTransform();
  // Read once, on the first frame: under a parent with five children count becomes 5, and a press
  // moves the object to index 4, the last place. A count set by the author is kept.
  if (count == 0 && t->GetParent()) count = t->GetParent()->ChildCount();
  real_index = t->GetSiblingIndex();
}

void PressActivator::OnPointerDown(PointerEventData&) {
  // Remembers that the press is under way, so that the enter and exit handlers act only during it.
  is_click = true;
  GetTransform()->SetSiblingIndex(count - 1);
}
void PressActivator::OnPointerUp(PointerEventData&) {
  is_click = false;
  GetTransform()->SetSiblingIndex(real_index);
}
void PressActivator::OnPointerEnter(PointerEventData&) {
  if (is_click) GetTransform()->SetSiblingIndex(count - 1);
}
void PressActivator::OnPointerExit(PointerEventData&) {
  // is_click stays set here, so a pointer that comes back while still held raises the widget
  // again.
  if (is_click) GetTransform()->SetSiblingIndex(real_index);
}
void PressActivator::OnDisable() {
  // Ends a press cut short by disabling: the place is restored before the flag that guards it is
  // cleared.
  if (is_click) GetTransform()->SetSiblingIndex(real_index);
  is_click = false;
}

void ButtonClickScale::Describe(Fields<ButtonClickScale>& fields) {
  fields.Add("ClickUpScale", &ButtonClickScale::ClickUpScale, "scale when released")
      .Add("ClickDownScale", &ButtonClickScale::ClickDownScale, "scale while pressed");
}

void ButtonClickScale::OnCreate() {
  SceneObject* o = GetSceneObject();
  // Switches off the button's built-in transition, which leaves the scale as the feedback for a
  // press.
  if (auto* b = o->GetComponent<Button>()) b->transition = Selectable::Transition::None;
  // Pointer rays need a graphic to hit. An existing one is made a target; otherwise an invisible
  // UIBlock is added.
  if (auto* g = o->GetComponent<Graphic>())
    g->raycastTarget = true;
  else
    o->AddComponent<UIBlock>();
}

void ButtonClickScale::OnPointerDown(PointerEventData&) {
  auto* s = GetSceneObject()->GetComponent<Selectable>();
  // An object without a selectable, or with one that is not interactable, does not shrink.
  if (s && s->GetInteractable())
    TransformTweens::Scale(*GetTransform(), Vector3(ClickDownScale), 0.05f);
}

void ButtonClickScale::OnPointerUp(PointerEventData&) {
  // Interactability is not checked here, so a button switched off while held still returns to its
  // released scale.
  TransformTweens::Scale(*GetTransform(), Vector3(ClickUpScale), 0.05f);
}

void ButtonClickScale::OnDisable() { GetTransform()->SetLocalScale(Vector3(ClickUpScale)); }

}  // namespace Corvath
