// Greys a button by its visual state: the grey level of a UIGrayscale follows the states its
// ButtonEx reports (0 no grey, 255 full grey).
#pragma once

#include "kesto/scene/Component.h"
#include "ui/buttons/ButtonBehaviours.h"
#include "ui/layering/effects/UIMaterialEffect.h"

namespace Corvath {

class ButtonTransition : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ButtonTransition, KestoEngine::ScriptComponent)

 public:
  ButtonTransition() = default;
  static void Describe(KestoEngine::Fields<ButtonTransition>& fields);

  KestoEngine::Handle<UIGrayscale> gryascale;  // may be absent
  int32_t normalGray = 255;
  int32_t highlightedGray = 255;
  int32_t pressedGray = 255;
  int32_t disabledGray = 0;

  void OnCreate() override;
  void OnEnable() override;

 private:
  void Apply(int32_t level);
  void ToNormal() { Apply(normalGray); }
  void ToHighlighted() { Apply(highlightedGray); }
  void ToPressed() { Apply(pressedGray); }
  void ToDisabled() { Apply(disabledGray); }
  KestoEngine::Handle<ButtonEx> button;
};

}  // namespace Corvath
