// A particle effect (or any renderers) inside a UI window, made to behave like UI: it takes its
// place in the window's sorting group and spreads the order over its renderers by their
// authored orders; it puts them on the layer "UIEffect1"; it carries the fade of the canvas
// groups above it ("_AlphaMultiplier") and a rectangle mask's cut (the keyword "Mask_ClipRect"
// with "_ClipRect" in screen pixels) into their clone materials, and hides them while the mask
// culls it. Under a stencil mask (with mask support on) the clones take the stencil test the
// canvas gave the effect's graphic, the mask keeps its stencil written past its own batch, and a
// "ClearMask" child of the mask, sorted after the effects, clears it. Clones are made only while
// something needs them; the shared materials come back as soon as nothing does.
#pragma once

#include <vector>

#include "kesto/canvas/graphics/Graphic.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "ui/layering/sorting/ClearMaskGraphic.h"
#include "ui/layering/sorting/IOverrideOrder.h"

namespace KestoEngine {
class CanvasGroup;
class Mask;
class ParticleSystem;
}  // namespace KestoEngine

namespace Corvath {

class UIEffect : public KestoEngine::MaskableGraphic, public IOverrideOrder {
  KESTO_TYPE(UIEffect, KestoEngine::MaskableGraphic)

 public:
  struct RendererItem {
    KestoEngine::Handle<KestoEngine::Renderer> renderer;
    int32_t order = 0;
  };
  // The stencil properties of the clone materials and their unmasked values, index for index.
  static const char* const StencilPropertyName[6];
  static const int32_t StencilPropertyValue[6];

  UIEffect() = default;
  static void Describe(KestoEngine::Fields<UIEffect>& fields);

  // A standing option: the clones draw with "_ZTest" 8 (always) and are kept.
  bool isOffZTest = false;
  // Lets the particles run on while the engine's time scale is about 0.
  bool IsIgnoreTimeScale = false;
  int32_t orderOffset = 0;

  KestoEngine::SceneObject* GetTarget() override;
  void SetOverrideOrder(int32_t order, int32_t orderInterval, int32_t maxOrder,
                        int32_t& incOrder) override;
  void SetIsSupportMask(bool isSupportMask);
  bool IsSupportMask() const noexcept { return isSupportMask; }
  bool IsCliped() const noexcept { return isCliped; }
  bool IsMasked() const noexcept { return isMasked; }
  bool IsCulled() const noexcept { return culled_; }
  float CanvasGroupAlpha() const noexcept { return canvasGroupAlpha; }
  KestoEngine::Canvas* GroupCanvas() const noexcept { return groupCanvas.TryGet(); }
  const std::vector<RendererItem>& Renderers() const noexcept { return renderDic; }

  void Clip(KestoEngine::Canvas* canvas, const KestoEngine::Rect& rect, bool valid) override;
  void ResetRootCanvas();
  // Reads the canvas groups' alpha again (a frame step does it too).
  void UpdateAlpha();

  KestoEngine::Texture* MainTexture() const override { return nullptr; }
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnParentChanged() override;
  void OnDestroy() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 protected:
  void OnPopulateMesh(KestoEngine::VertexHelper& vh) override { vh.Clear(); }
  // The graphic's stencil-tested material, then its stencil copied into the clones.
  KestoEngine::Ref<KestoEngine::Material> ModifiedMaterial() override;

 private:
  void ResetRootCamera();
  void ResetCanvasGroupList();
  void TrySetZTestOff();
  void TryResumeSharedMaterials();
  void ResumeClipMaskState();
  void CullChanged(bool cull);
  void CopyStencil(KestoEngine::Material* drawn);
  void TryAddClearMaskGraphic();
  // `leaving` is an effect that no longer counts as needing the "ClearMask" (being disabled,
  // destroyed or switched off).
  void TryRemoveClearMaskGraphic(const UIEffect* leaving);
  void UpdateEffectInTimeScaleZero();
  template <class F>
  void ForEachClone(F&& f);

  KestoEngine::Handle<KestoEngine::Transform> rootCanvasTransform;
  KestoEngine::Handle<KestoEngine::Canvas> groupCanvas;
  std::vector<RendererItem> renderDic;  // recorded at creation, in hierarchy order
  std::vector<RendererItem> sortOrderList;
  std::vector<KestoEngine::Handle<KestoEngine::ParticleSystem>> particleSystems;
  bool particlesCollected_ = false;
  float deltaTime = 0;
  float timeAtLastFrame = 0;  // seconds of the frame clock
  bool isCliped = false;
  std::vector<KestoEngine::Handle<KestoEngine::CanvasGroup>> canvasGroupList;
  float canvasGroupAlpha = 1;
  bool isSupportMask = false;
  bool isMasked = false;
  bool culled_ = false;
  KestoEngine::Handle<KestoEngine::Camera> rootCamera;
  KestoEngine::Handle<ClearMaskGraphic> clearMaskGraphic;  // the one this effect made
};

}  // namespace Corvath
