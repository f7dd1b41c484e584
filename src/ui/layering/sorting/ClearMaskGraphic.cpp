/*
 * Swaps in a stencil-zeroing material and gives back the cache entry it holds on disable and
 * destroy.
 */
#include "ui/layering/sorting/ClearMaskGraphic.h"

#include "kesto/canvas/masks/Mask.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(ClearMaskGraphic)

Ref<Material> ClearMaskGraphic::GetModifiedMaterial(const Ref<Material>& base) {
  // Writes 0 wherever it draws, whatever is there, and no colour.
  Ref<Material> made = StencilMaterial::Add(
      base.get(), {1, StencilOp::Zero, CompareFunction::Always, 0xff, 0xff, true});
  // The new variant is taken before the old one is returned, so an entry that serves both stays
  // held throughout.
  StencilMaterial::Remove(m_UnmaskMaterial);
  m_UnmaskMaterial = made;
  return made;
}

void ClearMaskGraphic::OnDisable() {
  Graphic::OnDisable();
  StencilMaterial::Remove(m_UnmaskMaterial);
  m_UnmaskMaterial = nullptr;
}

void ClearMaskGraphic::OnDestroy() {
  Graphic::OnDestroy();
  StencilMaterial::Remove(m_UnmaskMaterial);
  m_UnmaskMaterial = nullptr;
}

}  // namespace Corvath
