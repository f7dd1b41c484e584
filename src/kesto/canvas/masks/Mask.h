// Stencil masks: the graphic on a mask's object writes a stencil bit where it draws, and every
// maskable graphic below draws only where all the masks above it have written. Masks nest up to
// eight deep, each taking the next bit. After its children, a mask draws its shape once more to
// take its bit back off (the pop draw), so that what follows is not cut; that draw can be
// switched off. The graphic of the mask itself may be hidden: it then writes the stencil only.
#pragma once

#include "kesto/canvas/graphics/Graphic.h"
#include "kesto/gfx/shaders/RenderState.h"

namespace KestoEngine {

class Mask : public UIBehaviour, public IMaterialModifier {
  KESTO_TYPE(Mask, UIBehaviour)

 public:
  Mask() = default;
  static void Describe(Fields<Mask>& fields);

  bool ShowMaskGraphic() const noexcept { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool on);
  // Whether the shape is drawn again after the children to clear the mask's bit.
  bool PopDraw() const noexcept { return popDraw_; }
  void SetPopDraw(bool on);

  Graphic* GetGraphic() const;
  // On, and with a graphic to mask by.
  bool MaskEnabled() const;
  // The material of the pop draw; null when there is none.
  Material* PopMaterial() const noexcept { return unmask_.get(); }

  Ref<Material> GetModifiedMaterial(const Ref<Material>& base) override;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Masks on the parents of `t` (not on `t` itself), up to the canvas that sorts on its own.
  static int StencilDepth(Transform* t);

 private:
  // Every graphic at and below the mask takes its materials again.
  void Touch();
  void ReleaseMaterials();
  bool showMaskGraphic_ = true;
  bool popDraw_ = true;
  Ref<Material> mask_, unmask_;
};

// The counted cache of stencil materials: one a base material and stencil setting, alive while
// held.
class StencilMaterial {
 public:
  struct Setting {
    int ref = 0;
    StencilOp op = StencilOp::Keep;
    CompareFunction compare = CompareFunction::Always;
    int readMask = 0xff, writeMask = 0xff;
    bool hidden = false;  // writes the stencil only, no colour
    auto Tie() const { return std::tie(ref, op, compare, readMask, writeMask, hidden); }
  };
  static Ref<Material> Add(Material* base, const Setting& s);
  // Gives back one hold; null is ignored.
  static void Remove(const Ref<Material>& m);
  static int CachedCount();
  // Brings the cached materials up to date with their bases' values, the stencil's own kept.
  static void Refresh();
};

}  // namespace KestoEngine
