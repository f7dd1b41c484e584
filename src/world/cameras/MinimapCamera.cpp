/*
 * Takes the camera's orthographic size and position once, on creation, and derives from them the
 * square of world the map covers. The two transforms work from these stored values and not from
 * the camera, so OnCreate has to run before them. They undo each other in x and z, while height
 * does not survive the trip.
 */
#include "world/cameras/MinimapCamera.h"

#include <cmath>

#include "kesto/base/Log.h"
#include "kesto/base/maths/Rotation.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(MinimapCamera)

Handle<MinimapCamera> MinimapCamera::instance;

void MinimapCamera::Describe(Fields<MinimapCamera>& f) {
  f.Add("mapTexture", &MinimapCamera::mapTexture,
        "kept for scripts to read; the camera does not use it")
      .Add("mapTextureWidth", &MinimapCamera::mapTextureWidth,
           "the map's width in pixels, for its aspect")
      .Add("mapTextureHeight", &MinimapCamera::mapTextureHeight,
           "the map's height in pixels, for its aspect")
      .Add("snapEulerAnglesY", &MinimapCamera::snapEulerAnglesY, "the map's yaw, degrees");
}

void MinimapCamera::OnCreate() {
  if (instance) Log::Error("Assertion failed: a second MinimapCamera");
  Camera* cam = GetSceneObject()->GetComponent<Camera>();
  if (!cam) Log::Error("Assertion failed: the MinimapCamera has no camera");
  if (cam && !cam->orthographic)
    Log::Error("Assertion failed: the minimap camera is not orthographic");
  // The newest camera takes the place even when the check above has logged an error.
  instance = this;
  if (!cam) return;
  mapCamera = cam;
  cam->SetEnabled(false);
  cameraOrthSize = cam->orthographicSize;
  // Cast before dividing: a map 1024 wide and 512 high gives 0.5, where integers would give 0.
  cameraOrthRadio = static_cast<float>(mapTextureHeight) / static_cast<float>(mapTextureWidth);
  const Vector3 p = GetTransform()->Position();
  // The size is half the side of the square: a camera at x 100, z 50 with size 40 puts the corner
  // at (60, 10).
  cameraOrigin = {p.x - cameraOrthSize, p.z - cameraOrthSize};
  if (snapEulerAnglesY == 0) {  // the running game is always playing
    // A yaw already set is kept, so 0 stands for "take the camera's". fmod keeps the sign, hence
    // -90 becomes 270.
    float yaw = std::fmod(GetTransform()->EulerAngles().y, 360.0f);
    snapEulerAnglesY = yaw < 0 ? yaw + 360 : yaw;
  }
}

// Each instance clears only itself: a newer map's camera stays registered.
void MinimapCamera::OnDestroy() {
  if (instance.TryGet() == this) instance = nullptr;
}

Vector2 MinimapCamera::TransformWorldToUV(const Vector3& pos) const {
  // With the corner at x 60 and size 40, world x 120 gives 60 / 80 - 0.5 = 0.25.
  const Vector3 w((pos.x - cameraOrigin.x) / (2 * cameraOrthSize) - 0.5f, pos.y,
                  (pos.z - cameraOrigin.y) / (2 * cameraOrthSize) - 0.5f);
  const Vector3 v = Rotation::Euler(0, -snapEulerAnglesY, 0) * w;
  return {v.x * cameraOrthRadio, v.z};
}

Vector3 MinimapCamera::TransformUVToWorld(const Vector2& uv) const {
  // The steps are undone in reverse: the aspect comes off x first, then the yaw is turned back.
  const Vector3 v =
      Rotation::Euler(0, snapEulerAnglesY, 0) * Vector3(uv.x / cameraOrthRadio, 0, uv.y);
  return {cameraOrigin.x + cameraOrthSize * 2 * (v.x + 0.5f), v.y,
          cameraOrigin.y + cameraOrthSize * 2 * (v.z + 0.5f)};
}

}  // namespace Corvath
