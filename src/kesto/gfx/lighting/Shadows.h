// Shadow casting: fitting the cascades of a directional light to slices of the camera's view,
// and the settings of a shadow-caster draw. The pipeline renders each cascade into its part of
// a shadow atlas with the matrices computed here and samples it with comparison.
#pragma once

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>

#include "kesto/gfx/pipeline/Camera.h"

namespace KestoEngine {

class CullingResults;

struct ShadowSplitData {
  int cullingPlaneCount = 0;  // planes a caster must be inside of (at most 10)
  std::array<Plane, 10> cullingPlanes{};
  Vector4 cullingSphere{0};  // xyz centre, w radius: the part of the view this cascade covers
  float shadowCascadeBlendCullingFactor = 1.0f;
};

struct ShadowDrawingSettings {
  const CullingResults* cullingResults = nullptr;
  int lightIndex = -1;  // into the culling results' visible lights
  ShadowSplitData splitData;
  // Light mode of the passes drawn.
  int32_t lightModeId = -1;  // -1: "ShadowCaster"
  // Draws only casters whose rendering layers meet the light's.
  bool useRenderingLayerMaskTest = false;
};

// Fits cascade `cascade` of `count` (1 to 4) for a directional light: the slice of the camera's
// view from the previous split to this one (`ratios` are the split distances as fractions of the
// shadow distance: x, y and z for the first three), bounded by a sphere snapped to whole texels
// of a `resolution`-texel tile. The light looks along its forward axis from far enough back to
// take in every caster, `nearPlaneOffset` further. False when the light is not directional.
bool ComputeDirectionalShadowMatrices(const CullingResults& culling, int lightIndex, int cascade,
                                      int count, const Vector3& ratios, int resolution,
                                      float nearPlaneOffset, glm::mat4& view, glm::mat4& proj,
                                      ShadowSplitData& split);

}  // namespace KestoEngine
