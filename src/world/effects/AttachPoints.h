// Placeholders whose content the scripts load on demand, and small world components around
// them. GameObjectAttach marks where an effect is to be attached and LoadRawImage a raw image
// whose texture is to be loaded; neither loads anything: they report becoming enabled,
// disabled and destroyed to whoever listens (the game's event dispatcher, which batches the
// reports to the scripts once a frame). AttachTransform follows a transform; Fazhen fits a
// ground circle to a skill's size and time; TrailRendererController clears trails on reuse.
#pragma once

#include <string>
#include <vector>

#include "core/AssetID.h"
#include "kesto/animation/Animator.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/particles/TrailRenderer.h"
#include "kesto/scene/Component.h"

namespace KestoEngine {
class UIRect;
}

namespace Corvath {

// Where the attach and raw-image reports go. The game's event dispatcher installs itself while
// its single instance lives; without it no report is made.
class AttachReports {
 public:
  virtual ~AttachReports() = default;
  virtual void OnGameObjAttachEnable(KestoEngine::Component* attach) = 0;
  virtual void OnGameObjAttachDisable(KestoEngine::Component* attach) = 0;
  virtual void OnGameObjAttachDestroyed(KestoEngine::Component* attach) = 0;
  virtual void OnLoadRawImageEnable(KestoEngine::Component* image) = 0;
  virtual void OnLoadRawImageDisable(KestoEngine::Component* image) = 0;
  virtual void OnLoadRawImageDestroy(KestoEngine::Component* image) = 0;

  static AttachReports* Installed() noexcept;
  static void Install(AttachReports* reports) noexcept;
};

class GameObjectAttach final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(GameObjectAttach, KestoEngine::ScriptComponent)

 public:
  GameObjectAttach() = default;
  static void Describe(KestoEngine::Fields<GameObjectAttach>& fields);

  float delayTime = 0;  // seconds of frame time before the enable report
  bool isDisableEffect = false;
  int32_t effectOverrideQualityLevel = -1;
  AssetID asset;
  bool IsSyncLayer = true;

  void OnLoadComplete(KestoEngine::SceneObject* effect);
  void SetIsDisableEffect(bool disable);
  void SetIsSceneOptimize(bool disable, int32_t effectOverrideQualityLevel);
  bool IsSceneOptimize() const noexcept { return isDisableEffect; }
  const std::string& BundleName() const noexcept { return asset.bundleName; }
  void SetBundleName(std::string v) { asset.bundleName = std::move(v); }
  const std::string& AssetName() const noexcept { return asset.assetName; }
  void SetAssetName(std::string v) { asset.assetName = std::move(v); }
  const AssetID& Asset() const noexcept { return asset; }
  void SetAsset(const AssetID& v) {
    if (!(v == asset)) asset = v;
  }
  bool IsDisabled() const noexcept { return m_disable; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void RequestEnableReport();
  bool m_disable = false;
};

class LoadRawImage final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(LoadRawImage, KestoEngine::ScriptComponent)

 public:
  LoadRawImage() = default;
  static void Describe(KestoEngine::Fields<LoadRawImage>& fields);
  std::string BundleName, AssetName;
  bool AutoFitNativeSize = false, AutoUpdateAspectRatio = false;

  void SetTexture(KestoEngine::Texture2D* texture);
  void DestroyRawImageTexture();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  KestoEngine::Handle<KestoEngine::RawImage> rawImage_;
};

class AttachTransform final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(AttachTransform, KestoEngine::ScriptComponent)

 public:
  AttachTransform() = default;
  static void Describe(KestoEngine::Fields<AttachTransform>& fields);
  KestoEngine::Handle<KestoEngine::Transform> target;
  KestoEngine::Vector3 offset{0};
  KestoEngine::Vector3 rotation{0};  // Euler degrees
  void OnLateUpdate() override;
};

class Fazhen final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(Fazhen, KestoEngine::ScriptComponent)

 public:
  Fazhen() = default;
  static void Describe(KestoEngine::Fields<Fazhen>& fields);
  KestoEngine::Vector2 originalSize{0};
  KestoEngine::Handle<KestoEngine::Animator> animator;
  float originalSpeed = 1, originalTime = 0, initSpeed = -1;

  void SetSize(KestoEngine::Vector2 size);
  void SetRotateY(float angle);
  void Play(float elapse_time, float total_time);
  void SetInitSpeed(float speed) { initSpeed = speed; }
  void OnCreate() override;

 private:
  // Takes the animator's speed and state length once it has bound (children are created after
  // their parent, so an animator below may not have bound yet when this one is created).
  void TakeAnimatorValues();
  bool animatorValuesTaken_ = false;
};

class TrailRendererController final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(TrailRendererController, KestoEngine::ScriptComponent)

 public:
  struct TrailRendererItem {
    KestoEngine::Handle<KestoEngine::TrailRenderer> renderer;
    KestoEngine::Vector3 lastPosition{0};
  };
  TrailRendererController() = default;
  void RefreshTrailRender();
  const std::vector<TrailRendererItem>& Items() const noexcept { return trailRendererList_; }
  void OnEnable() override;

 private:
  std::vector<TrailRendererItem> trailRendererList_;
  bool collected_ = false;
};

class RectTransformExtensions {
 public:
  // Local scale one, local rotation none.
  static void Reset(KestoEngine::UIRect& rect);
};

}  // namespace Corvath
