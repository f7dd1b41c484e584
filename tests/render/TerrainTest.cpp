// The procedural terrain: repeatable from its seed and in range.
#include <algorithm>
#include <set>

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

// Each run's vertices lie together, so a draw of it spans few more than it names (two patches'
// worth for a run that ends one strip and starts the next); and the triangles are still the
// height field's quads, each once, wound clockwise from above, each corner at its grid point with
// its texture coordinates.
TEST(Terrain, EachRunSpansFewVerticesAndTheTrianglesAreTheGridsQuads) {
  TerrainSettings s;
  s.size = 60;
  s.resolution = 40;  // strips of 16, 16 and 8 quads
  Ref<Mesh> m = TerrainGenerator::Generate(s);
  const auto& idx = m->GetIndices();
  const size_t run = size_t{Mesh::kPieceTriangles} * 3;
  for (size_t first = 0; first < idx.size(); first += run) {
    const auto [lo, hi] = std::minmax_element(
        idx.begin() + static_cast<ptrdiff_t>(first),
        idx.begin() + static_cast<ptrdiff_t>(std::min(idx.size(), first + run)));
    EXPECT_LT(*hi - *lo, 2u * 17u * 17u) << "run " << first / run;
  }
  const float step = s.size / 40;
  auto grid = [&](const Vector3& p) {
    return glm::ivec2(glm::round((glm::vec2(p.x, p.z) + s.size / 2) / step));
  };
  std::set<std::pair<int, int>> quads;
  for (size_t t = 0; t < idx.size(); t += 6) {
    const glm::ivec2 a = grid(m->vertices[idx[t]]);
    EXPECT_TRUE(quads.insert({a.x, a.y}).second) << "quad " << a.x << ", " << a.y;
    const glm::ivec2 corner[6] = {a,
                                  a + glm::ivec2(0, 1),
                                  a + glm::ivec2(1, 0),
                                  a + glm::ivec2(1, 0),
                                  a + glm::ivec2(0, 1),
                                  a + glm::ivec2(1, 1)};
    for (int k = 0; k < 6; ++k) {
      const uint32_t v = idx[t + static_cast<size_t>(k)];
      ASSERT_EQ(grid(m->vertices[v]), corner[k])
          << "triangle corner " << t + static_cast<size_t>(k);
      const float x = -s.size / 2 + step * static_cast<float>(corner[k].x);
      const float z = -s.size / 2 + step * static_cast<float>(corner[k].y);
      EXPECT_EQ(m->vertices[v], Vector3(x, TerrainGenerator::HeightAt(s, x, z), z));
      EXPECT_EQ(m->uv[v], Vector2(corner[k]) / 40.0f);
    }
  }
  EXPECT_EQ(quads.size(), 40u * 40u);
}

}  // namespace
}  // namespace render_test
