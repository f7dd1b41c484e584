// A blurred still of the 3D scene for the UI: SnapShot registers the blur feature for the
// camera's next frames, shows the still in a raw image, and after the blur has run on the main
// camera calls the script function that closes it. The still lasts until DelSnapShotImg.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/scene/Component.h"
#include "render/features/snapshots/SnapshotFeatures.h"
#include "tolk/state/LuaRef.h"

namespace RazEngine {

class UICameraSnapshotJ7 : public KestoEngine::ScriptComponent {
  KESTO_TYPE(UICameraSnapshotJ7, KestoEngine::ScriptComponent)

 public:
  UICameraSnapshotJ7() = default;
  static void Describe(KestoEngine::Fields<UICameraSnapshotJ7>& fields);

  float gaussianMaxRadius = 1.5f;
  int32_t iteration = 1;  // blur levels, 0 to 10
  RtDimensionSize rtSise = RtDimensionSize::Percent30;

  KestoEngine::Handle<KestoEngine::Camera> camera;
  std::unique_ptr<BlurNewJ7> blur;
  std::unique_ptr<GrabJ7> grab;
  KestoEngine::Ref<KestoEngine::RenderTexture> blurTexture, grabTexture;
  bool enableBlur = false, enableGrab = false;
  int32_t nextStopRender = 0;
  KestoEngine::Ref<tolk::LuaRef> tryCloseMainCamera;

  void SnapShot(KestoEngine::RawImage* blurRT);
  void SetCloseMainCameraFunc(KestoEngine::Ref<tolk::LuaRef> fn) {
    tryCloseMainCamera = std::move(fn);
  }
  void DelSnapShotImg();
  void DelGrabImg();
  using GrabCallback = std::function<void(KestoEngine::Texture*)>;
  KestoEngine::RenderTexture* GetGrabTex(GrabCallback onGrab, int32_t width, int32_t height);
  // Writes the source (into `frame` at (destX, destY) when given) as PNG; false when writing
  // fails.
  static bool SaveGrabTexture(KestoEngine::RenderTexture* source, const std::string& path,
                              KestoEngine::Texture2D* frame, int32_t destX, int32_t destY);

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void RegisterBlur();
  void UnregisterBlur();
  void RegisterGrab();
  void UnregisterGrab();
  KestoEngine::Routine WaitGrab(GrabCallback onGrab);
};

// The older camera blur effect: its material made from "Game/PostEffect/GaussianBlur" when that
// shader exists. The engine's camera image effects never run under this pipeline, so it draws
// nothing here.
class GaussianBlur : public KestoEngine::ScriptComponent {
  KESTO_TYPE(GaussianBlur, KestoEngine::ScriptComponent)

 public:
  GaussianBlur() = default;
  static void Describe(KestoEngine::Fields<GaussianBlur>& fields);
  KestoEngine::Ref<KestoEngine::Shader> shader;  // not used for the material
  float BlurRadius = 1;
  int32_t downSample = 1, iteration = 1;
  KestoEngine::Material* GetMaterial();

 private:
  KestoEngine::Ref<KestoEngine::Material> _material;
};

}  // namespace RazEngine
