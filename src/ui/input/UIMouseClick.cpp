/*
 * Looks in each update for a new press, by the first touch or mouse button 0, and calls the click
 * hook if the pointer is over UI. The hook is static, so one serves all components; placing the
 * effect is left to it.
 */
#include "ui/input/UIMouseClick.h"

#include "kesto/events/EventSystem.h"
#include "kesto/input/Input.h"
#include "tolk/Collections.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(UIMouseClick)

UIMouseClick::Hook UIMouseClick::ClickEffectHook;

void UIMouseClick::Describe(Fields<UIMouseClick>& fields) {
  fields.Add("effects", &UIMouseClick::effects, "effect objects handed to the click hook")
      .Add("effectInstance", &UIMouseClick::effectInstance,
           "the effect object placed at the click");
}

void UIMouseClick::OnFirstFrame() { canvas_ = GetComponent<Canvas>(); }

void UIMouseClick::OnUpdate() {
  const bool touched = Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
  if (!touched && !Input::GetMouseButtonDown(0)) return;
  EventSystem* es = EventSystem::Current();
  if (!es) return;
  // With no touch there is no first finger to ask about: the mouse pointer is asked instead.
  const int pointer = Input::TouchCount() > 0 ? Input::GetTouch(0).fingerId : 0;
  if (!es->IsPointerOverGameObject(pointer) || !ClickEffectHook) return;
  Ref<tolk::ScriptList> list = tolk::ScriptList::Array(effects.size());
  // An effect whose object is gone still takes its slot, so list indices match those of `effects`.
  for (size_t i = 0; i < effects.size(); ++i) list->Items()[i] = tolk::Variant(effects[i].TryGet());
  // Runs from a copy, so the hook may be replaced or emptied during its own call.
  Hook hook = ClickEffectHook;
  hook(effectInstance.TryGet(), list.get(), canvas_.TryGet(), GetTransform());
}

}  // namespace Corvath
