// The Hi-Z depth chain: both the compute and the fragment path give level 0 from the camera
// depth texture and each further level as the farthest of four texels, as a CPU reduction does;
// the context keeps the chain and the camera's view-projection.
#include "render/RenderFixture.h"
#include "render/modules/culling/Cullings.h"
#include "render/passes/Cameras.h"

namespace render_test {
namespace {

using RazEngine::Culling::Cullings;
using RazEngine::Culling::HizResolution;

class Hiz : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    auto& s = asset->cullingSetting.Emplace();
    s.hiz.useHiz = true;
    s.hiz.hizResolution = HizResolution::SIZE_256_128;
    camera = MakeCamera("MainCamera", {0, 0, 0}, 60);
    // Depth that varies: a slanted floor and a box in front of a far wall.
    Shape({0, 0, 40}, {200, 200, 1}, Unlit({1, 1, 1, 1}));
    MeshRenderer* floor = Shape({0, -2, 10}, {1, 1, 1}, Unlit({0, 1, 0, 1}), PrimitiveType::Plane);
    floor->GetTransform()->SetEulerAngles({-10, 20, 0});
    Shape({1.5f, 0.5f, 6}, {1, 2, 1}, Unlit({1, 0, 0, 1}));
  }
  // The chain's levels as floats, read back.
  std::vector<std::vector<float>> Levels() {
    RenderTexture* chain = Cullings::Instance().hizGenerator.hizMipmap.get();
    std::vector<std::vector<float>> out;
    for (int m = 0; m < chain->MipLevels(); ++m) out.push_back(chain->ReadRedFloats(m));
    return out;
  }
  static std::vector<float> Reduce(const std::vector<float>& level, int w, int h) {
    std::vector<float> out(static_cast<size_t>(w / 2) * (h / 2));
    auto at = [&](int x, int y) { return level[static_cast<size_t>(y) * w + x]; };
    for (int y = 0; y < h / 2; ++y)
      for (int x = 0; x < w / 2; ++x)
        out[static_cast<size_t>(y) * (w / 2) + x] =
            std::max(std::max(at(2 * x, 2 * y), at(2 * x + 1, 2 * y)),
                     std::max(at(2 * x, 2 * y + 1), at(2 * x + 1, 2 * y + 1)));
    return out;
  }
  void ExpectChainIsAReduction(const std::vector<std::vector<float>>& levels) {
    ASSERT_EQ(levels.size(), 3u);  // 256 x 128 down to 64 x 32
    int w = 256, h = 128;
    for (size_t m = 1; m < levels.size(); ++m) {
      std::vector<float> expected = Reduce(levels[m - 1], w, h);
      w /= 2;
      h /= 2;
      ASSERT_EQ(levels[m].size(), expected.size());
      int wrong = 0;
      for (size_t i = 0; i < expected.size(); ++i) wrong += levels[m][i] != expected[i];
      EXPECT_EQ(wrong, 0) << "level " << m;
    }
  }
  Camera* camera = nullptr;
};

TEST_F(Hiz, BothPathsReduceTheDepthAsTheCpuDoes) {
  if (!RazEngine::SystemInfos::IsSupportComputeShader()) GTEST_SKIP() << "no compute shaders";
  Frame();
  RazEngine::PipelineContext& c = pipeline->forwardRender()->pipelineContext();
  ASSERT_TRUE(Cullings::Instance().hizGenerator.lastBuiltByCompute);
  EXPECT_TRUE(pipeline->forwardRender()->attributeFlags()[0] & RazEngine::kAttrDepthMap);
  const auto compute = Levels();
  ASSERT_EQ(compute.size(), 3u);
  ASSERT_EQ(compute[0].size(), 256u * 128u);
  ExpectChainIsAReduction(compute);
  EXPECT_EQ(c.lastHizMipmap.get(), Cullings::Instance().hizGenerator.hizMipmap.get());
  EXPECT_EQ(c.lastVpMatrix, RazEngine::CameraUtility::GetGpuVpMatrix(*camera, false));
  // Level 0 holds depth that varies over the picture: near for the box, far for the wall.
  const std::vector<float>& l0 = compute[0];
  EXPECT_LT(l0[64 * 256 + 170], l0[100 * 256 + 20]);

  asset->cullingSetting.Get().hiz.isGPUDriven = false;
  Frame();
  ASSERT_FALSE(Cullings::Instance().hizGenerator.lastBuiltByCompute);
  const auto fragment = Levels();
  ExpectChainIsAReduction(fragment);
  // The two paths agree to the half float the fragment path stores.
  int far = 0;
  for (size_t i = 0; i < fragment[0].size(); ++i)
    far += std::abs(fragment[0][i] - compute[0][i]) > 2e-3f;
  EXPECT_EQ(far, 0);
}

TEST_F(Hiz, AChangedSizeTakesANewChainAndOtherCamerasNone) {
  if (!RazEngine::SystemInfos::IsSupportComputeShader()) GTEST_SKIP() << "no compute shaders";
  Frame();
  EXPECT_EQ(Cullings::Instance().hizGenerator.hizMipmap->Width(), 256);
  asset->cullingSetting.Get().hiz.hizResolution = HizResolution::SIZE_512_256;
  Frame();
  EXPECT_EQ(Cullings::Instance().hizGenerator.hizMipmap->Width(), 512);
  EXPECT_EQ(Cullings::Instance().hizGenerator.hizMipmap->MipLevels(), 4);
  camera->GetSceneObject()->SetTag("Untagged");
  Frame();
  EXPECT_FALSE(pipeline->forwardRender()->attributeFlags()[0] & RazEngine::kAttrDepthMap);
  asset->cullingSetting.Get().hiz.useHiz = false;
  camera->GetSceneObject()->SetTag("MainCamera");
  Frame();
  EXPECT_EQ(Cullings::Instance().hizGenerator.hizMipmap, nullptr);
}

}  // namespace
}  // namespace render_test
