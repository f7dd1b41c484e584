/*
 * Sets the level of a grayscale effect from the state events of the ButtonEx on the same object.
 * OnCreate binds one handler to each of the four events, and every handler passes its level to
 * Apply. The selected state raises no event, so the level of the state before it remains.
 */
#include "ui/buttons/ButtonTransition.h"

#include "kesto/base/Log.h"
#include "kesto/scene/SceneObject.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(ButtonTransition)

void ButtonTransition::Describe(Fields<ButtonTransition>& fields) {
  fields
      .Add("gryascale", &ButtonTransition::gryascale,
           "the grayscale effect driven; none: nothing happens")
      .Add("normalGray", &ButtonTransition::normalGray,
           "gray level 0-255 when nothing is happening")
      .Add("highlightedGray", &ButtonTransition::highlightedGray,
           "gray level 0-255 under the pointer")
      .Add("pressedGray", &ButtonTransition::pressedGray, "gray level 0-255 while pressed")
      .Add("disabledGray", &ButtonTransition::disabledGray,
           "gray level 0-255 while not interactable");
}

void ButtonTransition::OnCreate() {
  ButtonEx* b = GetComponent<ButtonEx>();
  if (!b) {
    Log::Error("[ButtonTransition] {} has no ButtonEx to follow", GetSceneObject()->GetName());
    return;
  }
  // Stays unset when no ButtonEx is found, which makes OnEnable return early.
  button = b;
  using E = ButtonEx::StateEvent;
  // The bound delegates are kept as values, so that the ones removed on destruction are the ones
  // added here.
  const E normal = E::Bind<&ButtonTransition::ToNormal>(this);
  const E highlighted = E::Bind<&ButtonTransition::ToHighlighted>(this);
  const E pressed = E::Bind<&ButtonTransition::ToPressed>(this);
  const E disabled = E::Bind<&ButtonTransition::ToDisabled>(this);
  b->ToNormalEvent += normal;
  b->ToHighlightedEvent += highlighted;
  b->ToPressedEvent += pressed;
  b->ToDisabledEvent += disabled;
  // The button may be destroyed first, hence the handle.
  AtDestroy([h = button, normal, highlighted, pressed, disabled] {
    if (ButtonEx* x = h.TryGet()) {
      x->ToNormalEvent -= normal;
      x->ToHighlightedEvent -= highlighted;
      x->ToPressedEvent -= pressed;
      x->ToDisabledEvent -= disabled;
    }
  });
}

void ButtonTransition::OnEnable() {
  ButtonEx* b = button.TryGet();
  if (!b) return;
  // Chooses between normal and disabled only; highlighted and pressed levels come with the next
  // event.
  Apply(b->GetInteractable() ? normalGray : disabledGray);
}

void ButtonTransition::Apply(int32_t level) {
  UIGrayscale* g = gryascale.TryGet();
  // Skips the write when the effect already has this level.
  if (!g || g->GrayScale() == level) return;
  g->SetGrayScale(level);
}

}  // namespace Corvath
