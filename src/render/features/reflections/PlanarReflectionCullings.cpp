/*
 * Keeps an entry for each reflecting surface and answers whether that surface is visible to the
 * current camera. AddPlanar fills the list, FrustumCulling prunes it and refreshes the flags, and
 * IsEnableReflection only reads them. An entry starts inactive, so a newly added surface counts as
 * hidden until the next FrustumCulling.
 */
#include "render/features/reflections/PlanarReflectionCullings.h"

#include <algorithm>

#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/scene/SceneObject.h"
#include "render/modules/culling/CPUCullingUtility.h"
#include "render/passes/Cameras.h"

namespace RazEngine {

using namespace KestoEngine;

int32_t PlanarReflectionCullings::planarReflectionId = 0;

void PlanarReflectionCullings::AddPlanar(Transform* transform, const glm::vec3&, float) {
  if (!transform) return;
  auto* renderer = transform->GetSceneObject()->GetComponent<MeshRenderer>();
  if (!renderer) return;
  // Removing first keeps one entry per transform: adding a surface again renews its box and id
  // instead of leaving a duplicate.
  RemovePlanar(transform);
  const Bounds b = renderer->WorldBounds();
  planarReflectionInfos.push_back({planarReflectionId++, transform, b.center, b.extents, false});
}

void PlanarReflectionCullings::RemovePlanar(Transform* transform) {
  std::erase_if(planarReflectionInfos,
                [&](const PlanarReflectionInfo& i) { return i.transform.TryGet() == transform; });
}

void PlanarReflectionCullings::FrustumCulling(PipelineContext& context) {
  const auto& planes = Cameras::GetFrustumPlanes(context);
  // Runs from the back, so an erase shifts only entries already visited, and the unsigned index
  // stops at 0 without wrapping.
  for (size_t i = planarReflectionInfos.size(); i-- > 0;) {
    PlanarReflectionInfo& info = planarReflectionInfos[i];
    Transform* t = info.transform.TryGet();
    if (!t) {
      planarReflectionInfos.erase(planarReflectionInfos.begin() + static_cast<ptrdiff_t>(i));
      continue;
    }
    info.active = t->GetSceneObject()->IsActiveInHierarchy() &&
                  Culling::CPUCullingUtility::TestPlanesAABB(planes, info.center, info.extents);
  }
}

bool PlanarReflectionCullings::IsEnableReflection(Transform* transform) const {
  for (auto it = planarReflectionInfos.rbegin(); it != planarReflectionInfos.rend(); ++it)
    if (it->transform.TryGet() == transform) return it->active;
  return false;
}

}  // namespace RazEngine
