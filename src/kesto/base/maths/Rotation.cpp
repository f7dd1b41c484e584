#include "kesto/base/maths/Rotation.h"

#include <cmath>

#include "kesto/base/maths/Mathf.h"

namespace KestoEngine {
namespace {

float Dot(const glm::quat& a, const glm::quat& b) {
  return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// How close to a pole (pitch of exactly 90 or 270) the pitch's cosine may come before roll and
// yaw are no longer told apart. 1e-4 is about 0.006 degrees.
constexpr float kPoleCosine = 1e-4f;

}  // namespace

Rotation Rotation::Euler(float x, float y, float z) {
  float hx = x * Mathf::Deg2Rad * 0.5f, hy = y * Mathf::Deg2Rad * 0.5f,
        hz = z * Mathf::Deg2Rad * 0.5f;
  glm::quat qx(std::cos(hx), std::sin(hx), 0.0f, 0.0f);
  glm::quat qy(std::cos(hy), 0.0f, std::sin(hy), 0.0f);
  glm::quat qz(std::cos(hz), 0.0f, 0.0f, std::sin(hz));
  return Rotation(qy * qx * qz);
}

Rotation Rotation::AngleAxis(float degrees, const Vector3& axis) {
  Vector3 a = Mathf::Normalize(axis);
  if (a == Vector3(0.0f)) return Identity();
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return Rotation(glm::quat(std::cos(half), a.x * s, a.y * s, a.z * s));
}

Rotation Rotation::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = Mathf::Normalize(forward);
  if (f == Vector3(0.0f)) return Identity();
  Vector3 r = Cross(up, f);
  if (Mathf::Magnitude(r) < 1e-6f) return FromToRotation(Axis::Forward, f);
  r = Mathf::Normalize(r);
  Vector3 u = Cross(f, r);
  return Rotation(glm::quat_cast(glm::mat3(r, u, f))).Normalized();
}

Rotation Rotation::FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = Mathf::Normalize(from), b = Mathf::Normalize(to);
  if (a == Vector3(0.0f) || b == Vector3(0.0f)) return Identity();
  float d = a.x * b.x + a.y * b.y + a.z * b.z;
  if (d < -0.999999f) {
    // Opposite: half a turn about any axis perpendicular to from.
    Vector3 axis = Cross(Axis::Right, a);
    if (Mathf::Magnitude(axis) < 1e-6f) axis = Cross(Axis::Up, a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Cross(a, b);
  return Rotation(glm::quat(1.0f + d, c.x, c.y, c.z)).Normalized();
}

Rotation Rotation::Lerp(const Rotation& a, const Rotation& b, float t) {
  t = Mathf::Clamp01(t);
  glm::quat end = Dot(a.q, b.q) < 0.0f ? -b.q : b.q;
  return Rotation(a.q * (1.0f - t) + end * t).Normalized();
}

Rotation Rotation::Slerp(const Rotation& a, const Rotation& b, float t) {
  t = Mathf::Clamp01(t);
  float d = Dot(a.q, b.q);
  glm::quat end = d < 0.0f ? -b.q : b.q;
  d = std::fabs(d);
  if (d > 0.9995f) return Lerp(a, Rotation(end), t);
  float angle = std::acos(d);
  float s = std::sin(angle);
  float wa = std::sin((1.0f - t) * angle) / s, wb = std::sin(t * angle) / s;
  return Rotation(a.q * wa + end * wb).Normalized();
}

float Rotation::Angle(const Rotation& a, const Rotation& b) {
  float d = std::fabs(Dot(a.q, b.q));
  if (d >= 1.0f - 1e-6f) return 0.0f;
  return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Vector3 Rotation::EulerAngles() const {
  // Rows of the rotation matrix M = Ry * Rx * Rz, with (row, column) indices.
  float x = q.x, y = q.y, z = q.z, w = q.w;
  float m00 = 1 - 2 * (y * y + z * z), m01 = 2 * (x * y - w * z), m02 = 2 * (x * z + w * y);
  float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z), m12 = 2 * (y * z - w * x);
  float m22 = 1 - 2 * (x * x + y * y);
  // m12 = -sin(pitch); m10 and m11 are cos(pitch) times sin and cos of roll.
  float cosPitch = std::sqrt(m10 * m10 + m11 * m11);
  float pitch = std::atan2(-m12, cosPitch);
  float yaw, roll;
  if (cosPitch > kPoleCosine) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    // Row 0 holds cos and sin of (yaw - roll) looking down, of (yaw + roll) looking up.
    roll = 0.0f;
    yaw = std::atan2(m12 < 0.0f ? m01 : -m01, m00);
  }
  return {Mathf::WrapDegrees(pitch * Mathf::Rad2Deg), Mathf::WrapDegrees(yaw * Mathf::Rad2Deg),
          Mathf::WrapDegrees(roll * Mathf::Rad2Deg)};
}

void FieldCodecFor<Rotation>::Read(void* v, FieldReader& in) const {
  float degrees[3];
  detail::ReadFloats(in, degrees, 3, "Rotation (Euler degrees)");
  *static_cast<Rotation*>(v) = Rotation::Euler(degrees[0], degrees[1], degrees[2]);
}

std::string FieldCodecFor<Rotation>::Text(const void* v) const {
  const Vector3 e = static_cast<const Rotation*>(v)->EulerAngles();
  return detail::FloatsText(&e[0], 3);
}

}  // namespace KestoEngine
