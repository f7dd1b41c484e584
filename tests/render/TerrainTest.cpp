// The procedural terrain: repeatable from its seed and in range.
#include "RenderFixture.h"
#include "render/terrain/TerrainGenerator.h"

namespace render_test {
namespace {

using RazEngine::TerrainGenerator;
using RazEngine::TerrainSettings;

TEST(Terrain, TheSameSeedGivesTheSameHillsAndAnotherSeedOthers) {
  TerrainSettings s;
  s.resolution = 16;
  Ref<Mesh> a = TerrainGenerator::Generate(s), b = TerrainGenerator::Generate(s);
  ASSERT_EQ(a->vertices.size(), 17u * 17u);
  EXPECT_EQ(a->vertices, b->vertices);
  EXPECT_EQ(a->GetIndices().size(), 16u * 16u * 6u);
  s.seed = 2;
  EXPECT_NE(TerrainGenerator::Generate(s)->vertices, a->vertices);
  for (const Vector3& v : a->vertices) {
    EXPECT_GE(v.y, 0);
    EXPECT_LE(v.y, s.height);
  }
  for (const Vector3& n : a->normals) EXPECT_GT(n.y, 0.2f);
  s.resolution = 1;
  EXPECT_THROW(TerrainGenerator::Generate(s), ArgumentOutOfRangeException);
}

// The mesh is drawn in runs of its triangles, each culled by its box: each run is a square patch,
// so that a small view (a near shadow cascade) draws few of them.
TEST(Terrain, EachRunOfTrianglesThatCullsAloneIsASquarePatch) {
  TerrainSettings s;
  s.size = 60;
  s.resolution = 96;
  Ref<Mesh> m = TerrainGenerator::Generate(s);
  const auto& idx = m->GetIndices();
  ASSERT_EQ(idx.size(), 96u * 96u * 6u);
  const size_t run = size_t{Mesh::kPieceTriangles} * 3;
  const float patch = 16 * s.size / 96 + 1e-3f;
  for (size_t first = 0; first < idx.size(); first += run) {
    Vector3 lo = m->vertices[idx[first]], hi = lo;
    for (size_t i = first; i < std::min(idx.size(), first + run); ++i) {
      lo = glm::min(lo, m->vertices[idx[i]]);
      hi = glm::max(hi, m->vertices[idx[i]]);
    }
    EXPECT_LE(hi.x - lo.x, patch) << "run " << first / run;
    EXPECT_LE(hi.z - lo.z, patch) << "run " << first / run;
  }
}

}  // namespace
}  // namespace render_test
