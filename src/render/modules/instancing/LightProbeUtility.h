// Light-probe light for points that have no renderer of their own (instanced copies): the
// scene's probes blended at each point, reduced to the constant and linear bands, as three
// vectors a point (red, green, blue: the constant term, then y, z and x).
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

namespace RazEngine {

class LightProbeUtility {
 public:
  // Fills `red`, `green` and `blue` with one vector a position (their storage reused). A
  // shader sums dot(channel, (1, n.y, n.z, n.x)) for a surface facing n.
  static void SampleLightProbe(std::span<const glm::vec3> positions, std::vector<glm::vec4>& red,
                               std::vector<glm::vec4>& green, std::vector<glm::vec4>& blue);
};

}  // namespace RazEngine
