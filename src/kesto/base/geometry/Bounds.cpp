/*
 * Builds, grows, tests and transforms axis-aligned boxes stored as a centre and half-sizes.
 * Growing goes through FromMinMax, which orders the corners on each axis, while the tests turn the
 * box back into its low and high corners.
 */
#include "kesto/base/geometry/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace KestoEngine {

Bounds::Bounds(const Vector3& centre, const Vector3& size)
    : center(centre), extents(glm::abs(size) * 0.5f) {}

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) {
  // Corners may be mixed per axis: (2, 0, 0) and (-2, 4, 0) give centre (0, 2, 0) and extents (2,
  // 2, 0).
  Vector3 lo = glm::min(min, max), hi = glm::max(min, max);
  return Bounds((lo + hi) * 0.5f, hi - lo);
}

void Bounds::Encapsulate(const Vector3& point) {
  *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(const Vector3& point) const {
  Vector3 lo = Min(), hi = Max();
  for (int i = 0; i < 3; ++i)
    if (point[i] < lo[i] || point[i] > hi[i]) return false;
  return true;
}

bool Bounds::Intersects(const Bounds& other) const {
  Vector3 lo = Min(), hi = Max(), olo = other.Min(), ohi = other.Max();
  for (int i = 0; i < 3; ++i)
    if (hi[i] < olo[i] || ohi[i] < lo[i]) return false;
  return true;
}

bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
  // Slabs: the ray's parameter range inside each axis's pair of planes, intersected.
  Vector3 lo = Min(), hi = Max();
  // Starting at 0 rejects boxes wholly behind the origin, and yields distance 0 from inside.
  float enter = 0.0f, leave = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    float o = ray.origin[i], d = ray.direction[i];
    // A ray parallel to this pair of planes never crosses them, and dividing by zero could give
    // NaN for an origin lying on one.
    if (d == 0.0f) {
      if (o < lo[i] || o > hi[i]) return false;
      continue;
    }
    float t0 = (lo[i] - o) / d, t1 = (hi[i] - o) / d;
    // A negative direction component reaches the high plane first.
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  if (distance) *distance = enter;
  return true;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const { return glm::clamp(point, Min(), Max()); }

Bounds Bounds::Transformed(const Matrix4& matrix) const {
  // The new extents on each axis are the sum of the absolute projections of the old ones.
  Vector3 c = matrix.MultiplyPoint3x4(center);
  Vector3 e(0.0f);
  // A quarter turn about Z takes extents (1, 2, 3) to (2, 1, 3); without the absolute values,
  // opposite signs could cancel.
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) e[row] += std::fabs(matrix.m[col][row]) * extents[col];
  Bounds out;
  out.center = c;
  out.extents = e;
  return out;
}

}  // namespace KestoEngine
