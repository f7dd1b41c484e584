/*
 * Builds the matrix that mirrors points at a plane, then applies it ahead of a camera's view and
 * derives a projection clipped at that plane.
 */
#include "render/features/reflections/ReflectionUtility.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "kesto/gfx/pipeline/Camera.h"

namespace RazEngine {

glm::mat4 ReflectionUtility::CaculateReflectMatrix(const glm::vec3& n, const glm::vec3& p) {
  glm::mat4 m(1);
  // With n = (0, 1, 0) and p = (0, 2, 0), d is 4 and y becomes 4 - y, so height 5 lands at -1. A
  // normal that is not of unit length would scale the result.
  const float d = 2 * glm::dot(n, p);
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) m[c][r] = (c == r ? 1.0f : 0.0f) - 2 * n[r] * n[c];
    m[3][c] = d * n[c];
  }
  return m;
}

void ReflectionUtility::GetMatrixs(const KestoEngine::Camera& camera, const glm::vec3& n,
                                   const glm::vec3& p, float clipPlaneOffset,
                                   glm::mat4& worldToCameraMatrix, glm::mat4& projectionMatrix) {
  worldToCameraMatrix = camera.WorldToCameraMatrix() * CaculateReflectMatrix(n, p);
  const glm::vec4 planeWS(n, -glm::dot(n, p) - clipPlaneOffset);
  // Planes transform by the inverse transpose, not by the matrix itself. A level plane at height 2
  // with offset 0 enters as (0, 1, 0, -2).
  const glm::vec4 planeCS = glm::transpose(glm::inverse(worldToCameraMatrix)) * planeWS;
  projectionMatrix = camera.CalculateObliqueMatrix(planeCS);
}

}  // namespace RazEngine
