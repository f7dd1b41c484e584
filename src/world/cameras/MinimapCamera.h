// The minimap's camera: an orthographic camera over the world that does not render by itself,
// and the transforms between world positions and map coordinates (centre 0, edges at 0.5,
// x scaled by the map's height over width, turned by the map's yaw).
#pragma once

#include "kesto/base/objects/Handle.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/scene/Component.h"

namespace Corvath {

class MinimapCamera final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(MinimapCamera, KestoEngine::ScriptComponent)

 public:
  MinimapCamera() = default;
  static void Describe(KestoEngine::Fields<MinimapCamera>& fields);

  static MinimapCamera* Instance() { return instance.TryGet(); }
  KestoEngine::Ref<KestoEngine::Texture2D> mapTexture;
  int32_t mapTextureWidth = 512, mapTextureHeight = 512;
  float snapEulerAnglesY = 0;  // the map's yaw, degrees
  KestoEngine::Handle<KestoEngine::Camera> mapCamera;
  KestoEngine::Vector2 cameraOrigin{0};  // world x and z of the map's lower left corner
  float cameraOrthSize = 0, cameraOrthRadio = 1;

  KestoEngine::Vector2 TransformWorldToUV(const KestoEngine::Vector3& pos) const;
  KestoEngine::Vector3 TransformUVToWorld(const KestoEngine::Vector2& uv) const;

  void OnCreate() override;
  void OnDestroy() override;

 private:
  static KestoEngine::Handle<MinimapCamera> instance;
};

}  // namespace Corvath
