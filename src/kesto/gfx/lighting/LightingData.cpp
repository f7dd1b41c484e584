/*
 * Holds the process's lightmaps and light probes and blends the probes into the lighting at a
 * point.
 */
#include "kesto/gfx/lighting/LightingData.h"

#include <glm/geometric.hpp>

#include "kesto/base/Shutdown.h"

namespace KestoEngine {

namespace {
struct Data {
  std::vector<Ref<Texture2D>> lightmaps;
  std::vector<LightProbe> probes;
};
Data& TheData() {
  // The initialiser runs once, on first use, so Reset is registered for shutdown a single time.
  static Data* d = [] {
    static Data data;
    Shutdown::Register([] { LightingData::Reset(); });
    return &data;
  }();
  return *d;
}
}  // namespace

std::vector<Ref<Texture2D>>& LightingData::Lightmaps() { return TheData().lightmaps; }
std::vector<LightProbe>& LightingData::Probes() { return TheData().probes; }

void LightingData::Reset() {
  TheData().lightmaps.clear();
  TheData().probes.clear();
}

SphericalHarmonicsL2 LightingData::ProbeAt(const Vector3& position) {
  const auto& probes = TheData().probes;
  if (probes.empty()) return RenderSettings::Current().ambientProbe;
  SphericalHarmonicsL2 out;
  float total = 0;
  for (const LightProbe& p : probes) {
    Vector3 d = p.position - position;
    float dist2 = glm::dot(d, d);
    // Also keeps the weight below from dividing by zero. Otherwise probes at distances 1 and 2
    // weigh 1 and 0.25, and dividing by the total of 1.25 gives shares of 0.8 and 0.2.
    if (dist2 < 1e-8f) return p.sh;  // on a probe: that probe alone
    float w = 1.0f / dist2;
    total += w;
    for (int ch = 0; ch < 3; ++ch)
      for (int i = 0; i < 9; ++i) out.c[ch][i] += p.sh.c[ch][i] * w;
  }
  for (auto& ch : out.c)
    for (float& v : ch) v /= total;
  return out;
}

}  // namespace KestoEngine
