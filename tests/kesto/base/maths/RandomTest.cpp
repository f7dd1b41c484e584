/*
 * Checks the random generator by exact values, by bounds over many draws, and by replay from a
 * seed or a saved state. Seeds are fixed, so a failure repeats on every run. The last test
 * compares the shared static generator with a local one, draw by draw.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kesto/base/maths/Mathf.h"
#include "kesto/base/maths/Random.h"

using namespace KestoEngine;

TEST(Random, ASeedGivesTheSameSequenceEverywhere) {
  // Fixed bits for fixed seeds: a change of generator or seeding would break saved replays.
  RandomGenerator one(1), zero(0);
  EXPECT_EQ(one.NextBits(), 1695105466u);
  EXPECT_EQ(one.NextBits(), 1423115009u);
  EXPECT_EQ(one.NextBits(), 634581793u);
  EXPECT_EQ(zero.NextBits(), 3737715805u);

  RandomGenerator a(42), b(42), c(43);
  std::vector<float> first, again, other;
  for (int i = 0; i < 100; ++i) {
    first.push_back(a.Value());
    again.push_back(b.Value());
    other.push_back(c.Value());
  }
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  a.Seed(42);
  EXPECT_EQ(a.Value(), first[0]);
  // One value has been drawn since seeding, so restoring this state must give the second value
  // again, not the first.
  auto saved = a.GetState();
  float next = a.Value();
  a.SetState(saved);
  EXPECT_EQ(a.Value(), next);
}

TEST(Random, RangesStayInsideTheirBounds) {
  RandomGenerator g(7);
  int seen[3] = {0, 0, 0};
  for (int i = 0; i < 3000; ++i) {
    float v = g.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    int32_t r = g.Range(0, 3);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 3);
    ++seen[r];
    float f = g.Range(-2.0f, 5.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 5.0f);
    // The span here is 2^32 - 1, which does not fit in an int32_t.
    int32_t wide = g.Range(INT32_MIN, INT32_MAX);
    ASSERT_LT(wide, INT32_MAX);
  }
  // 3000 draws over three values average 1000 each; 800 leaves room for chance.
  for (int n : seen) EXPECT_GT(n, 800);
  EXPECT_EQ(g.Range(5, 5), 5);
  EXPECT_EQ(g.Range(5, 2), 5);
  EXPECT_EQ(g.Range(-3, -2), -3);
}

TEST(Random, PointsInAndOnTheUnitShapes) {
  RandomGenerator g(3);
  for (int i = 0; i < 500; ++i) {
    ASSERT_LE(Mathf::Magnitude(g.InsideUnitCircle()), 1.0f + 1e-6f);
    ASSERT_LE(Mathf::Magnitude(g.InsideUnitSphere()), 1.0f + 1e-6f);
    ASSERT_NEAR(Mathf::Magnitude(g.OnUnitSphere()), 1.0f, 1e-5f);
  }
}

TEST(Random, TheSharedGeneratorIsSeededByTheEngine) {
  Random::Seed(9);
  RandomGenerator same(9);
  EXPECT_EQ(Random::Value(), same.Value());
  EXPECT_EQ(Random::Range(0, 1000), same.Range(0, 1000));
  Random::Reset();
  EXPECT_EQ(Random::Value(), RandomGenerator(0).Value());
  // The draw above advanced the shared generator, so it is put back for whatever runs next.
  Random::Reset();
}
