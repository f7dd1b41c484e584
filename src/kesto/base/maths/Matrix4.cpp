/*
 * Inverts engine matrices and applies them to points and directions; the w given to the vector, 1
 * or 0, decides whether the translation column counts.
 */
#include "kesto/base/maths/Matrix4.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/matrix.hpp>

namespace KestoEngine {

Matrix4 Matrix4::Inverse() const {
  if (glm::determinant(m) == 0.0f) return Matrix4(glm::mat4(0.0f));
  return Matrix4(glm::inverse(m));
}

Vector3 Matrix4::MultiplyPoint(const Vector3& p) const {
  glm::vec4 r = m * glm::vec4(p, 1.0f);
  // An affine matrix leaves w at 1, so dividing changes nothing there.
  return r.w != 0.0f ? Vector3(r) / r.w : Vector3(r);
}

Vector3 Matrix4::MultiplyPoint3x4(const Vector3& p) const {
  return Vector3(m * glm::vec4(p, 1.0f));
}

Vector3 Matrix4::MultiplyVector(const Vector3& v) const { return Vector3(m * glm::vec4(v, 0.0f)); }

}  // namespace KestoEngine
