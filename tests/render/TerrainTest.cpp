// The procedural terrain: repeatable from its seed, in range, and, in the sample scene, lit with
// shadows falling across it.
#include "RenderFixture.h"
#include "render/TerrainGenerator.h"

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

TEST_F(RenderTest, TheSampleSceneShowsLitShadowedTerrain) {
  // The scene names the project's layers.
  Content::LoadLayerNames(std::string(CORVATH_SOURCE_DIR) + "/content/settings/layers.json");
  std::ifstream in(std::string(CORVATH_SOURCE_DIR) + "/sample/assets/common/scenes/terrain.json");
  std::stringstream text;
  text << in.rdbuf();
  Content::RegisterScene("terrain", "terrain.json", text.str());
  SceneManager::LoadSceneNow("terrain");
  Graphics::Device().Resize(128, 128);
  RenderSettings::Current().ambientProbe.Clear();
  RenderSettings::Current().ambientProbe.AddAmbientLight({0.25f, 0.25f, 0.3f, 1});
  Image img = Frame();
  // Terrain fills the lower half; among its pixels some are in full sun and some in shadow.
  int lit = 0, dark = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 128; ++x) {
      Color32 c = img.At(x, y);
      if (c.g > 110) ++lit;
      if (c.g < 70) ++dark;
    }
  EXPECT_GT(lit, 200);
  EXPECT_GT(dark, 50);
  EXPECT_TRUE(ShaderGlobals::Keywords().IsEnabled("_MAIN_LIGHT_SHADOWS"));
}

}  // namespace
}  // namespace render_test
