// Cameras: a view into the scene with its projection, viewport, target, clear settings and the
// layers it sees. The render pipeline gets the enabled cameras each frame, ordered by depth.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "kesto/base/color/Color.h"
#include "kesto/base/geometry/Bounds.h"
#include "kesto/base/geometry/Ray.h"
#include "kesto/base/maths/Matrix4.h"
#include "kesto/gfx/pipeline/ViewRect.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/scene/Component.h"

namespace KestoEngine {

enum class CameraClearFlags : uint8_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A plane as (normal, distance): a point p is on the inside when dot(normal, p) + distance >= 0.
using Plane = Vector4;
using FrustumPlanes = std::array<Plane, 6>;  // left, right, bottom, top, near, far

class Camera : public Behaviour {
  KESTO_TYPE(Camera, Behaviour)

 public:
  // Told of one camera at a moment of its frame.
  using CameraCallback = Callback<struct CameraCallbackTag, void(Camera*)>;
  Camera() = default;
  static void Describe(Fields<Camera>& fields);

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float depth = 0.0f;             // lower depths render first
  uint32_t cullingMask = 0xffffffffu;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
  ViewRect rect;  // fractions of the target
  Ref<RenderTexture> targetTexture;

  // The viewport in pixels of the target (the screen, or targetTexture).
  ViewRect PixelRect() const;
  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  // World to camera space (+Z forward, left-handed).
  glm::mat4 WorldToCameraMatrix() const;
  // Camera to clip space.
  glm::mat4 ProjectionMatrix() const;
  // The projection as the GPU takes it; GL needs no change, rendering into a texture or not.
  glm::mat4 GpuProjectionMatrix(bool renderIntoTexture) const;
  // What culling tests against: ProjectionMatrix() * WorldToCameraMatrix(), unless one is set.
  glm::mat4 CullingMatrix() const;
  void SetCullingMatrix(const glm::mat4& m);
  void ResetCullingMatrix() { customCulling_ = false; }
  FrustumPlanes CalculateFrustumPlanes() const;
  // The projection with its near plane laid onto a camera-space plane (xyz its normal, pointing
  // to the side that stays visible; w its distance), the far plane tilted to keep the view's
  // corners: what a mirror's camera draws with, so nothing behind the mirror shows.
  glm::mat4 CalculateObliqueMatrix(const Vector4& clipPlane) const;

  // World point to pixels (x, y from the bottom left of the viewport's target; z the distance
  // along the view in world units).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  // Pixels (from the bottom left of the target) to viewport fractions; z is kept.
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  // The ray from the near plane through a pixel of the target.
  Ray ScreenPointToRay(const Vector3& screen) const;

  // The first enabled camera on an object tagged "MainCamera"; null when none.
  static Camera* Main();
  // The enabled cameras, ordered by depth (then by when they were enabled).
  static void GetAllCameras(std::vector<Camera*>& out);

  void OnEnable() override;
  void OnDisable() override;

 private:
  glm::mat4 culling_{1.0f};
  bool customCulling_ = false;
  int64_t enableOrder_ = 0;
};

// Planes from a view-projection matrix (GL clip space), normals pointing inwards, normalised.
FrustumPlanes PlanesFromMatrix(const glm::mat4& viewProjection);
// Whether a box is at least partly inside all six planes.
bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds);

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::CameraClearFlags, {"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3},
                 {"Nothing", 4})
