// 4x4 transformation matrices of engine space (column vectors, glm layout): built from
// translation, rotation and scale, inverted, and applied to points and directions.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "kesto/base/maths/Rotation.h"

namespace KestoEngine {

struct Matrix4 {
  glm::mat4 m{1.0f};

  constexpr Matrix4() = default;
  explicit constexpr Matrix4(const glm::mat4& mat) : m(mat) {}

  static constexpr Matrix4 Identity() { return Matrix4(); }
  // Scales first, then rotates, then translates. Inline: bone and transform updates build one
  // for every object every frame.
  static Matrix4 TRS(const Vector3& position, const Rotation& rotation, const Vector3& scale) {
    const glm::mat3 r = glm::mat3_cast(rotation.q);
    // Each column from its four values at once: a column made as a scaled 3-vector went
    // through the stack in pieces and was read back whole, which stalls the read.
    glm::mat4 out;
    for (int c = 0; c < 3; ++c)
      out[c] = glm::vec4(r[c][0] * scale[c], r[c][1] * scale[c], r[c][2] * scale[c], 0.0f);
    out[3] = glm::vec4(position.x, position.y, position.z, 1.0f);
    return Matrix4(out);
  }

  // The inverse; a singular matrix (a zero scale) gives the zero matrix.
  Matrix4 Inverse() const;
  Matrix4 Transpose() const { return Matrix4(glm::transpose(m)); }

  // The full projective map: divides by w (a w of 0 leaves the point undivided).
  Vector3 MultiplyPoint(const Vector3& p) const;
  // An affine map: rotation, scale and translation, no projection.
  Vector3 MultiplyPoint3x4(const Vector3& p) const;
  // A direction: rotation and scale, no translation.
  Vector3 MultiplyVector(const Vector3& v) const;

  Vector3 Translation() const { return Vector3(m[3]); }

  Matrix4 operator*(const Matrix4& other) const { return Matrix4(m * other.m); }
  Vector4 operator*(const Vector4& v) const { return m * v; }
  bool operator==(const Matrix4& other) const { return m == other.m; }
};

}  // namespace KestoEngine
