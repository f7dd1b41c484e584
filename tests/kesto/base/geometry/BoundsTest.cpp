/*
 * Checks an axis-aligned box, held as centre and half size, in growing, overlap, ray and transform
 * queries. Faces count as part of the box, so touching and grazing cases are hits.
 */
#include <gtest/gtest.h>

#include "kesto/base/geometry/Bounds.h"

using namespace KestoEngine;

TEST(Bounds, EncapsulateGrowsAndContainsCountsTheSurface) {
  // The second argument is the full size, so this box runs from -1 to 1 on each axis.
  Bounds b(Vector3(0), Vector3(2));
  EXPECT_EQ(b.extents, Vector3(1));
  EXPECT_TRUE(b.Contains(Vector3(1, 1, 1)));
  EXPECT_TRUE(b.Contains(Vector3(0)));
  EXPECT_FALSE(b.Contains(Vector3(1.01f, 0, 0)));
  b.Encapsulate(Vector3(3, 0, 0));
  EXPECT_EQ(b.Min(), Vector3(-1));
  EXPECT_EQ(b.Max(), Vector3(3, 1, 1));
  EXPECT_EQ(b.center, Vector3(1, 0, 0));
  b.Encapsulate(Bounds(Vector3(0, 5, 0), Vector3(2)));
  EXPECT_EQ(b.Max(), Vector3(3, 6, 1));
  EXPECT_EQ(Bounds(Vector3(0), Vector3(-4, 2, 2)).extents, Vector3(2, 1, 1));
  EXPECT_EQ(Bounds::FromMinMax(Vector3(2), Vector3(0)).center, Vector3(1));
}

TEST(Bounds, IntersectsTouchingBoxes) {
  Bounds a(Vector3(0), Vector3(2));
  EXPECT_TRUE(a.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2))));
  EXPECT_FALSE(a.Intersects(Bounds(Vector3(2.5f, 0, 0), Vector3(2))));
  // Each axis is clamped to the range -1 to 1 on its own: 5 becomes 1, 0.5 stays, -3 becomes -1.
  EXPECT_EQ(a.ClosestPoint(Vector3(5, 0.5f, -3)), Vector3(1, 0.5f, -1));
}

TEST(Bounds, IntersectRayGivesTheEntryDistance) {
  Bounds b(Vector3(0), Vector3(2));
  struct Case {
    Ray ray;
    bool hit;
    float distance;
  } cases[] = {
      {Ray(Vector3(-5, 0, 0), Axis::Right), true, 4.0f},
      {Ray(Vector3(-5, 0, 0), Vector3(10, 0, 0)), true, 4.0f},  // direction normalised
      {Ray(Vector3(0, 0, 0), Axis::Right), true, 0.0f},         // from inside
      {Ray(Vector3(5, 0, 0), Axis::Right), false, 0.0f},        // pointing away
      {Ray(Vector3(-5, 2, 0), Axis::Right), false, 0.0f},       // passes above
      {Ray(Vector3(-5, 1, 0), Axis::Right), true, 4.0f},        // grazes the top face
      {Ray(Vector3(-3, -3, 0), Vector3(1, 1, 0)), true, 2.0f * std::sqrt(2.0f)},
      {Ray(Vector3(0.5f, 0, 0), Vector3(0)), true, 0.0f},  // zero direction, inside
      {Ray(Vector3(5, 0, 0), Vector3(0)), false, 0.0f},    // zero direction, outside
  };
  for (auto& c : cases) {
    // Starts at -1, so a hit that leaves the distance unwritten fails; on a miss the distance
    // isn't checked.
    float d = -1.0f;
    EXPECT_EQ(b.IntersectRay(c.ray, &d), c.hit) << c.ray.origin.x << " " << c.ray.origin.y;
    if (c.hit) {
      EXPECT_NEAR(d, c.distance, 1e-5f);
    }
  }
  // The direction is normalised, so 3 units from z = 1 end at 4, not 7.
  EXPECT_EQ(Ray(Vector3(1), Vector3(0, 0, 2)).GetPoint(3), Vector3(1, 1, 4));
}

TEST(Bounds, TransformedHoldsTheTurnedBox) {
  Bounds b(Vector3(0, 0, 1), Vector3(2, 4, 6));
  // The turn takes the centre (0, 0, 1) to (1, 0, 0) and the shift then moves it to x = 11; the
  // half sizes 1, 2, 3 become 3, 2, 1.
  Bounds t = b.Transformed(Matrix4::TRS(Vector3(10, 0, 0), Rotation::Euler(0, 90, 0), Vector3(1)));
  EXPECT_NEAR(t.center.x, 11.0f, 1e-5f);
  EXPECT_NEAR(t.center.z, 0.0f, 1e-5f);
  EXPECT_NEAR(t.extents.x, 3.0f, 1e-5f);
  EXPECT_NEAR(t.extents.y, 2.0f, 1e-5f);
  EXPECT_NEAR(t.extents.z, 1.0f, 1e-5f);
}
