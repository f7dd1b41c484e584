#include <gtest/gtest.h>

#include <limits>

#include "kesto/base/Exceptions.h"
#include "kesto/base/maths/Curve.h"

using namespace KestoEngine;

TEST(Curve, NoKeysReadsZeroAndOneKeyItsValue) {
  Curve none;
  EXPECT_EQ(none.Evaluate(-3.0f), 0.0f);
  EXPECT_EQ(none.Evaluate(5.0f), 0.0f);
  EXPECT_EQ(none.EndTime(), 0.0f);
  Curve one({{2.0f, 7.0f, 1.0f, 1.0f}});
  one.postWrap = CurveWrap::Loop;
  for (float t : {-10.0f, 2.0f, 2.5f, 100.0f}) EXPECT_EQ(one.Evaluate(t), 7.0f);
}

TEST(Curve, HermiteSegments) {
  // Slopes that match the straight line reproduce it exactly.
  Curve line = Curve::Linear(0.0f, 0.0f, 2.0f, 10.0f);
  EXPECT_EQ(line.Evaluate(1.0f), 5.0f);
  EXPECT_EQ(line.Evaluate(0.5f), 2.5f);
  // Flat ends: the smooth step 3s^2 - 2s^3.
  Curve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
  EXPECT_EQ(ease.Evaluate(0.5f), 0.5f);
  EXPECT_EQ(ease.Evaluate(0.25f), 0.15625f);
  EXPECT_EQ(ease.Evaluate(0.0f), 0.0f);
  EXPECT_EQ(ease.Evaluate(1.0f), 1.0f);
  // An infinite out slope holds the value until the next key.
  const float inf = std::numeric_limits<float>::infinity();
  Curve stepped({{0, 1, 0, inf}, {1, 5, 0, 0}});
  EXPECT_EQ(stepped.Evaluate(0.9f), 1.0f);
  EXPECT_EQ(stepped.Evaluate(1.0f), 5.0f);
  EXPECT_EQ(Curve::Constant(0, 3, 1.0f).Evaluate(1.7f), 1.0f);
}

TEST(Curve, WrapModesBeforeAndAfter) {
  // A line from (1, 0) to (3, 10): 5 per unit of time, length 2.
  struct Case {
    CurveWrap pre, post;
    float time, value;
  } cases[] = {
      {CurveWrap::Clamp, CurveWrap::Clamp, -4.0f, 0.0f},
      {CurveWrap::Clamp, CurveWrap::Clamp, 9.0f, 10.0f},
      {CurveWrap::Clamp, CurveWrap::Loop, 4.0f, 5.0f},
      {CurveWrap::Clamp, CurveWrap::Loop, 5.5f, 2.5f},
      {CurveWrap::Loop, CurveWrap::Clamp, 0.5f, 7.5f},
      {CurveWrap::Loop, CurveWrap::Clamp, -2.0f, 5.0f},
      {CurveWrap::Clamp, CurveWrap::PingPong, 4.0f, 5.0f},
      {CurveWrap::Clamp, CurveWrap::PingPong, 4.5f, 2.5f},
      {CurveWrap::Clamp, CurveWrap::PingPong, 6.0f, 5.0f},
      {CurveWrap::Clamp, CurveWrap::PingPong, 7.5f, 7.5f},
      {CurveWrap::PingPong, CurveWrap::Clamp, 0.5f, 2.5f},
      {CurveWrap::PingPong, CurveWrap::Clamp, -1.5f, 7.5f},
      // Each side uses its own mode.
      {CurveWrap::Loop, CurveWrap::Clamp, 9.0f, 10.0f},
      {CurveWrap::Clamp, CurveWrap::Loop, -4.0f, 0.0f},
  };
  for (auto& c : cases) {
    Curve curve = Curve::Linear(1.0f, 0.0f, 3.0f, 10.0f);
    curve.preWrap = c.pre;
    curve.postWrap = c.post;
    EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value)
        << "pre " << int(c.pre) << " post " << int(c.post) << " at " << c.time;
  }
}

TEST(Curve, KeysStayInTimeOrder) {
  Curve c({{2, 20, 0, 0}, {0, 0, 0, 0}});
  EXPECT_EQ(c.StartTime(), 0.0f);
  EXPECT_EQ(c.EndTime(), 2.0f);
  EXPECT_EQ(c.AddKey({1, 10, 0, 0}), 1u);
  EXPECT_EQ(c.Keys()[1].value, 10.0f);
  EXPECT_EQ(c.Evaluate(1.0f), 10.0f);
  // At a repeated time the later key wins from that time on.
  c.AddKey({1, 30, 0, 0});
  EXPECT_EQ(c.Evaluate(1.0f), 30.0f);
  EXPECT_EQ(c.KeyCount(), 4u);
  c.RemoveKey(0);
  EXPECT_EQ(c.StartTime(), 1.0f);
  EXPECT_THROW(c.RemoveKey(3), ArgumentOutOfRangeException);
  // All keys at one time: a zero-length range never divides by zero.
  Curve flat({{1, 4, 0, 0}, {1, 6, 0, 0}});
  flat.postWrap = CurveWrap::Loop;
  EXPECT_EQ(flat.Evaluate(5.0f), 6.0f);
}
