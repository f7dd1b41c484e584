// Screen-space ambient occlusion read back: dark in the corner where a wall meets the floor,
// open on the floor away from it and on the wall's face.
#include "render/RenderFixture.h"
#include "render/features/Features.h"
#include "render/features/SSAO.h"
#include "render/settings/RazFeaturesProfile.h"

namespace render_test {
namespace {

// Reads the occlusion texture while it lives: after the camera's transparent part.
struct ReadOcclusion : RazEngine::IFeature {
  Image image;
  void Execute(RazEngine::PassEvent, RazEngine::PipelineContext&) override {
    RenderTexture* t =
        RenderTargets::Resolve(RenderTargetIdentifier::Temporary("_SSAO_OcclusionTexture2"));
    if (t) image = t->ReadPixels();
  }
  void Execute(RazEngine::ProcessStep, RazEngine::PipelineContext&) override {}
  int32_t GetAttributeFlag(RazEngine::PipelineContext&) override { return 0; }
};

TEST_F(RenderTest, OcclusionIsDarkInACornerAndNotOnAPlane) {
  asset->razFeaturesSetting.Emplace().components.push_back({true, "RazEngine::SSAO", "", true});
  auto ssao = MakeRef<RazEngine::SSAO>();
  ssao->useSSAO = true;
  ssao->samleRadius = 0.8f;
  ssao->sampleCount = 16;
  asset->renderFeatures.push_back(ssao);
  asset->isDirty = true;
  Camera* camera = MakeCamera("MainCamera", {0, 2, 0}, 60);
  camera->GetTransform()->LookAt({0, 0.6f, 6});
  Shape({0, 0, 5}, {1, 1, 1}, Unlit({1, 1, 1, 1}), PrimitiveType::Plane);  // 10 x 10 floor
  Shape({0, 3, 6}, {10, 6, 1}, Unlit({1, 1, 1, 1}));                       // its face at z 5.5
  ReadOcclusion probe;
  RazEngine::Features::Instance().AddFeature(&probe, RazEngine::kTagMainCamera,
                                             RazEngine::PassEvent::AfterRenderingTransparents,
                                             false, nullptr, true);
  Frame();
  Frame();
  ASSERT_EQ(probe.image.width, kSize);
  auto at = [&](Vector3 p) {
    Vector3 s = camera->WorldToScreenPoint(p);
    return probe.image.At(static_cast<int>(s.x), static_cast<int>(s.y)).r;
  };
  const int corner = at({0, 0.05f, 5.45f}), floor = at({0, 0, 3}), wall = at({0, 2.5f, 5.5f});
  EXPECT_LT(corner, 200) << "the crease is occluded";
  EXPECT_GT(floor, 235) << "an open plane is not";
  EXPECT_GT(wall, 235);
  EXPECT_LT(corner + 30, floor);
  EXPECT_TRUE(ShaderGlobals::Keywords().IsEnabled("_SCREEN_SPACE_OCCLUSION"));
  // It drew with the resources' own material.
  Material* m = asset->builtinResources.Get().featureMaterials.ssao.get();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetVector("_SSAOParams"),
            glm::vec4(ssao->intensity, 0.8f, static_cast<float>(ssao->rtSize) / 100, 16));
  // Off, it switches the keyword off each time it runs.
  ssao->useSSAO = false;
  Frame();
  EXPECT_FALSE(ShaderGlobals::Keywords().IsEnabled("_SCREEN_SPACE_OCCLUSION"));
  RazEngine::Features::Instance().RemoveFeature(&probe);
  Frame();
}

}  // namespace
}  // namespace render_test
