/*
 * Steps the static engine clock through frames and checks scaled, unscaled, real and fixed time
 * against each other. Tests that need exact numbers set a frame step, so they don't depend on the
 * machine; one test also runs on the system clock and checks the way back from stepped time. Frame
 * plays the part of the frame loop: BeginFrame first, then BeginFixedStep until it returns false.
 * The fixture resets the clock before and after each test, as its state is shared.
 */
#include <gtest/gtest.h>

#include <limits>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Time.h"

using namespace KestoEngine;

namespace {

class TimeTest : public testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void TearDown() override { Time::Reset(); }

  // One frame as the frame loop runs it; returns how many fixed steps it ran.
  static int Frame() {
    Time::BeginFrame();
    int steps = 0;
    // While this returns true, Now and DeltaTime report fixed time; InFixedStep is cleared by the
    // call that returns false, so the loop must run to its end.
    while (Time::BeginFixedStep()) {
      EXPECT_TRUE(Time::InFixedStep());
      EXPECT_EQ(Time::Now(), Time::FixedTime());
      EXPECT_EQ(Time::DeltaTime(), Time::FixedDeltaTime());
      ++steps;
    }
    EXPECT_FALSE(Time::InFixedStep());
    return steps;
  }
};

}  // namespace

TEST_F(TimeTest, SteppedFramesAdvanceEveryClockByTheStep) {
  EXPECT_EQ(Time::FrameCount(), 0);
  Time::SetFrameStep(0.02f);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Frame(), 1) << "frame " << i;
  // 0.02f widened is not 0.02: over 50 frames the gap is about 2.2e-8, more than the tolerance of
  // 1e-9.
  const double fifty = 50.0 * static_cast<double>(0.02f);
  EXPECT_EQ(Time::FrameCount(), 50);
  EXPECT_NEAR(Time::Now(), fifty, 1e-9);
  EXPECT_NEAR(Time::UnscaledTime(), fifty, 1e-9);
  EXPECT_NEAR(Time::RealtimeSinceStartup(), fifty, 1e-9);
  EXPECT_EQ(Time::FixedTime(), Time::Now());
  EXPECT_EQ(Time::DeltaTime(), 0.02f);
  EXPECT_EQ(Time::UnscaledDeltaTime(), 0.02f);
}

TEST_F(TimeTest, TimeScaleSlowsScaledClocksAndFixedSteps) {
  Time::SetFrameStep(0.02f);
  Time::SetTimeScale(0.5f);
  int steps = 0;
  for (int i = 0; i < 10; ++i) steps += Frame();
  // Ten frames of 0.02 s at half speed make 0.1 s, which is five fixed steps of 0.02 s.
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(Time::DeltaTime(), 0.01f);
  EXPECT_EQ(Time::UnscaledDeltaTime(), 0.02f);
  EXPECT_NEAR(Time::Now(), 0.1, 1e-6);
  EXPECT_NEAR(Time::UnscaledTime(), 0.2, 1e-6);

  Time::SetTimeScale(0.0f);  // paused: no fixed steps, unscaled time goes on
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Frame(), 0);
  EXPECT_NEAR(Time::Now(), 0.1, 1e-6);
  EXPECT_NEAR(Time::UnscaledTime(), 0.4, 1e-6);
}

TEST_F(TimeTest, MaximumDeltaTimeBoundsALongFrame) {
  Time::SetFrameStep(1.0f);
  // 1/3 s of scaled time holds 16 whole steps of 0.02 s.
  EXPECT_EQ(Frame(), 16);
  EXPECT_EQ(Time::DeltaTime(), 1.0f / 3.0f);
  EXPECT_EQ(Time::UnscaledDeltaTime(), 1.0f);
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0, 1e-9);
  Time::SetMaximumDeltaTime(0.1f);
  Time::SetFixedDeltaTime(0.05f);
  Frame();
  EXPECT_EQ(Time::DeltaTime(), 0.1f);
}

TEST_F(TimeTest, TimeSinceLevelLoadCountsFromTheMark) {
  Time::SetFrameStep(0.25f);
  Frame();
  Frame();
  // 0.25 is exact in binary, so the sums can be compared without a tolerance.
  EXPECT_EQ(Time::TimeSinceLevelLoad(), 0.5);
  Time::MarkLevelLoaded();
  Frame();
  EXPECT_EQ(Time::TimeSinceLevelLoad(), 0.25);
}

TEST_F(TimeTest, RealTimeRunsOnAndContinuesFromSteppedTime) {
  double before = Time::RealtimeSinceStartup();
  Time::BeginFrame();
  EXPECT_GE(Time::UnscaledDeltaTime(), 0.0f);
  EXPECT_GE(Time::RealtimeSinceStartup(), before);
  Time::SetFrameStep(10.0f);
  Time::BeginFrame();
  double stepped = Time::RealtimeSinceStartup();
  EXPECT_GE(stepped, 10.0);
  Time::SetFrameStep(std::nullopt);
  EXPECT_GE(Time::RealtimeSinceStartup(), stepped);
  Time::BeginFrame();
  EXPECT_GE(Time::UnscaledDeltaTime(), 0.0f);
  EXPECT_LT(Time::UnscaledDeltaTime(), 10.0f);  // not the jump back to the system clock
}

TEST_F(TimeTest, RejectsNonsenseSettings) {
  // NaN compares false with every number, so a plain test for a negative value would let it
  // through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_THROW(Time::SetTimeScale(-1.0f), ArgumentException);
  EXPECT_THROW(Time::SetTimeScale(nan), ArgumentException);
  EXPECT_THROW(Time::SetFixedDeltaTime(0.0f), ArgumentException);
  EXPECT_THROW(Time::SetMaximumDeltaTime(-0.1f), ArgumentException);
  EXPECT_THROW(Time::SetFrameStep(0.0f), ArgumentException);
  EXPECT_THROW(Time::SetFrameStep(nan), ArgumentException);
  // A refused setting leaves the old value in place.
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
  EXPECT_FALSE(Time::FrameStep());
}
