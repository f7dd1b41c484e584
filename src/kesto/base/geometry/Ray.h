// A half-line in engine space: an origin and a unit direction. Screen-point picking and physics
// queries take one.
#pragma once

#include "kesto/base/maths/Mathf.h"

namespace KestoEngine {

struct Ray {
  Vector3 origin{0.0f};
  Vector3 direction{Axis::Forward};  // unit length, or zero for a ray built from a zero vector

  Ray() = default;
  // direction is normalised here; a zero direction stays zero and such a ray hits nothing.
  Ray(const Vector3& from, const Vector3& towards)
      : origin(from), direction(Mathf::Normalize(towards)) {}

  // The point distance units along the ray.
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace KestoEngine
