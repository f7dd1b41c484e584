// The mirrored view of a camera at a plane, and the oblique projection that clips at it.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace KestoEngine {
class Camera;
}

namespace RazEngine {

class ReflectionUtility {
 public:
  // The reflection at the plane through `positionWS` with unit normal `normal`.
  static glm::mat4 CaculateReflectMatrix(const glm::vec3& normal, const glm::vec3& positionWS);
  // The camera's view mirrored at the plane, and its projection with the near plane on the
  // plane (moved `clipPlaneOffset` along the normal).
  static void GetMatrixs(const KestoEngine::Camera& camera, const glm::vec3& normal,
                         const glm::vec3& positionWS, float clipPlaneOffset,
                         glm::mat4& worldToCameraMatrix, glm::mat4& projectionMatrix);
};

}  // namespace RazEngine
