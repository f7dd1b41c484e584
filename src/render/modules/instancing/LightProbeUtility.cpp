/*
 * Samples the scene's probes at each position and regroups the coefficients from one colour per
 * term to one vector per colour channel.
 */
#include "render/modules/instancing/LightProbeUtility.h"

#include <array>

#include "kesto/gfx/lighting/LightingData.h"

namespace RazEngine {

using namespace KestoEngine;

void LightProbeUtility::SampleLightProbe(std::span<const glm::vec3> positions,
                                         std::vector<glm::vec4>& red, std::vector<glm::vec4>& green,
                                         std::vector<glm::vec4>& blue) {
  red.clear();
  green.clear();
  blue.clear();
  std::array<Vector4, 9> k;
  for (const glm::vec3& p : positions) {
    LightingData::ProbeAt(p).ToShaderConstants(k);
    // k[0..3] are the colours of 1, y, z and x.
    red.emplace_back(k[0].x, k[1].x, k[2].x, k[3].x);
    // If k[0] is (0.5, 0.4, 0.3), red starts with 0.5, green with 0.4 and blue with 0.3.
    green.emplace_back(k[0].y, k[1].y, k[2].y, k[3].y);
    blue.emplace_back(k[0].z, k[1].z, k[2].z, k[3].z);
  }
}

}  // namespace RazEngine
