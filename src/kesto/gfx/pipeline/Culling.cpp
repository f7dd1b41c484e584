/*
 * Turns a camera into culling parameters, then tests the registered renderers and lights against
 * them and fills a reusable result. FromCamera comes first and may refuse the camera; Cull clears
 * the result, walks renderers and then lights, and sorts the lights it kept. GetShadowCasterBounds
 * works on a filled result, with an index into its sorted lights. The frame number and cull
 * counter are shared by every cull, whichever camera it serves.
 */
#include "kesto/gfx/pipeline/Culling.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "kesto/base/Time.h"
#include "kesto/gfx/mesh/LODGroup.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {

// Leaves renderingLayerMask and shadowDistance as the caller set them. The camera is kept by
// pointer, and Cull copies it into the results, so it must outlive both.
bool CullingParameters::FromCamera(const Camera& camera, CullingParameters& out) {
  ViewRect r = camera.PixelRect();
  if (r.width < 1 || r.height < 1 || (camera.nearClipPlane <= 0 && !camera.orthographic))
    return false;
  Transform* t = camera.GetTransform();
  out.worldToCamera = camera.WorldToCameraMatrix();
  out.projection = camera.ProjectionMatrix();
  out.planes = camera.CalculateFrustumPlanes();
  out.position = t->Position();
  out.forward = t->Forward();
  out.cullingMask = camera.cullingMask;
  out.orthographic = camera.orthographic;
  out.camera = &camera;
  return true;
}

bool CullingResults::GetShadowCasterBounds(int index, Bounds& out) const {
  if (index < 0 || static_cast<size_t>(index) >= visibleLights.size()) return false;
  const VisibleLight& light = visibleLights[static_cast<size_t>(index)];
  bool any = false;
  for (const VisibleRenderer& v : renderers) {
    if (v.renderer->shadowCastingMode == ShadowCastingMode::Off) continue;
    if (light.type != LightType::Directional) {
      // The distance runs from the light to the nearest point of the box, so a light inside the
      // box always reaches it.
      Vector3 p(light.localToWorld[3]);
      if (glm::length(v.bounds.ClosestPoint(p) - p) > light.range) continue;
    }
    // The first box replaces whatever the caller passed in; growing that value instead would mix
    // an unrelated box into the result.
    if (!any)
      out = v.bounds;
    else
      out.Encapsulate(v.bounds);
    any = true;
  }
  return any;
}

namespace {
bool SphereInside(const FrustumPlanes& planes, const Vector3& c, float radius) {
  for (const Plane& p : planes)
    if (glm::dot(Vector3(p), c) + p.w < -radius) return false;
  return true;
}
}  // namespace

namespace {
int64_t g_lastCullFrame = -1;
uint64_t g_cullCount = 0;
}  // namespace

int64_t CullingSystem::LastCullFrame() noexcept { return g_lastCullFrame; }
uint64_t CullingSystem::CullCount() noexcept { return g_cullCount; }

void CullingSystem::Cull(const CullingParameters& params, CullingResults& out) {
  g_lastCullFrame = Time::FrameCount();
  ++g_cullCount;
  out.parameters = params;
  out.renderers.clear();
  out.visibleLights.clear();
  // Without this case a renderer whose own layer mask is 0 would match nothing, even under a mask
  // of all ones.
  const bool every = params.renderingLayerMask == 0xffffffffu;
  for (Renderer* r : Renderer::All()) {
    // Cleared before any test can skip the renderer, so no mark survives from an earlier cull.
    r->visible_ = false;
    if (r->forceRenderingOff) continue;
    if (r->lodGroup_ && !r->lodGroup_->Shows(r->lodLevels_, params)) continue;
    SceneObject* owner = r->OwnerOrNull();
    if (!owner || !(params.cullingMask & (1u << owner->GetLayer()))) continue;
    // A renderer that no draw of this cull takes is only looked for: a skinned one works out
    // no pose for it.
    const bool drawn = every || (r->renderingLayerMask & params.renderingLayerMask) != 0;
    Mesh* mesh = r->MeshFor(drawn || !r->BoxNeedsNoCamera() ? params.camera : nullptr);
    if (!mesh) continue;
    // The box first: a renderer outside the view never reads its matrix.
    const Bounds b = r->CullingBounds(*mesh);
    if (!TestPlanesAABB(params.planes, b)) continue;
    r->visible_ = true;
    if (!drawn) continue;
    const glm::mat4 m = r->LocalToWorld();
    // Depth along the view, not straight-line distance: with the eye at the origin looking along
    // +z, a centre at (3, 0, 4) gives 4, not 5.
    float distance = glm::dot(b.center - params.position, params.forward);
    out.renderers.push_back(VisibleRenderer{r, mesh, m, b, distance});
  }
  for (Light* l : Light::All()) {
    SceneObject* owner = l->OwnerOrNull();
    if (!owner || l->intensity <= 0) continue;
    Transform* t = owner->GetTransform();
    // The scale is fixed at 1 to keep the owner's scale out. Column 3 holds the position, which
    // the sort below reads back.
    glm::mat4 m = Matrix4::TRS(t->Position(), t->WorldRotation(), Vector3(1)).m;
    if (l->type != LightType::Directional && !SphereInside(params.planes, t->Position(), l->range))
      continue;
    out.visibleLights.push_back(
        VisibleLight{l, l->type, l->FinalColor(), m, l->range, l->spotAngle});
  }
  const Vector3 eye = params.position;
  auto before = [&](const VisibleLight& a, const VisibleLight& b) {
    bool da = a.type == LightType::Directional;
    bool db = b.type == LightType::Directional;
    if (da != db) return da;
    if (da) return false;
    return glm::length(Vector3(a.localToWorld[3]) - eye) <
           glm::length(Vector3(b.localToWorld[3]) - eye);
  };
  // A stable insertion sort: lights are few, and it needs no scratch memory.
  auto& lights = out.visibleLights;
  // Lights listed as point at 9, directional, point at 4 end up as directional, 4, 9.
  for (size_t i = 1; i < lights.size(); ++i)
    for (size_t j = i; j > 0 && before(lights[j], lights[j - 1]); --j)
      std::swap(lights[j], lights[j - 1]);
}

}  // namespace KestoEngine
