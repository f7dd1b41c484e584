/*
 * Fits an orthographic shadow view to one cascade of a directional light. The camera's view is cut
 * into distance slices, the chosen slice is wrapped in a sphere, and the light's view and
 * projection are built around that sphere. The same sphere and the box's six planes go out as
 * culling data.
 */
#include "kesto/gfx/lighting/Shadows.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/pipeline/Culling.h"

namespace KestoEngine {

namespace {

// The eight corners of the camera's view between two distances along its forward axis.
std::array<Vector3, 8> SliceCorners(const CullingParameters& p, float nearDist, float farDist) {
  glm::mat4 inv = glm::inverse(p.projection * p.worldToCamera);
  // Clip depth of a view distance, through the projection.
  auto ndcZ = [&](float d) {
    // View space looks along +z here, so a point d ahead is (0, 0, d).
    glm::vec4 c = p.projection * glm::vec4(0, 0, d, 1);
    return c.w != 0 ? c.z / c.w : c.z;
  };
  std::array<Vector3, 8> out;
  int k = 0;
  for (float z : {ndcZ(nearDist), ndcZ(farDist)})
    for (float y : {-1.0f, 1.0f})
      for (float x : {-1.0f, 1.0f}) {
        glm::vec4 w = inv * glm::vec4(x, y, z, 1);
        out[k++] = Vector3(w) / w.w;
      }
  return out;
}

}  // namespace

bool ComputeDirectionalShadowMatrices(const CullingResults& culling, int lightIndex, int cascade,
                                      int count, const Vector3& ratios, int resolution,
                                      float nearPlaneOffset, glm::mat4& view, glm::mat4& proj,
                                      ShadowSplitData& split) {
  // On a false return the output arguments are left untouched.
  if (lightIndex < 0 || static_cast<size_t>(lightIndex) >= culling.visibleLights.size())
    return false;
  const VisibleLight& light = culling.visibleLights[static_cast<size_t>(lightIndex)];
  if (light.type != LightType::Directional || count < 1 || count > 4 || cascade < 0 ||
      cascade >= count || resolution < 1)
    return false;
  const CullingParameters& p = culling.parameters;
  const Camera* cam = p.camera;
  float nearClip = cam ? cam->nearClipPlane : 0.1f;
  float distance = std::max(p.shadowDistance, nearClip + 1e-3f);
  float splits[5] = {nearClip, 0, 0, 0, distance};
  // With a distance of 50, four cascades and ratios 0.1, 0.25 and 0.5, the slices end at 5, 12.5,
  // 25 and 50. Ratios past count - 1 are ignored.
  for (int i = 1; i < count; ++i) splits[i] = std::max(nearClip, ratios[i - 1] * distance);
  splits[count] = distance;
  std::array<Vector3, 8> corners = SliceCorners(p, splits[cascade], splits[cascade + 1]);

  // A sphere around the slice keeps the tile's size as the camera turns.
  Vector3 centre(0);
  for (const Vector3& c : corners) centre += c;
  centre /= 8.0f;
  float radius = 0;
  for (const Vector3& c : corners) radius = std::max(radius, glm::length(c - centre));
  // Rounding up to sixteenths absorbs small float differences between frames that would change the
  // texel size: 10.01 becomes 161 / 16 = 10.0625.
  radius = std::ceil(radius * 16.0f) / 16.0f;

  Vector3 forward = glm::normalize(Vector3(light.localToWorld[2]));
  // A nearly vertical light would be almost parallel to the y axis and leave the cross product
  // close to zero, so z stands in as up.
  Vector3 up = std::abs(forward.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  Vector3 right = glm::normalize(glm::cross(up, forward));
  up = glm::cross(forward, right);
  // Snap the centre to whole texels across the light's view, so edges do not crawl.
  float texel = 2.0f * radius / static_cast<float>(resolution);
  // With a radius of 16 and 1024 texels a texel is 0.03125, so 1.02 snaps to 1.0. Depth along the
  // light is left unsnapped, as it does not move the texel grid.
  float cx = std::floor(glm::dot(centre, right) / texel) * texel;
  float cy = std::floor(glm::dot(centre, up) / texel) * texel;
  float cz = glm::dot(centre, forward);
  centre = right * cx + up * cy + forward * cz;

  // Back far enough to take in every caster in front of the sphere.
  float back = radius;
  for (Renderer* r : Renderer::All()) {
    if (r->shadowCastingMode == ShadowCastingMode::Off) continue;
    Bounds b = r->WorldBounds();
    float along = glm::dot(b.center - centre, forward);
    float reach = glm::dot(b.extents, glm::abs(forward));
    // `along - reach` is the box's nearest point to the light, measured from the centre: a box at
    // -30 with a reach of 2 pushes the eye back to at least 32.
    back = std::max(back, -(along - reach));
  }
  back += nearPlaneOffset;
  Vector3 eye = centre - forward * back;
  glm::mat4 world(glm::vec4(right, 0), glm::vec4(up, 0), glm::vec4(forward, 0), glm::vec4(eye, 1));
  view = glm::inverse(world);
  // The near plane sits at the eye, and the depth of back + radius ends at the sphere's far side.
  proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, back + radius);

  split = ShadowSplitData{};
  split.cullingSphere = Vector4(centre, radius);
  FrustumPlanes planes = PlanesFromMatrix(proj * view);
  split.cullingPlaneCount = 6;
  for (int i = 0; i < 6; ++i)
    split.cullingPlanes[static_cast<size_t>(i)] = planes[static_cast<size_t>(i)];
  return true;
}

}  // namespace KestoEngine
