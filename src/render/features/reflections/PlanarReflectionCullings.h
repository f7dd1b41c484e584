// The reflecting surfaces' world boxes, taken when a surface is added, tested against the
// camera's frustum once a frame.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "kesto/base/objects/Handle.h"
#include "kesto/scene/Transform.h"

namespace RazEngine {

class PipelineContext;

class PlanarReflectionCullings {
 public:
  struct PlanarReflectionInfo {
    int32_t id = 0;
    KestoEngine::Handle<KestoEngine::Transform> transform;
    glm::vec3 center{0}, extents{0};
    bool active = false;  // visible in the current camera
  };

  // Ignores a missing transform or one without a mesh renderer; replaces its earlier entries.
  void AddPlanar(KestoEngine::Transform* transform, const glm::vec3& normalDir,
                 float clipPlaneOffset);
  void RemovePlanar(KestoEngine::Transform* transform);
  void RemoveAllPlanars() { planarReflectionInfos.clear(); }
  void TryCulling(PipelineContext& context) { FrustumCulling(context); }
  // Drops the entries of destroyed surfaces; the others are active when their object is and
  // their box meets the frustum.
  void FrustumCulling(PipelineContext& context);
  bool IsEnableReflection(KestoEngine::Transform* transform) const;

  const std::vector<PlanarReflectionInfo>& Infos() const noexcept { return planarReflectionInfos; }
  static int32_t planarReflectionId;  // the next id, over the whole process

 private:
  std::vector<PlanarReflectionInfo> planarReflectionInfos;
};

}  // namespace RazEngine
