// 3D objects that scripts place under a UI rectangle, drawn as part of the UI: their renderers
// move to the UI 3D layers, take sorting orders from the window's sorting group (above the
// group canvas's own UI, in hierarchy order with its effects and nested canvases, below the
// band's top where the clear-depth canvas "UIClearZDepth" sits), and their clone materials get
// the transparent queue, an optional screen clip rectangle from the nearest rectangle mask and
// an optional grey look. Attach points under it are watched: when one gains a child (its effect
// has loaded), that effect is adopted and drawn whole in the UI.
#pragma once

#include <vector>

#include "kesto/canvas/masks/RectMask2D.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/scene/Component.h"
#include "ui/layering/sorting/IOverrideOrder.h"

namespace KestoEngine {
class Camera;
class Canvas;
}  // namespace KestoEngine

namespace Corvath {

class GameObjectAttach;

class UI3DModel : public KestoEngine::ScriptComponent,
                  public IOverrideOrder,
                  public KestoEngine::IClippable {
  KESTO_TYPE(UI3DModel, KestoEngine::ScriptComponent)

 public:
  struct RendererItem {
    KestoEngine::Renderer* renderer;
    int32_t order;
  };
  struct Adopted {
    KestoEngine::Handle<KestoEngine::Renderer> renderer;
    int32_t order;  // the sorting order it had when first adopted
  };

  UI3DModel() = default;

  KestoEngine::SceneObject* GetTarget() override;
  void SetIsGrey(bool isGray);
  void SetIsSupportClip(bool isSupportClip);
  void OnAddGameobject(KestoEngine::SceneObject* targetObj);
  void OnRemoveGameObject(KestoEngine::SceneObject* targetObj);
  void SetOverrideOrder(int32_t order, int32_t orderInterval, int32_t maxOrder,
                        int32_t& incOrder) override;
  void Clip(KestoEngine::Canvas* canvas, const KestoEngine::Rect& rect, bool valid) override;

  bool IsGrey() const noexcept { return isGray; }
  const KestoEngine::Vector4& CurClipRect() const noexcept { return curClipRect; }
  const std::vector<Adopted>& Renderers() const noexcept { return renderOrignalOrderDic; }
  KestoEngine::Canvas* GroupCanvas() const noexcept { return groupCanvas.TryGet(); }
  // Attach points whose effect has not yet loaded, with their object's child count then.
  size_t PendingAttaches() const noexcept { return gameObjectAttaches.size(); }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnParentChanged() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Reset();
  void Clear();
  void ResetRootCanvas();
  void SetReOrderRender();
  void RefreshRendersInGameObject(KestoEngine::SceneObject* obj);
  void RefreshCloneMaterialsInRender(KestoEngine::Renderer* renderer);
  void RefreshAllCloneMaterials();
  void RefreshClearZDepthOrder();
  void TryRemoveInvalidRenders();
  void RefreshAttachObjectInGameObject(KestoEngine::SceneObject* obj);
  void CheckAttacheObject();
  void TryRemoveInvalidGameObjectAttach();
  void TryAddClip();
  void TryRemoveClip();
  static void SetUI3DLayer(KestoEngine::Renderer* r);
  static void RevertLayer(KestoEngine::Renderer* r);

  KestoEngine::Handle<KestoEngine::Transform> rootCanvasTransform;
  KestoEngine::Handle<KestoEngine::Canvas> groupCanvas;
  std::vector<Adopted> renderOrignalOrderDic;
  bool isGray = false;
  bool isSupportClip = false;
  KestoEngine::Vector4 curClipRect{0};  // screen pixels: xMin, yMin, xMax, yMax; zero: none
  KestoEngine::Handle<KestoEngine::Canvas> clearZDepthCanvas;
  KestoEngine::Handle<KestoEngine::RectMask2D> lastMask;
  KestoEngine::Handle<KestoEngine::Camera> rootCamera;
  std::vector<RendererItem> items_;
  std::vector<std::pair<KestoEngine::Handle<GameObjectAttach>, int32_t>> gameObjectAttaches;
  double lastCheckChildTime = 0;  // seconds of game time of the last poll; 0 after a clear
  // The culling modes to give back, by the object a script added.
  std::vector<std::pair<KestoEngine::Handle<KestoEngine::SceneObject>, int32_t>>
      animatorCullModeDic;
};

}  // namespace Corvath
