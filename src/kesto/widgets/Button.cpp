/*
 * Leads a left click and a submit through one check, so both raise onClick under the same
 * conditions. Clicks of the other mouse buttons are ignored.
 */
#include "kesto//widgets/Button.h"
#include "kesto/gfx/pipeline/Camera.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Button)

void Button::Describe(Fields<Button>& fields) {
  fields.Add("onClick", &Button::onClick, "listeners called when the button is clicked");
}

void Button::Press() {
  if (!IsActive() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

}  // namespace KestoEngine
