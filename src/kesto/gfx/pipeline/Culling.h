// Culling: which renderers and lights a camera sees. Renderers are tested by their world boxes
// against the frustum and by layer against the camera's culling mask; lights by their range.
// The results are reused frame after frame, so a warm frame allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "kesto/base/geometry/Bounds.h"
#include "kesto/gfx/lighting/Light.h"
#include "kesto/gfx/pipeline/Camera.h"

namespace KestoEngine {

class Renderer;
class Mesh;

struct CullingParameters {
  FrustumPlanes planes{};
  glm::mat4 worldToCamera{1}, projection{1};
  Vector3 position{0};
  Vector3 forward{0, 0, 1};
  uint32_t cullingMask = 0xffffffffu;
  // The rendering layers of the renderers that the cull's draws take; all ones takes every
  // renderer, whatever its layers. A renderer outside them is still marked visible when seen, but
  // left out of the results and not made ready to draw.
  uint32_t renderingLayerMask = 0xffffffffu;
  bool orthographic = false;
  float shadowDistance = 50.0f;  // world units from the camera that shadows reach
  const Camera* camera = nullptr;

  // False (and `out` untouched) for a camera with an empty viewport or a broken projection.
  static bool FromCamera(const Camera& camera, CullingParameters& out);
};

struct VisibleRenderer {
  Renderer* renderer;
  Mesh* mesh;
  glm::mat4 localToWorld;
  Bounds bounds;
  float distance;  // from the camera to the box centre along the view
};

struct VisibleLight {
  Light* light;
  LightType type;
  Color finalColor;
  glm::mat4 localToWorld;
  float range;
  float spotAngle;
};

class CullingResults {
 public:
  std::vector<VisibleRenderer> renderers;
  // Directional lights first, then the others by distance from the camera.
  std::vector<VisibleLight> visibleLights;
  CullingParameters parameters;

  // The box around the visible shadow casters a light can reach; false when there are none.
  bool GetShadowCasterBounds(int visibleLightIndex, Bounds& out) const;
};

class CullingSystem {
 public:
  // Fills `out` (its storage reused). Marks each renderer visible or not.
  static void Cull(const CullingParameters& params, CullingResults& out);
  // The frame count (Time::FrameCount) of the last cull; -1 before any. Whoever reads a
  // renderer's visibility asks this first, as a renderer no camera looked at is not hidden.
  static int64_t LastCullFrame() noexcept;
  // Culls run so far; each one a new number, for what caches an answer for one cull.
  static uint64_t CullCount() noexcept;
};

}  // namespace KestoEngine
