// A warm frame of the whole pipeline (shadows, depth copy, several cameras and lights, a feature
// that a quality profile lets run, an executer) allocates nothing and compiles no shader.
#include "RenderFixture.h"
#include "render/Executers.h"
#include "render/features/Features.h"
#include "render/settings/RazFeaturesProfile.h"
#include "support/AllocationCounter.h"

namespace render_test {
namespace {

using namespace RazEngine;

// Its name is too long to sit inside a string object.
class AnExecuterWhoseNameNeedsTheHeap : public IExecute {
 public:
  int calls = 0;
  void Execute(ProcessStep, PipelineContext&) override { ++calls; }
};

class Counted : public IFeature {
 public:
  // Only the PassEvent overload counts, so runs shows how often the registered event reached this
  // object. The scene has two cameras but the feature is added for kTagMainCamera alone: five
  // frames give 5 runs, not 10.
  int runs = 0;
  void Execute(ProcessStep, PipelineContext&) override {}
  void Execute(PassEvent, PipelineContext&) override { ++runs; }
  int32_t GetAttributeFlag(PipelineContext&) override { return 0; }
};

TEST_F(RenderTest, AWarmFrameAllocatesNothingAndCompilesNoShader) {
  asset->depthmap = RazEngine::DepthMapOption::DelayBlit;
  Quality().mainCameraResolution = RazEngine::RtDimensionSize::Percent80;
  MakeCamera("MainCamera", {0, 1, -2});
  Camera* ui = MakeCamera("UICamera");
  ui->depth = 1;
  ui->clearFlags = CameraClearFlags::Depth;
  MakeLight(LightType::Directional, {0, 5, 0}, {50, 30, 0}, {1, 1, 1, 1})->shadows =
      LightShadows::Hard;
  for (int i = 0; i < 4; ++i)
    MakeLight(LightType::Point, {static_cast<float>(i) - 2, 1, 3}, {}, {1, 0.5f, 0, 1});
  Shape({0, 0, 5}, {8, 1, 8}, Lit({1, 1, 1, 1}), PrimitiveType::Plane);
  // Twenty cubes in five columns (x -2 to 2) and four rows (z 3 to 6): i = 7 lands at x 0, z 4.
  for (int i = 0; i < 20; ++i)
    Shape({static_cast<float>(i % 5) - 2, 0.5f, 3.0f + static_cast<float>(i / 5)}, Vector3(0.4f),
          Lit({1, 1, 1, 1}))
        ->renderingLayerMask = RazEngine::kLayerDefault | RazEngine::kLayerShadowCaster;
  Shape({0, 1, 4}, {3, 3, 1}, Unlit({0, 0, 1, 0.5f}, 3000), PrimitiveType::Quad);
  Counted feature;
  asset->razFeaturesSetting.Emplace().components.push_back(
      {true, FullTypeName(typeid(Counted)), "", true});
  Features::Instance().AddFeature(&feature, kTagMainCamera, PassEvent::AfterRenderingOpaques, false,
                                  nullptr, false);
  AnExecuterWhoseNameNeedsTheHeap executer;
  Executers::Instance().AddExecuter(&executer, false);
  // These frames are the warm-up, which may allocate and compile. The two asserts after them prove
  // that the feature and the executer really take part; otherwise a count of zero could come from
  // a frame that skipped them.
  for (int i = 0; i < 5; ++i) Frame();
  ASSERT_EQ(feature.runs, 5);
  ASSERT_GT(executer.calls, 0);
  const int64_t compiles = Shader::TotalCompiles();
  long allocations;
  {
    // The scope holds the render call and little else. Frame() is not used here because it also
    // hands back an Image, and the count is copied out so that the test macros run after the
    // counter has gone.
    corvath_test::AllocationCounter count;
    RenderPipelineManager::RenderFrame();
    allocations = count.Count();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(Shader::TotalCompiles(), compiles);
  // Both objects live on this function's stack and were registered by address with singletons that
  // outlive it, so they are taken out before the function returns.
  Features::Instance().RemoveFeature(&feature);
  Executers::Instance().RemoveExectuter(&executer);
}

}  // namespace
}  // namespace render_test
