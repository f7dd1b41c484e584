// An axis-aligned box in engine space, kept as a centre and half-sizes (extents): the bounds of
// renderers and colliders, grown to hold points, tested against points and rays.
#pragma once

#include "kesto/base/geometry/Ray.h"
#include "kesto/base/maths/Matrix4.h"

namespace KestoEngine {

struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};  // half the size on each axis; never negative

  Bounds() = default;
  // size is the full edge lengths; negative lengths count as their magnitude.
  Bounds(const Vector3& centre, const Vector3& size);
  static Bounds FromMinMax(const Vector3& min, const Vector3& max);

  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  Vector3 Size() const { return extents * 2.0f; }

  // Grows to hold a point or another box.
  void Encapsulate(const Vector3& point);
  void Encapsulate(const Bounds& other);
  // Inside or on the surface.
  bool Contains(const Vector3& point) const;
  // The boxes overlap or touch.
  bool Intersects(const Bounds& other) const;
  // Whether the ray meets the box; distance is how far along the ray it enters (0 when the
  // origin is inside). A ray with a zero direction meets it only when it starts inside.
  bool IntersectRay(const Ray& ray, float* distance = nullptr) const;
  // The point of the box nearest to point (point itself when inside).
  Vector3 ClosestPoint(const Vector3& point) const;
  // The box that holds this box after it is transformed by matrix (affine part only).
  Bounds Transformed(const Matrix4& matrix) const;

  bool operator==(const Bounds& other) const = default;
};

}  // namespace KestoEngine
