// Rotations of engine space: a unit quaternion with Euler angles in and out. Engine space is
// left-handed, Y up, +Z forward; Euler angles are degrees applied Z, then X, then Y (roll, pitch,
// yaw), read back in [0, 360). Positive pitch turns forward downward, positive yaw toward +X.
// Authored as Euler degrees [x, y, z].
#pragma once

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "kesto/base/maths/Vector.h"

namespace KestoEngine {

struct Rotation {
  glm::quat q{1.0f, 0.0f, 0.0f, 0.0f};  // (w, x, y, z)

  constexpr Rotation() = default;
  explicit constexpr Rotation(const glm::quat& quat) : q(quat) {}
  constexpr Rotation(float x, float y, float z, float w) : q(w, x, y, z) {}

  static constexpr Rotation Identity() { return Rotation(); }
  // Z (roll) first, then X (pitch), then Y (yaw), all degrees.
  static Rotation Euler(float x, float y, float z);
  static Rotation Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // degrees about axis (any length but zero; a zero axis gives the identity).
  static Rotation AngleAxis(float degrees, const Vector3& axis);
  // The rotation whose +Z is forward and whose +Y leans as close to up as it can. A zero forward
  // gives the identity; a forward along up turns from +Z onto forward by the shortest arc.
  static Rotation LookRotation(const Vector3& forward, const Vector3& up = Axis::Up);
  // The shortest-arc rotation that turns from onto to; identity when either is zero.
  static Rotation FromToRotation(const Vector3& from, const Vector3& to);
  // Spherical interpolation along the shorter arc; t clamped to [0, 1].
  static Rotation Slerp(const Rotation& a, const Rotation& b, float t);
  // Normalised linear interpolation along the shorter arc; t clamped to [0, 1].
  static Rotation Lerp(const Rotation& a, const Rotation& b, float t);
  // The angle between two rotations, degrees in [0, 180].
  static float Angle(const Rotation& a, const Rotation& b);

  // Euler degrees, each in [0, 360). At pitch 90 or 270 (looking straight down or up) roll and
  // yaw turn about the same axis; the roll is then reported as 0 and the yaw carries both.
  Vector3 EulerAngles() const;
  Rotation Inverse() const { return Rotation(glm::conjugate(q)); }
  // Unit length; a rotation too short to scale (or not a number) is the identity. Inline: every
  // bone write of an animation makes one.
  Rotation Normalized() const {
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (!(length > 1e-12f)) return Identity();
    return Rotation(q * (1.0f / length));
  }

  // This rotation applied after other (other first).
  Rotation operator*(const Rotation& other) const { return Rotation(q * other.q); }
  Vector3 operator*(const Vector3& v) const { return q * v; }
  // Exact component equality; rotations that differ by sign turn the same way but differ here.
  bool operator==(const Rotation& other) const { return q == other.q; }
};

template <>
struct FieldCodecFor<Rotation> : FieldCodec {
  FieldKind Kind() const override { return FieldKind::Vector; }
  std::string TypeName() const override { return "Rotation"; }
  void Read(void* v, FieldReader& in) const override;
  void Copy(void* d, const void* s, const CloneMap&) const override {
    *static_cast<Rotation*>(d) = *static_cast<const Rotation*>(s);
  }
  std::string Text(const void* v) const override;  // Euler degrees
};

}  // namespace KestoEngine
