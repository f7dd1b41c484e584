// The older camera image effects: a one-frame snapshot of the scene through a second camera
// into the raw image "GameRoot/UILayer/SnapShotBackground", and the camera post effects with
// their colour lookup table converted from a 256 x 16 strip. Both drew in the engine's camera
// image-effect callback, which this pipeline never runs; what they do outside it (setting the
// cameras and the image up, converting the table) is here.
#pragma once

#include "kesto/base/color/Color.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/scene/Component.h"

namespace RazEngine {

class CameraSnapshot : public KestoEngine::ScriptComponent {
  KESTO_TYPE(CameraSnapshot, KestoEngine::ScriptComponent)

 public:
  CameraSnapshot() = default;
  static void Describe(KestoEngine::Fields<CameraSnapshot>& fields);

  KestoEngine::Ref<KestoEngine::Shader> blurPassShader;
  bool isSnapShoting = false;
  int32_t nextStopRender = 0;  // frames since the snapshot began
  KestoEngine::Handle<KestoEngine::Camera> camera, sceneCamera;
  KestoEngine::Handle<KestoEngine::RawImage> snapshotImg;
  KestoEngine::Ref<KestoEngine::RenderTexture> renderTexture;
  KestoEngine::Ref<KestoEngine::Material> blurPassMaterial;

  // Once until DelSnapShotImg: the camera takes the main camera's place and view for a frame
  // and renders into the background image's texture; the main camera is off meanwhile.
  void SnapShot();
  // Gives the main camera back and clears the image.
  void DelSnapShotImg();

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;
};

class CameraPostEffects : public KestoEngine::ScriptComponent {
  KESTO_TYPE(CameraPostEffects, KestoEngine::ScriptComponent)

 public:
  CameraPostEffects() = default;
  static void Describe(KestoEngine::Fields<CameraPostEffects>& fields);

  bool Blur = false;
  float BlurAmount = 1;
  KestoEngine::Ref<KestoEngine::Texture> BlurMask;
  int32_t NumberOfPasses = 3;  // 1 to 5
  bool Bloom = false;
  KestoEngine::Color BloomColor = KestoEngine::Color::White();
  float BloomAmount = 1, BloomThreshold = 0, softKnee = 0.5f;
  bool LUT = false;
  int32_t LutDimension = 2;  // 2: a 2D table; anything else: a 16^3 volume
  float LutAmount = 0;
  KestoEngine::Ref<KestoEngine::Texture2D> SourceLut;  // 256 x 16: 16 slices of 16 x 16
  bool ImageFiltering = false;
  float Contrast = 0, Brightness = 0, Saturation = 0, Exposure = 0, Gamma = 0;
  bool ChromaticAberration = false;
  float Offset = 0;
  bool Vignette = false;
  float VignetteValue = 1;
  KestoEngine::Ref<KestoEngine::Material> material;

  KestoEngine::Texture2D* Converted2D() const noexcept { return converted2D.get(); }
  KestoEngine::Texture3D* Converted3D() const noexcept { return converted3D.get(); }

  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Convert(KestoEngine::Texture2D* lut);
  int32_t previousLutDimension = 0;
  KestoEngine::Texture2D* previous = nullptr;  // compared by identity only
  KestoEngine::Ref<KestoEngine::Texture2D> converted2D;
  KestoEngine::Ref<KestoEngine::Texture3D> converted3D;
};

}  // namespace RazEngine
