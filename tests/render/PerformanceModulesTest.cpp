// The performance modules: the frame monitor's one-second windows, dynamic resolution's bounds,
// the frame-sliced jobs and the pooled profiling samplers.
#include "RenderFixture.h"
#include "kesto/base/Time.h"
#include "kesto/scene/FrameLoop.h"
#include "render/modules/AdaptivePerformances.h"
#include "render/modules/Profilings.h"
#include "support/LogCapture.h"

namespace render_test {
namespace {

using RazEngine::AdaptivePerformances;
using RazEngine::Analyze::ProfilingLevel;
using RazEngine::Analyze::Profilings;

TEST_F(RenderTest, TheFrameMonitorCountsWholeWindows) {
  Time::SetFrameStep(0.25f);
  AdaptivePerformances& a = AdaptivePerformances::Instance();  // a facade frame listener
  for (int i = 0; i < 3; ++i) FrameLoop::Tick();
  EXPECT_EQ(AdaptivePerformances::fps, 0);
  FrameLoop::Tick();
  EXPECT_EQ(AdaptivePerformances::fps, 4);
  EXPECT_EQ(AdaptivePerformances::fameCount, 0);
  EXPECT_EQ(a.fpsTimePassed, 0);
  Time::SetFrameStep(std::nullopt);
  RazEngine::DynamicResoluction d;
  d.TweenScaleTo(0.05f, 0.01f);
  EXPECT_EQ(d.targetScale, 0.1f);
  EXPECT_EQ(d.curScale, 1);  // the device cannot scale: it stays at 1
}

struct Counter : RazEngine::IWebGLJobParallelFor {
  std::vector<int> seen;
  void Execute(int i) override { seen.push_back(i); }
};

TEST_F(RenderTest, JobsRunTheirSliceAFrameAndLeaveWhenDone) {
  Counter c;
  RazEngine::WebGLJobs& jobs = RazEngine::WebGLJobs::Instance();
  jobs.Add({&c, 0, 10, 4});
  jobs.Add({&c, 5, 5, 4});  // already complete: removed without a call
  jobs.Update();
  EXPECT_EQ(c.seen, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(jobs.jobLinkedList.size(), 1u);
  jobs.Update();
  jobs.Update();
  EXPECT_EQ(c.seen.size(), 10u);
  EXPECT_TRUE(jobs.jobLinkedList.empty());
}

TEST(ProfilingsTest, LevelsAboveTheMaximumAreSkippedAndEndReturnsTheTopSampler) {
  Profilings::maxProfillingLevel = 1;
  Profilings::Begin("deep", ProfilingLevel::Level2);
  EXPECT_EQ(Profilings::Depth(), 0u);
  Profilings::End("deep", ProfilingLevel::Level2);
  Profilings::Begin("A", ProfilingLevel::Level1);
  Profilings::Begin("B", ProfilingLevel::Level1);
  Profilings::End("A", ProfilingLevel::Level1);  // B's sampler goes to A's free stack
  EXPECT_EQ(Profilings::FreeCount("A"), 1u);
  EXPECT_EQ(Profilings::FreeCount("B"), 0u);
  corvath_test::LogCapture log;
  Profilings::End("never", ProfilingLevel::Level1);
  EXPECT_EQ(log.Count("[ProfilingSamplers] 提供的名字不匹配"), 1);
  Profilings::Reset();
}

}  // namespace
}  // namespace render_test
