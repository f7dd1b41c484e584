// Bounds culling: the budgeted window over the slots, the screen-size and near tests, and an
// observer that hears only changes.
#include <cmath>
#include <limits>

#include "render/RenderFixture.h"
#include "render/modules/culling/CPUCullingUtility.h"
#include "render/modules/culling/WebGLBoundsCullings.h"
#include "support/AllocationCounter.h"

namespace render_test {
namespace {

using RazEngine::Culling::CPUCullingUtility;
using RazEngine::Modules::IBoundsCullingObserver;
using RazEngine::Modules::WebGLBoundsCullings;

struct Recorder : IBoundsCullingObserver {
  std::vector<std::pair<bool, int>> calls;
  int32_t OnCullingInvoke(bool active, int32_t param) override {
    calls.emplace_back(active, param);
    return 0;
  }
};

class BoundsCulling : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    MakeCamera("MainCamera", {0, 0, 0}, 60);
  }
  WebGLBoundsCullings& Module() { return WebGLBoundsCullings::Instance(); }
  // A box 10 ahead with half-extent 1 (screen ratio about 0.173) under a threshold.
  int32_t Box(float threshold, int param, float near = 0) {
    return Module().AddCullingBounds({0, 0, 10}, {1, 1, 1}, near, threshold, &recorder, param);
  }
  Recorder recorder;
};

TEST(CullingTests, ScreenSizeAndFrustumTests) {
  struct Case {
    glm::vec3 extents;
    float threshold;
    bool visible;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c : {Case{{1, 1, 1}, 0.1f, true}, Case{{1, 1, 1}, 0.2f, false},
                        Case{{nan, 1, 0.5f}, 0.1f, true}, Case{{0, 0, 0}, 0, false}})
    EXPECT_EQ(
        CPUCullingUtility::SizeTestInEvalute({0, 0, 0}, 60, {0, 0, 10}, c.extents, c.threshold),
        c.visible)
        << c.threshold;
  // At the camera the ratio is not a number: hidden.
  EXPECT_FALSE(CPUCullingUtility::SizeTestInEvalute({0, 0, 0}, 60, {0, 0, 0}, {0, 0, 0}, 0));
  std::vector<glm::vec4> planes(6, glm::vec4(0, 0, 1, 0));                        // z >= 0 inside
  EXPECT_TRUE(CPUCullingUtility::TestPlanesAABB(planes, {0, 0, -1}, {1, 1, 1}));  // touching
  EXPECT_FALSE(CPUCullingUtility::TestPlanesAABB(planes, {0, 0, -1.01f}, {1, 1, 1}));
}

TEST_F(BoundsCulling, TheWindowGoesOnWhereTheBudgetEndedIt) {
  for (int i = 0; i < 500; ++i) Box(0.5f, i);  // all too small: each tested box reports hidden
  Frame();
  ASSERT_EQ(recorder.calls.size(), 50u);
  EXPECT_EQ(recorder.calls.front(), std::make_pair(false, 0));
  EXPECT_EQ(recorder.calls.back(), std::make_pair(false, 49));
  Frame();
  ASSERT_EQ(recorder.calls.size(), 100u);
  EXPECT_EQ(recorder.calls.back().second, 99);
  recorder.calls.reserve(1000);
  {
    corvath_test::AllocationCounter allocations;
    Module().CullingInWeb(pipeline->forwardRender()->pipelineContext());
    EXPECT_EQ(allocations.Count(), 0);
  }
  ASSERT_EQ(recorder.calls.size(), 150u);  // a frame's scan allocates nothing
  EXPECT_EQ(Module().NextIndex(), 150);
}

TEST_F(BoundsCulling, FreeSlotsCostNothingAndAFreedSlotIsListedOnce) {
  for (int i = 0; i < 500; ++i) Box(0.5f, i);
  for (int i = 0; i < 500; ++i)
    if (i % 10) Module().RemoveCullingBounds(i);
  Module().RemoveCullingBounds(1);  // again: still one free entry
  Module().RemoveCullingBounds(-1);
  Module().RemoveCullingBounds(500);
  Frame();
  EXPECT_EQ(recorder.calls.size(), 21u);  // slots 0-200, every tenth in use
  EXPECT_EQ(recorder.calls.back().second, 200);
  int32_t a = Box(0.1f, 1000), b = Box(0.1f, 1001);
  EXPECT_NE(a, b);
}

TEST_F(BoundsCulling, AnObserverHearsOnlyChanges) {
  asset->modulesSetting.Get().boundsCPUCulling.budgetPerFrame = 10;  // step 0: whole window
  int32_t slot = Box(0.1f, 7);
  Box(0.5f, 8, 11);  // too small, but within its near distance
  Frame();
  EXPECT_TRUE(recorder.calls.empty());
  Module().UpdateCullingBounds(slot, {0, 0, 10}, {1, 1, 1}, 0, 0.2f);
  Frame();
  Frame();
  Module().UpdateCullingBounds(slot, {0, 0, 10}, {1, 1, 1}, 0, 0.1f);
  Frame();
  EXPECT_EQ(recorder.calls, (std::vector<std::pair<bool, int>>{{false, 7}, {true, 7}}));
  // Off, nothing is tested.
  asset->modulesSetting.Get().boundsCPUCulling.useBoundsCpuCulling = false;
  Module().UpdateCullingBounds(slot, {0, 0, 10}, {1, 1, 1}, 0, 0.2f);
  Frame();
  EXPECT_EQ(recorder.calls.size(), 2u);
}

}  // namespace
}  // namespace render_test
