/*
 * Maps screen points onto a rectangle's plane by intersecting a ray with it, and builds the
 * local-point and containment tests on that one intersection. A null camera stands for an overlay,
 * whose world x and y are taken as screen pixels. The out parameters are written only when the
 * result is true.
 */
#include "kesto/canvas/UIRectUtility.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "kesto/canvas/UIRect.h"
#include "kesto/gfx/pipeline/Camera.h"

namespace KestoEngine {

bool UIRectUtility::ScreenPointToWorldPointInRectangle(UIRect& rect, Vector2 screenPoint,
                                                       const Camera* camera, Vector3& world) {
  const glm::mat4& m = rect.LocalToWorld();
  // Column 3 is the world position of the pivot, a point on the plane; column 2 is the local z
  // axis, normalized because it carries the scale.
  Vector3 origin(m[3]);
  Vector3 normal = glm::normalize(Vector3(m[2]));
  const Ray ray = ScreenPointToRay(camera, screenPoint);
  const Vector3 from = ray.origin;
  const Vector3 dir = ray.direction;
  float denom = glm::dot(dir, normal);
  // The ray is almost parallel to the plane, and the division below would blow up.
  if (std::fabs(denom) < 1e-6f) return false;
  float t = glm::dot(origin - from, normal) / denom;
  // A plane behind a camera is no hit. Without a camera the ray starts at z 0, so an overlay
  // rectangle at z -5 gives t -5 and still counts.
  if (camera && t < 0) return false;
  world = from + dir * t;
  return true;
}

bool UIRectUtility::ScreenPointToLocalPointInRectangle(UIRect& rect, Vector2 screenPoint,
                                                       const Camera* camera, Vector2& local) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  local = Vector2(rect.InverseTransformPoint(world));
  return true;
}

bool UIRectUtility::RectangleContainsScreenPoint(UIRect& rect, Vector2 screenPoint,
                                                 const Camera* camera) {
  return RectangleContainsScreenPoint(rect, screenPoint, camera, Vector4(0.0f));
}

bool UIRectUtility::RectangleContainsScreenPoint(UIRect& rect, Vector2 screenPoint,
                                                 const Camera* camera, Vector4 offset) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  Rect r = rect.GetRect();
  // The edges themselves count as inside. For a rectangle from -50 to 50, offset.x 10 moves the
  // left limit to -40 and offset.z 10 the right one to 40.
  return local.x >= r.x + offset.x && local.x <= r.XMax() - offset.z && local.y >= r.y + offset.y &&
         local.y <= r.YMax() - offset.w;
}

Ray UIRectUtility::ScreenPointToRay(const Camera* camera, Vector2 screenPoint) {
  if (!camera) return Ray(Vector3(screenPoint, 0.0f), Vector3(0, 0, 1));
  return camera->ScreenPointToRay(Vector3(screenPoint, 0.0f));
}

Vector2 UIRectUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
  if (!camera) return Vector2(world);
  return Vector2(camera->WorldToScreenPoint(world));
}

}  // namespace KestoEngine
