// Baked lighting that renderers read per object: lightmaps (indexed by a renderer's
// lightmapIndex, placed by its lightmapScaleOffset) and light probes (spherical harmonics at
// points in the world, blended for each renderer at its centre).
#pragma once

#include <vector>

#include "kesto/gfx/lighting/RenderSettings.h"
#include "kesto/gfx/textures/Texture.h"

namespace KestoEngine {

struct LightProbe {
  Vector3 position{0};
  SphericalHarmonicsL2 sh;
};

class LightingData {
 public:
  static std::vector<Ref<Texture2D>>& Lightmaps();
  static std::vector<LightProbe>& Probes();
  // The probe light at a point: the probes blended by inverse squared distance, or the
  // ambient probe of the render settings when there are none.
  static SphericalHarmonicsL2 ProbeAt(const Vector3& position);
  // Forgets every lightmap and probe.
  static void Reset();
};

}  // namespace KestoEngine
