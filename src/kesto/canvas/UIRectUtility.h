// Screen points and UI rectangles: where a screen point lands on a rectangle's plane (through
// the canvas's camera, or straight for overlays, whose world space is screen pixels).
#pragma once

#include "kesto/base/geometry/Ray.h"
#include "kesto/base/maths/Vector.h"

namespace KestoEngine {

class Camera;
class UIRect;

// Decides whether a hit on a graphic counts at a point (masks, groups, hit shapes).
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) = 0;
};

class UIRectUtility {
 public:
  // The point of the rectangle's plane under the screen point, in world space; false when the
  // camera's ray runs parallel to the plane or away from it.
  static bool ScreenPointToWorldPointInRectangle(UIRect& rect, Vector2 screenPoint,
                                                 const Camera* camera, Vector3& world);
  // The same, in the rectangle's own space (x, y).
  static bool ScreenPointToLocalPointInRectangle(UIRect& rect, Vector2 screenPoint,
                                                 const Camera* camera, Vector2& local);
  static bool RectangleContainsScreenPoint(UIRect& rect, Vector2 screenPoint, const Camera* camera);
  // The same with the rectangle's edges moved inwards by `offset` (x left, y bottom, z right,
  // w top, in the rectangle's units); negative values move them outwards.
  static bool RectangleContainsScreenPoint(UIRect& rect, Vector2 screenPoint, const Camera* camera,
                                           Vector4 offset);
  // The camera's ray through a screen point (its pixel rectangle's origin taken off); without a
  // camera, a ray from the point along +Z.
  static Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint);
  // A world point in screen pixels; without a camera, the point's x and y.
  static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
};

}  // namespace KestoEngine
