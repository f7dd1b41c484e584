// The frame-rate sampler and the overlay's switch.
#include <gtest/gtest.h>

#include "host/devtools/FrameRate.h"

namespace host_test {
namespace {

using namespace Corvath;
using KestoEngine::ActionOf;

TEST(FrameRate, PeriodsClampLongFramesAndRoundHalvesToEven) {
  // Frames of exactly representable lengths, so that a period ends exactly at 2 seconds.
  struct Case {
    int shortFrames;  // of 1/32 s
    float lastFrame;  // seconds; clamped to 0.1 by the threshold
    int expected;
  } cases[] = {
      {60, 0.125f, 30},   // 61 frames in 1.875 + 0.125 s: 30.5, to the even 30
      {62, 0.0625f, 32},  // 63 in 2 s: 31.5, to the even 32
  };
  for (const Case& c : cases) {
    FPSSampler s;
    s.samplePeriod = 2.0f;
    s.thresholdDeltaTime = 0.125f;
    int got = -1;
    s.FPSEvent = ActionOf<int32_t>([&](int32_t v) { got = v; });
    s.OnCreate();
    for (int i = 0; i < c.shortFrames; ++i) s.Sample(1.0f / 32);
    EXPECT_EQ(got, -1);
    s.Sample(c.lastFrame);
    EXPECT_EQ(got, c.expected) << c.shortFrames;
  }
  // A 5-second stall counts as the threshold only.
  FPSSampler s;
  s.samplePeriod = 1.0f;
  int got = -1;
  s.FPSEvent = ActionOf<int32_t>([&](int32_t v) { got = v; });
  s.OnCreate();
  for (int i = 0; i < 10; ++i) s.Sample(5.0f);  // ten frames of 0.1 s
  EXPECT_EQ(got, 10);
  ShowFPS::SetSwich("True");
  EXPECT_FALSE(ShowFPS::swich);
  ShowFPS::SetSwich("true");
  EXPECT_TRUE(ShowFPS::swich);
  ShowFPS::swich = false;
}

}  // namespace
}  // namespace host_test
