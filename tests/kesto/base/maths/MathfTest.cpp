/*
 * Pins down the edge cases of the float maths helpers: ties, overflow, NaN, zero lengths and
 * out-of-range factors. Comparisons are mostly exact, with a tolerance where roots, trigonometry
 * or many steps add error. The damping test calls its function in a loop, as it moves a value one
 * step at a time and keeps the velocity in a variable of the caller.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kesto/base/maths/Mathf.h"

using namespace KestoEngine;

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
}  // namespace

TEST(Mathf, HalfToEvenRoundsTiesToTheEvenNeighbour) {
  struct Case {
    float in, out;
  } cases[] = {{0.5f, 0.0f},
               {1.5f, 2.0f},
               {2.5f, 2.0f},
               {3.5f, 4.0f},
               {-0.5f, -0.0f},
               {-1.5f, -2.0f},
               {-2.5f, -2.0f},
               {2.4999998f, 2.0f},
               {2.5000002f, 3.0f},
               {-2.6f, -3.0f},
               {8388609.0f, 8388609.0f},
               {16777216.0f, 16777216.0f}};
  // 8388609 is 2^23 + 1, where floats have no fraction left; adding 0.5 and flooring would give
  // 8388610. EXPECT_EQ treats -0 and 0 as equal, so the -0.5 row doesn't check the sign.
  for (auto c : cases) EXPECT_EQ(Mathf::RoundHalfEven(c.in), c.out) << c.in;
  EXPECT_EQ(Mathf::RoundHalfEven(0.5), 0.0);  // the double form too
  EXPECT_EQ(Mathf::RoundHalfEven(kInf), kInf);
  EXPECT_TRUE(std::isnan(Mathf::RoundHalfEven(kNaN)));
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(-3.5f), -4);
}

TEST(Mathf, FloatToIntTruncatesAndSaturates) {
  EXPECT_EQ(Mathf::ToInt(2.9f), 2);
  EXPECT_EQ(Mathf::ToInt(-2.9f), -2);
  EXPECT_EQ(Mathf::ToInt(kNaN), 0);
  EXPECT_EQ(Mathf::ToInt(kInf), INT32_MAX);
  EXPECT_EQ(Mathf::ToInt(-kInf), INT32_MIN);
  // A plain cast of an out-of-range value is undefined in C++, so 3e9 has to stop at the limit,
  // about 2.147e9.
  EXPECT_EQ(Mathf::ToInt(3e9f), INT32_MAX);
  EXPECT_EQ(Mathf::ToInt(-3e9f), INT32_MIN);
  EXPECT_EQ(Mathf::ToInt(2147483647.5), INT32_MAX);
  EXPECT_EQ(Mathf::ToInt(-2147483648.0), INT32_MIN);
  EXPECT_EQ(Mathf::ToInt<int64_t>(1e19), INT64_MAX);
  EXPECT_EQ(Mathf::ToInt<int64_t>(-1e19), INT64_MIN);
  EXPECT_EQ(Mathf::ToInt<int64_t>(-2.5), -2);
  EXPECT_EQ(Mathf::ToInt<uint8_t>(-1.0), 0);
  EXPECT_EQ(Mathf::ToInt<uint8_t>(300.0), 255);
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::FloorToInt(kNaN), 0);
}

TEST(Mathf, ClampLerpAndInverseLerp) {
  EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
  EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
  EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 2.0f), 20.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);
  EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
  // A falling range works too: (12.5 - 20) / (10 - 20) = 0.75.
  EXPECT_EQ(Mathf::InverseLerp(20.0f, 10.0f, 12.5f), 0.75f);
  EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
  EXPECT_EQ(Mathf::Lerp(Vector3(0, 0, 0), Vector3(4, 8, -4), 0.5f), Vector3(2, 4, -2));
}

TEST(Mathf, RepeatPingPongAndAngles) {
  EXPECT_EQ(Mathf::Repeat(7.5f, 3.0f), 1.5f);
  EXPECT_EQ(Mathf::Repeat(-0.5f, 3.0f), 2.5f);
  EXPECT_EQ(Mathf::Repeat(-1e-9f, 360.0f), 0.0f);  // rounds onto 360, reported as 0
  EXPECT_EQ(Mathf::Repeat(1.0f, 0.0f), 0.0f);
  EXPECT_EQ(Mathf::PingPong(0.5f, 2.0f), 0.5f);
  // One full swing is twice the length, here 4: 3 is on the way back and gives 4 - 3 = 1, and 4.5
  // starts again at 0.5.
  EXPECT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
  EXPECT_EQ(Mathf::PingPong(4.5f, 2.0f), 0.5f);
  EXPECT_EQ(Mathf::PingPong(-0.5f, 2.0f), 0.5f);
  EXPECT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
  EXPECT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
  // Half a turn either way is reported as +180, so -180 itself is not a result here.
  EXPECT_EQ(Mathf::DeltaAngle(0.0f, -180.0f), 180.0f);
  EXPECT_EQ(Mathf::WrapDegrees(-90.0f), 270.0f);
  EXPECT_EQ(Mathf::WrapDegrees(720.0f), 0.0f);
  // -0 equals 0 in a comparison, so the sign bit is tested.
  EXPECT_FALSE(std::signbit(Mathf::WrapDegrees(-0.0f)));
  EXPECT_NEAR(Mathf::Angle(Vector3(1, 0, 0), Vector3(0, 0, 5)), 90.0f, 1e-4f);
  EXPECT_EQ(Mathf::Angle(Vector3(0), Vector3(0, 0, 5)), 0.0f);
}

TEST(Mathf, ApproximatelyScalesWithMagnitude) {
  EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
  // At a million a gap of 0.5 passes, while at 1 a gap of 0.001 does not; against zero, 1e-7 still
  // passes and 1e-5 does not.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-5f));
}

TEST(Mathf, MoveTowardsStopsAtTheTarget) {
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  EXPECT_EQ(Mathf::MoveTowards(Vector3(0), Vector3(0, 0, 10), 4.0f), Vector3(0, 0, 4));
  EXPECT_EQ(Mathf::MoveTowards(Vector3(0), Vector3(0, 3, 4), 6.0f), Vector3(0, 3, 4));
  // Start and target coincide: dividing by their distance here would give NaN.
  EXPECT_EQ(Mathf::MoveTowards(Vector3(1), Vector3(1), 0.0f), Vector3(1));
}

TEST(Mathf, SmoothDampApproachesWithoutOvershootAndIgnoresAZeroStep) {
  float velocity = 0.0f, x = 0.0f;
  for (int i = 0; i < 200; ++i) {
    // The velocity is carried by reference from call to call; 200 steps of 0.02 s cover 4 s.
    float next = Mathf::SmoothDamp(x, 10.0f, velocity, 0.3f, 0.02f);
    ASSERT_GE(next, x);
    ASSERT_LE(next, 10.0f);
    x = next;
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
  // A zero step changes nothing and must not poison the velocity.
  velocity = 2.0f;
  EXPECT_EQ(Mathf::SmoothDamp(4.0f, 10.0f, velocity, 0.3f, 0.0f), 4.0f);
  EXPECT_EQ(velocity, 2.0f);
  // maxSpeed bounds how far the target may pull: here 1 unit a second for 0.1 s.
  velocity = 0.0f;
  float capped = Mathf::SmoothDamp(0.0f, 1000.0f, velocity, 0.1f, 1.0f, 0.1f);
  EXPECT_LT(capped, 0.1f);

  Vector3 v(0), p(0);
  for (int i = 0; i < 200; ++i) p = Mathf::SmoothDamp(p, Vector3(3, 0, 4), v, 0.3f, kInf, 0.02f);
  EXPECT_NEAR(Mathf::Distance(p, Vector3(3, 0, 4)), 0.0f, 1e-3f);
}

TEST(Mathf, VectorSlerpTurnsAlongTheArcAndBlendsLength) {
  // Lengths 2 and 4 blend to 3 while the direction turns 45 degrees, so x equals z.
  Vector3 half = Mathf::Slerp(Vector3(2, 0, 0), Vector3(0, 0, 4), 0.5f);
  EXPECT_NEAR(Mathf::Magnitude(half), 3.0f, 1e-5f);
  EXPECT_NEAR(half.x, half.z, 1e-5f);
  EXPECT_NEAR(half.y, 0.0f, 1e-6f);
  // Opposite directions still turn (through some perpendicular) and keep unit length.
  Vector3 across = Mathf::Slerp(Vector3(1, 0, 0), Vector3(-1, 0, 0), 0.5f);
  EXPECT_NEAR(Mathf::Magnitude(across), 1.0f, 1e-5f);
  EXPECT_NEAR(across.x, 0.0f, 1e-5f);
  // A zero vector has no direction to turn from, so the result is the straight blend.
  EXPECT_EQ(Mathf::Slerp(Vector3(0), Vector3(2, 0, 0), 0.5f), Vector3(1, 0, 0));
  EXPECT_EQ(Mathf::Normalize(Vector3(0)), Vector3(0));
}
