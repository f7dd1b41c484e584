// The CPU tests of the culling modules: whether a box looks big enough on screen, and whether it
// is inside a frustum.
#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>

namespace RazEngine::Culling {

class CPUCullingUtility {
 public:
  // The box's largest half-extent (not-a-number axes passed over) over half the view's height
  // at its distance, greater than `minScreenSizePercent`. `fov` is vertical, in degrees; a ratio
  // that is not a number counts as too small.
  static bool SizeTestInEvalute(const glm::vec3& cameraPos, float fov, const glm::vec3& center,
                                const glm::vec3& extents, float minScreenSizePercent);
  // False when the box is wholly outside any of the first six planes (xyz normal pointing in,
  // w distance); touching a plane counts as inside.
  static bool TestPlanesAABB(std::span<const glm::vec4> frustumPlanes, const glm::vec3& center,
                             const glm::vec3& extent);
  // The eight corner signs of a box.
  static const std::array<glm::vec3, 8> AggressiveExtentArray;
};

}  // namespace RazEngine::Culling
