// Procedural terrain: a height field of layered value noise from a seed, as a mesh with normals
// and texture coordinates, and the component that builds one (with its lit material) for a
// scene. The same seed and settings give the same terrain on every machine.
#pragma once

#include <cstdint>
#include <string>

#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/scene/Component.h"

namespace RazEngine {

struct TerrainSettings {
  float size = 40;         // world units on a side, centred on the origin
  int resolution = 64;     // quads on a side (2 to 512)
  float height = 6;        // world units from the lowest to the highest possible point
  float featureSize = 12;  // world units across the largest hills
  int octaves = 4;         // layers of noise, each half the size and height of the one before
  uint32_t seed = 1;
};

class TerrainGenerator {
 public:
  // Throws ArgumentOutOfRangeException for a resolution outside 2 to 512 or a size, height or
  // feature size that is not positive.
  static KestoEngine::Ref<KestoEngine::Mesh> Generate(const TerrainSettings& settings);
  // The height at a point (x, z) of the terrain, in world units from 0 to `height`.
  static float HeightAt(const TerrainSettings& settings, float x, float z);
};

// Builds its object's terrain on creation: a MeshFilter with the generated mesh, a MeshRenderer
// that casts and receives shadows, drawn with the named shader in `color`, and a MeshCollider of
// the same mesh.
class ProceduralTerrain final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ProceduralTerrain, KestoEngine::ScriptComponent)

 public:
  ProceduralTerrain() = default;
  static void Describe(KestoEngine::Fields<ProceduralTerrain>& fields);

  float size = 40;
  int resolution = 64;
  float height = 6;
  float featureSize = 12;
  int octaves = 4;
  int seed = 1;
  std::string shader = "Corvath/PbrLit";
  KestoEngine::Color color{0.45f, 0.6f, 0.3f, 1};

  void OnCreate() override;
  TerrainSettings Settings() const;
};

}  // namespace RazEngine
