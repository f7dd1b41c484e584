// A gradient sky installed as the scene's sky material: a 1-pixel-wide texture of the sky's
// colours from bottom to top, with optional sun, moon and star-space layers and a second
// gradient that can be blended in.
#pragma once

#include "kesto/base/color/Gradient.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/SceneObject.h"

namespace RazEngine {

class Sky : public KestoEngine::ScriptComponent {
  KESTO_TYPE(Sky, KestoEngine::ScriptComponent)

 public:
  enum class EnumTextureSize : int32_t {
    _32x1 = 32,
    _64x1 = 64,
    _128x1 = 128,
    _256x1 = 256,
    _512x1 = 512,
    _1024x1 = 1024
  };

  Sky();
  static void Describe(KestoEngine::Fields<Sky>& fields);

  KestoEngine::Ref<KestoEngine::Shader> SkyboxShader;
  KestoEngine::Gradient SkyGradient;
  EnumTextureSize TextureSize = EnumTextureSize::_32x1;
  KestoEngine::Color SunColor{0.51f, 0.32f, 0.03f, 1};
  float SunOffset = 0;
  KestoEngine::Ref<KestoEngine::Texture2D> MoonTex;
  float MoonRotX = 45, MoonRotY = 0, MoonSize = 0.8f, MoonAlpha = 0;
  KestoEngine::Ref<KestoEngine::Texture> SpaceTex;
  float SpaceRotX = 0, SpaceRotY = 0, SpaceRotZ = 0, SpaceAlpha = 0;
  float Stretch = 16, Exposure = 1;

  bool isBlending = false;
  float _blendFactor = 0;
  KestoEngine::Gradient _blendGradient;

  void SetGradient(const KestoEngine::Gradient& gradient);
  // A null gradient logs a warning and changes nothing.
  void StartBlending(const KestoEngine::Gradient* gradient);
  void UpdateBlending(float factor);
  void StopBlending();

  KestoEngine::Material* SkyMaterial() const noexcept { return _material.get(); }
  KestoEngine::Texture2D* GradientTexture() const noexcept { return _tex0.get(); }

  void OnUpdate() override;
  void OnDisable() override;

 private:
  bool PrepareMaterial();
  void UpdateMaterial();
  static void Fill(KestoEngine::Ref<KestoEngine::Texture2D>& tex, bool& dirty, int height,
                   const KestoEngine::Gradient& gradient);
  KestoEngine::Ref<KestoEngine::Material> _material;
  KestoEngine::Ref<KestoEngine::Texture2D> _tex0, _tex1;
  bool _tex0Dirty = true, _tex1Dirty = true;
};

// A cloud layer mesh drawn every frame at the origin, for every camera.
class Cloud : public KestoEngine::ScriptComponent {
  KESTO_TYPE(Cloud, KestoEngine::ScriptComponent)

 public:
  Cloud() = default;
  static void Describe(KestoEngine::Fields<Cloud>& fields);

  KestoEngine::Handle<KestoEngine::SceneObject> SkyDome;
  KestoEngine::Ref<KestoEngine::Shader> CloudShader;
  KestoEngine::Ref<KestoEngine::Texture2D> CloudTexture;
  int32_t CloudTextureTiling = 1;
  float AlphaSaturation = 1.5f, RotateSpeed = 0.5f;
  KestoEngine::Color SkyColor = KestoEngine::Color::White();
  bool EnableLightColor = false;
  KestoEngine::Color LightColor{0.8f, 1, 1, 1};
  float LightStep = 0.002f, LightStrength = 0.4f;
  KestoEngine::Handle<KestoEngine::Transform> LightTransform;
  int32_t DrawLayer = 0;  // not read

  KestoEngine::Material* CloudMaterial() const noexcept { return _material.get(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  bool PrepareMaterial();
  void UpdateMaterial();
  KestoEngine::Ref<KestoEngine::Mesh> _mesh;
  KestoEngine::Ref<KestoEngine::Material> _material;
  // What the frame draws: a renderer of its own at the origin, on layer 0, without shadows.
  KestoEngine::Ref<KestoEngine::SceneObject> drawn_;
};

}  // namespace RazEngine

KESTO_ENUM_NAMES(RazEngine::Sky::EnumTextureSize, {"_32x1", 32}, {"_64x1", 64}, {"_128x1", 128},
                 {"_256x1", 256}, {"_512x1", 512}, {"_1024x1", 1024})
