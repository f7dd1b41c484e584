// The performance modules: the frame monitor's one-second windows, dynamic resolution's bounds,
// the frame-sliced jobs, the pooled profiling samplers, and the free-fly camera driven by input.
#include "kesto/base/Time.h"
#include "kesto/input/Input.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "render/RenderFixture.h"
#include "render/modules/AdaptivePerformances.h"
#include "render/modules/FlyCamera.h"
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

TEST_F(RenderTest, AFlyCameraTurnsWithADragAndFliesWithTheKeys) {
  using RazEngine::Analyze::FlyCamera;
  auto o = SceneObject::Create("fly");
  auto* fly = o->AddComponent<FlyCamera>();
  Transform* t = o->GetTransform();
  Time::SetFrameStep(0.1f);
  auto push = [](InputEvent::Kind kind, Vector2 at, KeyCode key = KeyCode::None, bool down = true) {
    InputEvent e;
    e.kind = kind;
    e.position = at;
    e.key = key;
    e.down = down;
    e.button = 0;
    Input::Push(e);
  };
  push(InputEvent::Kind::MouseButton, {100, 100});
  FrameLoop::Tick();
  EXPECT_EQ(fly->lastMouse, Vector2(100, 100));
  EXPECT_EQ(t->Position(), Vector3(0));
  // Dragged right and down: it turns right and looks up.
  push(InputEvent::Kind::MouseMove, {120, 90});
  FrameLoop::Tick();
  EXPECT_NEAR(t->EulerAngles().x, 2.5f, 1e-3);
  EXPECT_NEAR(t->EulerAngles().y, 5, 1e-3);
  t->SetEulerAngles(Vector3(0));
  // W: forward at mainSpeed; with Shift the speed grows with the time it is held.
  push(InputEvent::Kind::Key, {}, KeyCode::W);
  FrameLoop::Tick();
  EXPECT_NEAR(t->Position().z, 10, 1e-3);
  push(InputEvent::Kind::Key, {}, KeyCode::LeftShift);
  FrameLoop::Tick();
  EXPECT_NEAR(fly->totalRun, 1.1f, 1e-5);
  EXPECT_NEAR(t->Position().z, 10 + 27.5f, 1e-2);
  push(InputEvent::Kind::Key, {}, KeyCode::LeftShift, false);
  FrameLoop::Tick();
  EXPECT_FLOAT_EQ(fly->totalRun, 1) << "halved, but never under 1";
  // Looking down with Space held, it keeps its height.
  t->SetEulerAngles(Vector3(30, 0, 0));
  push(InputEvent::Kind::Key, {}, KeyCode::Space);
  const float height = t->Position().y;
  FrameLoop::Tick();
  EXPECT_NEAR(t->Position().y, height, 1e-4);
  // Let go, it stays where it is.
  push(InputEvent::Kind::MouseButton, {120, 90}, KeyCode::None, false);
  const Vector3 before = t->Position();
  FrameLoop::Tick();
  FrameLoop::Tick();
  EXPECT_EQ(t->Position(), before);
  Time::SetFrameStep(std::nullopt);
  Input::Reset();
}

}  // namespace
}  // namespace render_test
