// Buttons: a click, or a submit while selected, raises onClick when the button is active and
// interactable.
#pragma once

#include "kesto/widgets/Selectable.h"
#include "kesto/widgets/UIEvent.h"

namespace KestoEngine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  KESTO_TYPE(Button, Selectable)

 public:
  Button() = default;
  static void Describe(Fields<Button>& fields);

  ButtonClickedEvent onClick;

  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(BaseEventData& data) override;

 private:
  void Press();
};

}  // namespace KestoEngine
