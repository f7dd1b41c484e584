// The value types of tolk.lua, with the arithmetic a game script expects.
#include <gtest/gtest.h>

#include "TolkFixture.h"

namespace tolk_test {

// Results are compared as text, so each expected string also fixes the two-decimal form that
// tostring gives a vector. Both ways of building a vector, Vector3.New and calling Vector3, are
// used.
TEST_F(TolkTest, VectorArithmetic) {
  EXPECT_EQ(Run("local a, b = Vector3.New(1, 2, 3), Vector3(4, 5, 6) return a + b, b - a, a * 2, 2 "
                "* a, -a, b / 2"),
            "(5.00, 7.00, 9.00),(3.00, 3.00, 3.00),(2.00, 4.00, 6.00),(2.00, 4.00, 6.00),(-1.00, "
            "-2.00, -3.00),(2.00, 2.50, 3.00)");
  EXPECT_EQ(Run("return Vector3.Dot(Vector3.right, Vector3.up), Vector3.Cross(Vector3.right, "
                "Vector3.up), Vector3.New(3, 4, 0):Magnitude()"),
            "0,(0.00, 0.00, 1.00),5");
  // Angle is in degrees, while the distance must equal math.sqrt(3) exactly, with no tolerance.
  EXPECT_EQ(Run("return Vector3.Angle(Vector3.forward, Vector3.right), "
                "Vector3.Distance(Vector3.zero, Vector3.one) == math.sqrt(3)"),
            "90,true");
  // Writing to a vector read from Vector3.zero must not change what the next read gives. Lerp
  // clamps its factor: 2 counts as 1 and stops at the end point.
  EXPECT_EQ(Run("local z = Vector3.zero z.x = 5 return Vector3.zero.x, Vector3.Lerp(Vector3.zero, "
                "Vector3.one, 2)"),
            "0,(1.00, 1.00, 1.00)");
  EXPECT_EQ(Run("return Vector2.New(3, 4):Magnitude(), Vector2(1, 2) + Vector2.one, Vector4.New(1, "
                "2, 3, 4) * 2"),
            "5,(2.00, 3.00),(2.00, 4.00, 6.00, 8.00)");
  // Equality goes by components, not identity, and normalising a zero vector gives zero instead of
  // dividing by its length.
  EXPECT_EQ(Run("return Vector3.New(1, 0, 0) == Vector3.right, Vector3.New(0, 0, 0):Normalized()"),
            "true,(0.00, 0.00, 0.00)");
}

TEST_F(TolkTest, RotationFollowsTheEngineConventions) {
  // Positive pitch looks down; yaw of 90 turns +Z to +X; Euler angles read in [0, 360).
  EXPECT_EQ(Run("return Quaternion.Euler(90, 0, 0) * Vector3.forward, Quaternion.Euler(0, 90, 0) * "
                "Vector3.forward"),
            "(0.00, -1.00, 0.00),(1.00, 0.00, 0.00)");
  // Negative angles come back wrapped: -30 reads as 330, -40 as 320 and -50 as 310.
  EXPECT_EQ(Run(R"(
    local e = Quaternion.Euler(30, 40, 50):ToEulerAngles()
    local n = Quaternion.Euler(-30, -40, -50):ToEulerAngles()
    return string.format('%.3f %.3f %.3f|%.3f %.3f %.3f', e.x, e.y, e.z, n.x, n.y, n.z))"),
            "30.000 40.000 50.000|330.000 320.000 310.000");
  // Applied Z, then X, then Y: the composition order is Y * X * Z.
  EXPECT_EQ(Run(R"(
    local q = Quaternion.Euler(10, 20, 30)
    local p = Quaternion.Euler(0, 20, 0) * Quaternion.Euler(10, 0, 0) * Quaternion.Euler(0, 0, 30)
    return q == p, Quaternion.Angle(q, p) < 1e-3)"),
            "true,true");
  // Turning by q and then by its inverse restores the vector, and half of a 90 degree turn is 45.
  EXPECT_EQ(Run(R"(
    local q = Quaternion.AngleAxis(90, Vector3.up)
    local v = Quaternion.Inverse(q) * (q * Vector3.New(1, 2, 3))
    local l = Quaternion.LookRotation(Vector3.right) * Vector3.forward
    local s = Quaternion.Slerp(Quaternion.identity, q, 0.5)
    return v, l, string.format('%.1f', Quaternion.Angle(Quaternion.identity, s)))"),
            "(1.00, 2.00, 3.00),(1.00, 0.00, 0.00),45.0");
}

TEST_F(TolkTest, ColourRayBoundsHitAndTouch) {
  // Channels add without clamping, alpha included, so two opaque colours give an alpha of 2.
  EXPECT_EQ(
      Run("return Color.red + Color.blue, Color.white * 0.5, Color.New(1, 0, 0) == Color.red"),
      "RGBA(1.000, 0.000, 1.000, 2.000),RGBA(0.500, 0.500, 0.500, 0.500),true");
  // The ray normalises its direction, so GetPoint(2) lies 2 units along it, not 10.
  EXPECT_EQ(Run("local r = Ray.New(Vector3.zero, Vector3.New(0, 0, 5)) return r:GetPoint(2), "
                "r.direction"),
            "(0.00, 0.00, 2.00),(0.00, 0.00, 1.00)");
  // The box spans -1 to 1 on each axis until Encapsulate moves its x maximum to 3. The size was
  // read before that, so it is still 2.
  EXPECT_EQ(Run(R"(
    local b = Bounds.New(Vector3.zero, Vector3.New(2, 2, 2))
    local c, size = Bounds.Get(b)
    b:Encapsulate(Vector3.New(3, 0, 0))
    return size, b:Contains(Vector3.New(2.5, 0, 0)), b:Contains(Vector3.New(0, 5, 0)), b:GetMax())"),
            "(2.00, 2.00, 2.00),true,false,(3.00, 1.00, 1.00)");
  // A touch made from a finger id alone has a zero position.
  EXPECT_EQ(Run("local h = RaycastHit.New(Vector3.up, Vector3.up, 4) local t = Touch.New(2) return "
                "h.distance, t.fingerId, t.position"),
            "4,2,(0.00, 0.00)");
}

}  // namespace tolk_test
