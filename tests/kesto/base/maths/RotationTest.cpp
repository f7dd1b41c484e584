#include <gtest/gtest.h>

#include "kesto/base/maths/Mathf.h"
#include "kesto/base/maths/Matrix4.h"

using namespace KestoEngine;

namespace {

void ExpectVector(const Vector3& got, const Vector3& want, float tolerance = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// Euler angles compared as angles: 359.9999 matches 0.
void ExpectEuler(const Vector3& got, const Vector3& want, float tolerance = 2e-3f) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(Mathf::DeltaAngle(got[i], want[i]), 0.0f, tolerance) << "axis " << i;
    EXPECT_GE(got[i], 0.0f);
    EXPECT_LT(got[i], 360.0f);
  }
}

// The same turn: applied to two axes it gives the same results.
void ExpectSameTurn(const Rotation& a, const Rotation& b) {
  ExpectVector(a * Axis::Forward, b * Axis::Forward, 1e-4f);
  ExpectVector(a * Axis::Up, b * Axis::Up, 1e-4f);
}

}  // namespace

TEST(Rotation, EulerFollowsTheFrameConventions) {
  ExpectVector(Rotation::Euler(0, 90, 0) * Axis::Forward, Axis::Right);  // yaw turns right
  ExpectVector(Rotation::Euler(90, 0, 0) * Axis::Forward, -Axis::Up);    // pitch looks down
  ExpectVector(Rotation::Euler(0, 0, 90) * Axis::Right, Axis::Up);
  // Z first, then X, then Y: the roll turns up to -X, and the yaw then turns that to forward.
  ExpectVector(Rotation::Euler(0, 90, 90) * Axis::Up, Axis::Forward);
  ExpectVector(Rotation::Euler(90, 90, 0) * Axis::Forward, -Axis::Up);
  ExpectSameTurn(Rotation::AngleAxis(90, Axis::Up), Rotation::Euler(0, 90, 0));
  EXPECT_EQ(Rotation::AngleAxis(90, Vector3(0)), Rotation::Identity());
}

TEST(Rotation, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vector3 in, out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{30, 45, 60}, {30, 45, 60}},
      {{-30, -45, -60}, {330, 315, 300}},
      {{0, 360, 0}, {0, 0, 0}},
      {{10, 350, 5}, {10, 350, 5}},
      {{300, 200, 100}, {300, 200, 100}},
      {{89, 10, 20}, {89, 10, 20}},
      {{-89, 10, 20}, {271, 10, 20}},
      // Past the pole the same turn reads with pitch back in range and yaw and roll flipped.
      {{120, 0, 0}, {60, 180, 180}},
      {{0, 0, 180}, {0, 0, 180}},
  };
  for (auto& c : cases) {
    Vector3 read = Rotation::Euler(c.in).EulerAngles();
    SCOPED_TRACE(testing::Message() << c.in.x << " " << c.in.y << " " << c.in.z);
    ExpectEuler(read, c.out);
    ExpectSameTurn(Rotation::Euler(read), Rotation::Euler(c.in));
  }
}

TEST(Rotation, AtThePolesRollFoldsIntoYaw) {
  // Looking straight down yaw and roll turn about one axis: yaw - roll is what remains.
  ExpectEuler(Rotation::Euler(90, 30, 0).EulerAngles(), {90, 30, 0});
  ExpectEuler(Rotation::Euler(90, 30, 20).EulerAngles(), {90, 10, 0});
  // Looking straight up it is yaw + roll.
  ExpectEuler(Rotation::Euler(270, 30, 20).EulerAngles(), {270, 50, 0});
  ExpectEuler(Rotation::Euler(-90, 0, 45).EulerAngles(), {270, 45, 0});
  for (Vector3 e : {Vector3(90, 30, 20), Vector3(270, 30, 20), Vector3(90, 0, 200)})
    ExpectSameTurn(Rotation::Euler(Rotation::Euler(e).EulerAngles()), Rotation::Euler(e));
}

TEST(Rotation, LookRotationPointsForwardAndKeepsUp) {
  ExpectSameTurn(Rotation::LookRotation(Axis::Right), Rotation::Euler(0, 90, 0));
  ExpectSameTurn(Rotation::LookRotation(Vector3(0, 0, -3)), Rotation::Euler(0, 180, 0));
  // A different up rolls about the view direction.
  ExpectEuler(Rotation::LookRotation(Axis::Forward, Axis::Right).EulerAngles(), {0, 0, 270});
  // Forward along up has no right-hand side: the shortest arc from +Z is used.
  Rotation down = Rotation::LookRotation(-Axis::Up);
  ExpectVector(down * Axis::Forward, -Axis::Up);
  ExpectEuler(down.EulerAngles(), {90, 0, 0});
  EXPECT_EQ(Rotation::LookRotation(Vector3(0)), Rotation::Identity());
  Vector3 slanted = Mathf::Normalize(Vector3(1, 2, 3));
  ExpectVector(Rotation::LookRotation(slanted) * Axis::Forward, slanted);
}

TEST(Rotation, FromToTurnsOneDirectionOntoAnother) {
  ExpectVector(Rotation::FromToRotation(Axis::Right, Vector3(0, 5, 0)) * Axis::Right, Axis::Up);
  ExpectVector(Rotation::FromToRotation(Axis::Forward, -Axis::Forward) * Axis::Forward,
               -Axis::Forward);
  ExpectVector(Rotation::FromToRotation(Axis::Right, -Axis::Right) * Axis::Right, -Axis::Right);
  EXPECT_EQ(Rotation::FromToRotation(Vector3(0), Axis::Up), Rotation::Identity());
}

TEST(Rotation, SlerpTakesTheShorterArc) {
  ExpectSameTurn(Rotation::Slerp(Rotation::Identity(), Rotation::Euler(0, 90, 0), 0.5f),
                 Rotation::Euler(0, 45, 0));
  // 10 and 350 degrees of yaw meet at 0, not at 180.
  ExpectSameTurn(Rotation::Slerp(Rotation::Euler(0, 10, 0), Rotation::Euler(0, 350, 0), 0.5f),
                 Rotation::Identity());
  ExpectSameTurn(Rotation::Slerp(Rotation::Identity(), Rotation::Euler(0, 90, 0), 3.0f),
                 Rotation::Euler(0, 90, 0));
  ExpectSameTurn(Rotation::Lerp(Rotation::Euler(0, 10, 0), Rotation::Euler(0, 350, 0), 0.5f),
                 Rotation::Identity());
  EXPECT_NEAR(Rotation::Angle(Rotation::Identity(), Rotation::Euler(0, 90, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(Rotation::Angle(Rotation::Euler(0, 10, 0), Rotation::Euler(0, 350, 0)), 20.0f, 1e-3f);
}

TEST(Rotation, ComposesAndInverts) {
  Rotation yaw = Rotation::Euler(0, 90, 0), pitch = Rotation::Euler(90, 0, 0);
  // pitch first, then yaw: forward goes down and stays down.
  ExpectVector((yaw * pitch) * Axis::Forward, -Axis::Up);
  // yaw first, then pitch about world X: forward goes right and stays right.
  ExpectVector((pitch * yaw) * Axis::Forward, Axis::Right);
  Rotation r = Rotation::Euler(30, 45, 60);
  ExpectVector((r * r.Inverse()) * Vector3(1, 2, 3), Vector3(1, 2, 3));
}

TEST(Matrix4, TRSAppliesScaleThenRotationThenTranslation) {
  Matrix4 m = Matrix4::TRS(Vector3(1, 2, 3), Rotation::Euler(0, 90, 0), Vector3(2));
  ExpectVector(m.MultiplyPoint(Axis::Forward), Vector3(3, 2, 3));
  ExpectVector(m.MultiplyPoint3x4(Axis::Forward), Vector3(3, 2, 3));
  ExpectVector(m.MultiplyVector(Axis::Forward), Vector3(2, 0, 0));
  ExpectVector(m.Translation(), Vector3(1, 2, 3));
  ExpectVector(m.Inverse().MultiplyPoint(Vector3(3, 2, 3)), Axis::Forward);
  ExpectVector((m * m.Inverse()).MultiplyPoint(Vector3(4, 5, 6)), Vector3(4, 5, 6));
  EXPECT_EQ(Matrix4::TRS(Vector3(1), Rotation(), Vector3(0, 1, 1)).Inverse().m, glm::mat4(0.0f));
}

TEST(Matrix4, MultiplyPointDividesByW) {
  Matrix4 m;
  m.m[2][3] = 1.0f;  // w takes z
  m.m[3][3] = 0.0f;
  ExpectVector(m.MultiplyPoint(Vector3(2, 4, 2)), Vector3(1, 2, 1));
  ExpectVector(m.MultiplyPoint3x4(Vector3(2, 4, 2)), Vector3(2, 4, 2));
  ExpectVector(m.MultiplyPoint(Vector3(2, 4, 0)), Vector3(2, 4, 0));  // w of 0: undivided
}
