/*
 * Two stateless visibility tests for boxes given as a centre and half-extents, plus a table of
 * corner signs.
 */
#include "render/modules/culling/CPUCullingUtility.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace RazEngine::Culling {

const std::array<glm::vec3, 8> CPUCullingUtility::AggressiveExtentArray = {
    glm::vec3(1, 1, 1),  glm::vec3(1, 1, -1),  glm::vec3(1, -1, 1),  glm::vec3(1, -1, -1),
    glm::vec3(-1, 1, 1), glm::vec3(-1, 1, -1), glm::vec3(-1, -1, 1), glm::vec3(-1, -1, -1)};

bool CPUCullingUtility::SizeTestInEvalute(const glm::vec3& cameraPos, float fov,
                                          const glm::vec3& center, const glm::vec3& extents,
                                          float minScreenSizePercent) {
  float e = 0;
  for (int i = 0; i < 3; ++i)
    if (!std::isnan(extents[i])) e = std::max(e, extents[i]);
  const float d = glm::distance(cameraPos, center);
  // At 90 degrees the tangent is 1, so a half-extent of 1 at distance 10 gives 0.1.
  const float ratio = e / (d * std::tan(fov * 0.017453292f * 0.5f));
  return ratio > minScreenSizePercent;  // false for a ratio that is not a number
}

bool CPUCullingUtility::TestPlanesAABB(std::span<const glm::vec4> planes, const glm::vec3& center,
                                       const glm::vec3& extent) {
  for (size_t i = 0; i < 6 && i < planes.size(); ++i) {
    const glm::vec3 n(planes[i]);
    // The last term is the box's reach along the normal. For normal (1, 0, 0), w 0, centre x -3
    // and extent 2, the sum is -3 + 0 + 2 = -1: outside. With no planes at all the box passes.
    if (glm::dot(n, center) + planes[i].w + glm::dot(glm::abs(n), extent) < 0) return false;
  }
  return true;
}

}  // namespace RazEngine::Culling
