// The sample's scene with its bundle: lit, shadowed terrain under a gradient sky, grass drawn by
// the instanced batches and water in the valleys.
#include <fstream>
#include <sstream>

#include "kesto/assets/AssetBundle.h"
#include "kesto/assets/BundleWriter.h"
#include "kesto/gfx/lighting/RenderSettings.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "render/RenderFixture.h"
#include "render/modules/instancing/GPUInstances.h"

namespace render_test {
namespace {

TEST_F(RenderTest, TheSampleSceneShowsLitShadowedTerrainSkyGrassAndWater) {
  // The scene names the project's layers and the assets of its bundle.
  Content::LoadLayerNames(std::string(CORVATH_SOURCE_DIR) + "/content/settings/layers.json");
  const std::string dir = std::string(CORVATH_SOURCE_DIR) + "/sample/assets/common";
  Ref<AssetBundle> bundle =
      AssetBundle::LoadFromMemory(BundleWriter::PackFolder(dir, "common"), 0, "common");
  std::ifstream in(dir + "/scenes/terrain.json");
  std::stringstream text;
  text << in.rdbuf();
  Content::RegisterScene("terrain", "terrain.json", text.str());
  SceneManager::LoadSceneNow("terrain");
  Graphics::Device().Resize(128, 128);
  RenderSettings::Current().ambientProbe.Clear();
  RenderSettings::Current().ambientProbe.AddAmbientLight({0.25f, 0.25f, 0.3f, 1});
  Image img = Frame();
  img = Frame();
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
  // The sky fills the top row: blue over green.
  const Color32 sky = img.At(64, 127);
  EXPECT_GT(sky.b, sky.g);
  EXPECT_GT(sky.b, 150);
  EXPECT_EQ(RazEngine::Modules::GPUInstances::Instance().Count(), 2u);
  bundle->Unload(true);
}

// The scene optimiser on the terrain's "Main": seen from the camera, with the terrain's culling
// distance of 40 for small things, the beacon 33 units off draws and the far corner's marker
// 55 units off does not.
TEST_F(RenderTest, TheSampleTerrainStopsDrawingItsFarSmallThings) {
  Content::LoadLayerNames(std::string(CORVATH_SOURCE_DIR) + "/content/settings/layers.json");
  const std::string dir = std::string(CORVATH_SOURCE_DIR) + "/sample/assets/common";
  Ref<AssetBundle> bundle =
      AssetBundle::LoadFromMemory(BundleWriter::PackFolder(dir, "common"), 0, "common");
  SceneManager::LoadSceneNow("terrain");
  FrameClock clock;
  for (int i = 0; i < 3; ++i) {
    clock.time += 0.05;
    clock.unscaledTime += 0.05;
    clock.realTime += 0.05;
    FrameLoop::RunFrame(clock);
  }
  auto culled = [](const char* path) {
    return SceneObject::Find(path)->GetComponent<MeshRenderer>()->forceRenderingOff;
  };
  EXPECT_FALSE(culled("Main/Models/Beacon"));
  EXPECT_FALSE(culled("Main/Models/Marker1"));
  EXPECT_TRUE(culled("Main/Models/Marker4"));
  bundle->Unload(true);
}

}  // namespace
}  // namespace render_test
