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

}  // namespace
}  // namespace render_test
