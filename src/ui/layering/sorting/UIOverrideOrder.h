// A nested canvas inside a UI window that takes its sorting order from the window's sorting
// group, so that it draws at its hierarchy place among the window's effects and 3D models. With
// isSupportClip it also hands a rectangle mask's clip rect on to the graphics below it.
#pragma once

#include "kesto/canvas/masks/RectMask2D.h"
#include "kesto/scene/Component.h"
#include "ui/layering/sorting/IOverrideOrder.h"

namespace Corvath {

class UIOverrideOrder : public KestoEngine::ScriptComponent,
                        public IOverrideOrder,
                        public KestoEngine::IClippable {
  KESTO_TYPE(UIOverrideOrder, KestoEngine::ScriptComponent)

 public:
  UIOverrideOrder() = default;
  static void Describe(KestoEngine::Fields<UIOverrideOrder>& fields);

  bool isSupportClip = false;

  KestoEngine::SceneObject* GetTarget() override;
  void SetOverrideOrder(int32_t order, int32_t orderInterval, int32_t maxOrder,
                        int32_t& incOrder) override;
  void ResetRootCanvas();
  void Clip(KestoEngine::Canvas* canvas, const KestoEngine::Rect& rect, bool valid) override;
  KestoEngine::Canvas* GroupCanvas() const noexcept { return groupCanvas.TryGet(); }
  KestoEngine::RectMask2D* LastMask() const noexcept { return lastMask.TryGet(); }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnParentChanged() override;
  void OnDestroy() override;

 private:
  void TryAddClip();
  void TryRemoveClip();
  void ClipBelow(KestoEngine::Canvas* canvas, const KestoEngine::Rect& rect, bool valid);
  KestoEngine::Handle<KestoEngine::Canvas> groupCanvas;
  KestoEngine::Handle<KestoEngine::RectMask2D> lastMask;
};

}  // namespace Corvath
