// Shows a whole UI subtree in grey with a material the script hands in, leaving embedded
// effects alone; and a component type with no behaviour that templates carry.
#pragma once

#include "kesto/gfx/shaders/Material.h"
#include "kesto/scene/Component.h"

namespace Corvath {

class UIGrey : public KestoEngine::ScriptComponent {
  KESTO_TYPE(UIGrey, KestoEngine::ScriptComponent)

 public:
  UIGrey() = default;
  bool GetIsGrey() const noexcept { return isGrey; }
  // On: every graphic below (inactive included) but effects draws with greyMaterial; off: with
  // its default material.
  void SetIsGrey(bool isGrey, KestoEngine::Material* greyMaterial);

 private:
  bool isGrey = false;
};

class UIReAdjustLocalPosToInt : public KestoEngine::ScriptComponent {
  KESTO_TYPE(UIReAdjustLocalPosToInt, KestoEngine::ScriptComponent)

 public:
  UIReAdjustLocalPosToInt() = default;
};

}  // namespace Corvath
