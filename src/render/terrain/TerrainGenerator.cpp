#include "render/terrain/TerrainGenerator.h"

#include <algorithm>
#include <cmath>

#include "kesto/base/Exceptions.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/physics/Collider.h"
#include "kesto/scene/SceneObject.h"
#include "render/settings/PipelineSettings.h"

namespace RazEngine {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(ProceduralTerrain)

namespace {
// A hash of a lattice point and the seed to [0, 1).
float Lattice(int32_t x, int32_t z, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(z) * 0xd8163841u ^
               seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffffu) / 16777216.0f;
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

// Value noise in [0, 1): the lattice values blended smoothly between their points.
float Noise(float x, float z, uint32_t seed) {
  const float fx = std::floor(x), fz = std::floor(z);
  const auto ix = static_cast<int32_t>(fx), iz = static_cast<int32_t>(fz);
  const float tx = Smooth(x - fx), tz = Smooth(z - fz);
  const float a = Lattice(ix, iz, seed), b = Lattice(ix + 1, iz, seed);
  const float c = Lattice(ix, iz + 1, seed), d = Lattice(ix + 1, iz + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz;
}

void Check(const TerrainSettings& s) {
  if (s.resolution < 2 || s.resolution > 512)
    throw ArgumentOutOfRangeException("terrain resolution must be 2 to 512 quads a side");
  if (!(s.size > 0) || !(s.height > 0) || !(s.featureSize > 0))
    throw ArgumentOutOfRangeException("terrain size, height and feature size must be positive");
}

// Appends the vertex of grid point (x, z): its height, texture coordinates and normal.
void AddGridPoint(Mesh& mesh, const TerrainSettings& s, int x, int z) {
  const float step = s.size / static_cast<float>(s.resolution), origin = -s.size / 2;
  const float wx = origin + step * static_cast<float>(x);
  const float wz = origin + step * static_cast<float>(z);
  mesh.vertices.push_back({wx, TerrainGenerator::HeightAt(s, wx, wz), wz});
  mesh.uv.push_back({static_cast<float>(x) / static_cast<float>(s.resolution),
                     static_cast<float>(z) / static_cast<float>(s.resolution)});
  // The normal from the slopes of the height field around the point.
  const float e = step * 0.5f;
  const float dx =
      TerrainGenerator::HeightAt(s, wx + e, wz) - TerrainGenerator::HeightAt(s, wx - e, wz);
  const float dz =
      TerrainGenerator::HeightAt(s, wx, wz + e) - TerrainGenerator::HeightAt(s, wx, wz - e);
  mesh.normals.push_back(glm::normalize(Vector3(-dx, 2 * e, -dz)));
}
}  // namespace

float TerrainGenerator::HeightAt(const TerrainSettings& s, float x, float z) {
  float sum = 0, weight = 0, amplitude = 1, frequency = 1 / s.featureSize;
  for (int o = 0; o < std::max(1, s.octaves); ++o) {
    sum += amplitude * Noise(x * frequency, z * frequency, s.seed + static_cast<uint32_t>(o));
    weight += amplitude;
    amplitude *= 0.5f;
    frequency *= 2;
  }
  return s.height * sum / weight;
}

Ref<Mesh> TerrainGenerator::Generate(const TerrainSettings& s) {
  Check(s);
  const int n = s.resolution + 1;
  // Strips of quads as wide as a piece of the mesh is tall (the mesh is drawn in runs of its
  // triangles, each culled by its box): each run is then a square patch, and a small view such
  // as a near shadow cascade draws the few patches it holds. Each strip's vertices lie together
  // too, row by row (a strip's edge column again in the next strip), so that a run of triangles
  // spans few more vertices than it uses: a draw of a range of vertices costs the driver their
  // span, not only those the triangles name.
  constexpr int kStrip = 16;
  static_assert(kStrip * kStrip * 2 == Mesh::kPieceTriangles);
  Ref<Mesh> mesh = MakeRef<Mesh>();
  mesh->SetName("Terrain");
  const int strips = (s.resolution + kStrip - 1) / kStrip;
  const size_t count = static_cast<size_t>(n) * static_cast<size_t>(n + strips - 1);
  mesh->vertices.reserve(count);
  mesh->normals.reserve(count);
  mesh->uv.reserve(count);
  std::vector<uint32_t> triangles;
  triangles.reserve(static_cast<size_t>(s.resolution * s.resolution * 6));
  for (int x0 = 0; x0 < s.resolution; x0 += kStrip) {
    const int x1 = std::min(x0 + kStrip, s.resolution);
    const auto first = static_cast<uint32_t>(mesh->vertices.size());
    const auto width = static_cast<uint32_t>(x1 - x0 + 1);
    for (int z = 0; z < n; ++z)
      for (int x = x0; x <= x1; ++x) AddGridPoint(*mesh, s, x, z);
    for (int z = 0; z < s.resolution; ++z)
      for (int x = x0; x < x1; ++x) {
        const uint32_t a = first + static_cast<uint32_t>(z) * width + static_cast<uint32_t>(x - x0),
                       b = a + 1, c = a + width, d = c + 1;
        // Clockwise seen from above, as the engine's front faces wind.
        triangles.insert(triangles.end(), {a, c, b, b, c, d});
      }
  }
  mesh->SetTriangles(triangles);
  mesh->RecalculateBounds();
  mesh->UploadMeshData();
  return mesh;
}

void ProceduralTerrain::Describe(Fields<ProceduralTerrain>& f) {
  using T = ProceduralTerrain;
  f.Add("size", &T::size, "world units on a side")
      .Add("resolution", &T::resolution, "quads on a side, 2 to 512")
      .Add("height", &T::height, "world units")
      .Add("featureSize", &T::featureSize, "world units across the largest hills")
      .Add("octaves", &T::octaves, "layers of noise, each half the size and height of the last")
      .Add("seed", &T::seed, "the seed of the noise")
      .Add("shader", &T::shader, "name of the shader the terrain is drawn with")
      .Add("color", &T::color, "the terrain's colour");
}

TerrainSettings ProceduralTerrain::Settings() const {
  return {size, resolution, height, featureSize, octaves, static_cast<uint32_t>(seed)};
}

void ProceduralTerrain::OnCreate() {
  SceneObject* o = GetSceneObject();
  MeshFilter* filter = o->GetComponent<MeshFilter>();
  if (!filter) filter = o->AddComponent<MeshFilter>();
  filter->mesh = TerrainGenerator::Generate(Settings());
  MeshRenderer* renderer = o->GetComponent<MeshRenderer>();
  if (!renderer) renderer = o->AddComponent<MeshRenderer>();
  Shader* s = Shader::Find(shader);
  if (!s) throw ArgumentException("ProceduralTerrain: no shader named \"" + shader + "\"");
  Ref<Material> m = MakeRef<Material>(Ref<Shader>(s));
  m->SetColor("_Color", color);
  renderer->SetSharedMaterial(std::move(m));
  // Shown in planar reflections too: hills mirror in the water below them.
  renderer->renderingLayerMask = kLayerDefault | kLayerShadowCaster | kLayerReflection;
  // Solid ground: actors stand on it and rays find it.
  MeshCollider* collider = o->GetComponent<MeshCollider>();
  if (!collider) collider = o->AddComponent<MeshCollider>();
  collider->sharedMesh = filter->mesh;
}

}  // namespace RazEngine
