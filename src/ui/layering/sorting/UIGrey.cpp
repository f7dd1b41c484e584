/*
 * Swaps the material on the graphics of a subtree when the grey state flips, passing over the
 * effects embedded in it.
 */
#include "ui/layering/sorting/UIGrey.h"

#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/graphics/Graphic.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "ui/layering/sorting/UIEffect.h"
#include "world/GameLayers.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(UIGrey)
KESTO_DEFINE_TYPE(UIReAdjustLocalPosToInt)

void UIGrey::SetIsGrey(bool on, Material* greyMaterial) {
  if (on == isGrey) return;
  // Refused before isGrey changes, so a later call with a live material still takes effect;
  // turning off ignores the argument.
  if (on && !Alive(greyMaterial)) return;
  isGrey = on;
  std::vector<Component*> graphics;
  GetSceneObject()->GetComponentsInChildren(TypeOf<Graphic>(), true, graphics);
  const int32_t effect1 = GameLayers::UIEffect1(), effect3d = GameLayers::UI3DEffect();
  for (Component* c : graphics) {
    auto* g = static_cast<Graphic*>(c);
    SceneObject* o = g->GetSceneObject();
    // These tests look at the graphic's own object, not at its parents.
    if (As<UIEffect>(g) || o->CompareTag("UIEffect") || o->GetLayer() == effect1 ||
        o->GetLayer() == effect3d)
      continue;
    g->SetMaterial(on ? Ref<Material>(greyMaterial) : Ref<Material>());
  }
}

}  // namespace Corvath
