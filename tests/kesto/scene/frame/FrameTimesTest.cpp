// The frame's time by phase: a phase that works for a known processor time shows at least that
// much, in its own row, over exactly the frames asked for.
#include <time.h>

#include "kesto/scene/SceneTestSupport.h"
#include "kesto/scene/frame/FrameTimes.h"

namespace scene_test {
namespace {

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Busy for `ms` milliseconds of this thread's processor time in its late update.
class Busy : public ScriptComponent {
  KESTO_TYPE(Busy, ScriptComponent)
 public:
  void OnLateUpdate() override {
    const double until = ThreadSeconds() + ms / 1000;
    while (ThreadSeconds() < until) {
    }
  }
  double ms = 0;
};
KESTO_DEFINE_TYPE(Busy)

using FrameTimesTest = SceneTest;

TEST_F(FrameTimesTest, APhasesWorkShowsInItsOwnRowOverTheLastFrames) {
  auto o = SceneObject::Create("busy");
  Busy* busy = o->AddComponent<Busy>();
  FrameTimes::Reset();
  busy->ms = 0;
  for (int i = 0; i < 4; ++i) Frame();
  busy->ms = 3;
  for (int i = 0; i < 3; ++i) Frame();
  FrameTimes::BeginFrame();  // keeps the last frame's row
  EXPECT_EQ(FrameTimes::Kept(), 7);

  const FrameTimes::Summary last = FrameTimes::Summarize(3);
  EXPECT_EQ(last.frames, 3);
  EXPECT_GE(last.median[FrameTimes::LateUpdates], 3.0);
  EXPECT_GE(last.cpuMean[FrameTimes::LateUpdates], 3.0);
  EXPECT_GE(last.medianTotal, last.median[FrameTimes::LateUpdates]);
  EXPECT_GE(last.meanTotal, last.mean[FrameTimes::LateUpdates]);
  // Over all seven frames the three busy ones are the minority: the median is an idle frame's.
  const FrameTimes::Summary all = FrameTimes::Summarize(100);
  EXPECT_EQ(all.frames, 7);
  EXPECT_LT(all.median[FrameTimes::LateUpdates], 3.0);
  EXPECT_GE(all.max[FrameTimes::LateUpdates], 3.0);
  EXPECT_NE(FrameTimes::Format(all).find("late updates"), std::string::npos);
}

TEST_F(FrameTimesTest, TheRingKeepsTheLastFramesAndAMarkOutsideAFrameIsLost) {
  FrameTimes::Reset();
  FrameTimes::Mark(FrameTimes::Present);
  EXPECT_EQ(FrameTimes::Summarize(10).frames, 0);
  for (int i = 0; i < FrameTimes::kKept + 10; ++i) Frame();
  FrameTimes::BeginFrame();
  EXPECT_EQ(FrameTimes::Kept(), FrameTimes::kKept + 10);
  EXPECT_EQ(FrameTimes::Summarize(1 << 20).frames, FrameTimes::kKept);
}

}  // namespace
}  // namespace scene_test
