// The graphic of a stencil mask's "ClearMask" child: a UI effect under the mask draws after the
// mask's own batch, so the mask keeps its stencil written (no pop draw) and this graphic, sorted
// after the masked effects, takes the stencil back to 0 over the mask's rectangle, drawing no
// colour.
#pragma once

#include "kesto/canvas/graphics/Graphic.h"

namespace Corvath {

class ClearMaskGraphic : public KestoEngine::Graphic, public KestoEngine::IMaterialModifier {
  KESTO_TYPE(ClearMaskGraphic, KestoEngine::Graphic)

 public:
  ClearMaskGraphic() = default;
  // The stencil-clearing variant of `base`, held in the stencil-material cache.
  KestoEngine::Ref<KestoEngine::Material> GetModifiedMaterial(
      const KestoEngine::Ref<KestoEngine::Material>& base) override;
  KestoEngine::Material* UnmaskMaterial() const noexcept { return m_UnmaskMaterial.get(); }
  // The mask's pop draw was switched off for the effects; it comes back when this goes.
  bool tookPopDraw = false;
  // Set when its object is on its way out (destroys wait for the frame's end): no effect counts
  // it as the mask's ClearMask any more.
  bool released = false;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  KestoEngine::Ref<KestoEngine::Material> m_UnmaskMaterial;
};

}  // namespace Corvath
