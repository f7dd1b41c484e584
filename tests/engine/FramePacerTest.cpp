// The frame pacer on a clock of the test's own: the waits it asks for at each target frame rate.
#include "engine/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using RazEngine::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::microseconds;

TEST(FramePacer, TheTargetRateSetsTheIntervalAndMinusOneOrZeroThePlatformsRate) {
  struct Case {
    int fps;
    double seconds;
  };
  for (const Case c : {Case{15, 1.0 / 15}, Case{30, 1.0 / 30}, Case{120, 1.0 / 120},
                       Case{-1, 1.0 / 60}, Case{0, 1.0 / 60}, Case{-30, 1.0 / 60}})
    EXPECT_NEAR(std::chrono::duration<double>(FramePacer::Interval(c.fps)).count(), c.seconds, 1e-9)
        << c.fps;
}

TEST(FramePacer, FramesAreDueOneIntervalApartAndALateOneMovesTheScheduleOn) {
  Clock::time_point now{};
  std::vector<Clock::time_point> asked;
  FramePacer pacer([&] { return now; },
                   [&](Clock::time_point t) {
                     asked.push_back(t);
                     now = std::max(now, t);  // the sleep ends when it is due
                   });
  const auto start = now;
  EXPECT_EQ(pacer.Wait(15), 0.0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(pacer.Wait(15), 1.0 / 15, 1e-6);
  ASSERT_EQ(asked.size(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(std::chrono::duration<double>(asked[i] - start).count(), i / 15.0, 1e-6);
  // A frame that took half a second: the one after it starts at once, and the schedule goes on
  // from there without a burst.
  now += microseconds(500000);
  const auto late = now;
  pacer.Wait(15);
  pacer.Wait(15);
  pacer.Wait(15);
  EXPECT_LE(asked[4], late);
  EXPECT_EQ(asked[5], late);
  EXPECT_NEAR(std::chrono::duration<double>(asked[6] - asked[5]).count(), 1.0 / 15, 1e-6);
  // A new rate applies from the next frame on.
  pacer.Wait(-1);
  EXPECT_NEAR(std::chrono::duration<double>(asked[7] - asked[6]).count(), 1.0 / 15, 1e-6);
  pacer.Wait(-1);
  EXPECT_NEAR(std::chrono::duration<double>(asked[8] - asked[7]).count(), 1.0 / 60, 1e-6);
}

}  // namespace
