/*
 * Turns a camera's fields and transform into its pixel rectangle, view and projection matrices and
 * frustum planes, and converts points between world, viewport and screen. Space is left-handed
 * with the view along +Z, and clip depth runs from -1 to 1. Nearly everything is worked out afresh
 * on each call, so edits to the public fields take effect at once; the culling matrix alone can be
 * fixed by hand. Enabled cameras sit in a list in the order they were enabled, which decides the
 * main camera and breaks ties in depth.
 */
#include "kesto/gfx/pipeline/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "kesto/base/geometry/Bounds.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Camera)

namespace {
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}
// Only ever goes up, so a camera that is disabled and enabled again sorts after others of equal
// depth.
int64_t g_enableCounter = 0;
}  // namespace

void Camera::Describe(Fields<Camera>& fields) {
  fields.Add("fieldOfView", &Camera::fieldOfView, "vertical, degrees")
      .Add("nearClipPlane", &Camera::nearClipPlane, "nearest distance drawn, in world units")
      .Add("farClipPlane", &Camera::farClipPlane, "farthest distance drawn, in world units")
      .Add("orthographic", &Camera::orthographic, "a parallel projection instead of perspective")
      .Add("orthographicSize", &Camera::orthographicSize,
           "half the view's height in world units, when orthographic")
      .Add("depth", &Camera::depth, "cameras with lower depths render first")
      .Add("cullingMask", &Camera::cullingMask, "the layers drawn, one bit a layer")
      .Add("clearFlags", &Camera::clearFlags,
           "what the view starts from: Skybox, SolidColor, Depth or Nothing")
      .Add("backgroundColor", &Camera::backgroundColor, "the clear colour of SolidColor")
      .Add("rect", &Camera::rect, "the part of the target drawn into, as fractions")
      .Add("targetTexture", &Camera::targetTexture, "renders into this texture; none: the screen");
}

void Camera::OnEnable() {
  enableOrder_ = ++g_enableCounter;
  Enabled().push_back(this);
}

// Closes the gap without reordering the rest, because Main relies on the list staying in enable
// order.
void Camera::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The size comes from the target texture, else the open device, else 1 by 1 so that callers still
// get usable numbers.
ViewRect Camera::PixelRect() const {
  float w, h;
  if (targetTexture) {
    w = static_cast<float>(targetTexture->Width());
    h = static_cast<float>(targetTexture->Height());
  } else if (Graphics::IsOpen()) {
    w = static_cast<float>(Graphics::Device().Width());
    h = static_cast<float>(Graphics::Device().Height());
  } else {
    w = h = 1;
  }
  // The edges are clamped, not the width, so a rect partly outside is cut and not shifted: x -0.25
  // with width 1 covers 0 to 0.75, or 600 pixels of an 800 pixel target.
  float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
  float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

// At least one pixel, even for an empty rect, so Aspect never divides by zero.
int Camera::PixelWidth() const { return std::max(1, static_cast<int>(PixelRect().width)); }
int Camera::PixelHeight() const { return std::max(1, static_cast<int>(PixelRect().height)); }
float Camera::Aspect() const {
  return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

glm::mat4 Camera::WorldToCameraMatrix() const {
  Transform* t = GetTransform();
  // Built with a scale of one in place of the object's own, so scaling the object or its parents
  // does not stretch the view.
  glm::mat4 world = Matrix4::TRS(t->Position(), t->WorldRotation(), Vector3(1)).m;
  return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
  // Pushes the far plane past the near one; equal planes would divide by zero in the depth terms.
  float n = nearClipPlane, f = std::max(farClipPlane, nearClipPlane + 1e-4f);
  if (orthographic) {
    // The size is half the height: 5 at an aspect of 2 shows 20 by 10 units.
    float h = orthographicSize, w = h * Aspect();
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), n, f);
}

glm::mat4 Camera::GpuProjectionMatrix(bool) const { return ProjectionMatrix(); }

glm::mat4 Camera::CullingMatrix() const {
  return customCulling_ ? culling_ : ProjectionMatrix() * WorldToCameraMatrix();
}

// Stays in force for later culling however the camera moves. The view and projection matrices do
// not read it, so what is drawn keeps its place on screen.
void Camera::SetCullingMatrix(const glm::mat4& m) {
  culling_ = m;
  customCulling_ = true;
}

FrustumPlanes Camera::CalculateFrustumPlanes() const { return PlanesFromMatrix(CullingMatrix()); }

// Tilts the near plane onto clipPlane, given in camera space, by replacing the projection's third
// row alone; x, y and w, and so screen positions, come out as before.
glm::mat4 Camera::CalculateObliqueMatrix(const Vector4& clipPlane) const {
  glm::mat4 p = ProjectionMatrix();
  // glm indexes by column first, so a row has to be gathered across the four columns.
  auto row = [&](int r) { return glm::vec4(p[0][r], p[1][r], p[2][r], p[3][r]); };
  auto sign = [](float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; };
  // The far corner of the view on the plane's far side, in camera space.
  glm::vec4 q = glm::inverse(p) * glm::vec4(sign(clipPlane.x), sign(clipPlane.y), 1, 1);
  const float cq = glm::dot(clipPlane, q);
  // The plane passes through the corner, or is all zero, and no multiple can be found; the plain
  // projection is returned.
  if (std::abs(cq) < 1e-20f) return p;
  // The new near plane (third row + fourth row) is a multiple of the clip plane; the multiple
  // puts the far plane (fourth row - third row) through that corner.
  glm::vec4 c = clipPlane * (2.0f * glm::dot(row(3), q) / cq);
  glm::vec4 third = c - row(3);
  for (int col = 0; col < 4; ++col) p[col][2] = third[col];
  return p;
}

// The returned z is the distance along the view, not a clip depth, and is the same z that
// ViewportToWorldPoint takes.
Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  glm::vec4 view = WorldToCameraMatrix() * glm::vec4(world, 1);
  glm::vec4 clip = ProjectionMatrix() * view;
  ViewRect r = PixelRect();
  // A point in the camera's own plane has w = 0 in perspective; dividing by 1 keeps the result
  // finite.
  float w = clip.w != 0 ? clip.w : 1;
  return {r.x + (clip.x / w * 0.5f + 0.5f) * r.width, r.y + (clip.y / w * 0.5f + 0.5f) * r.height,
          view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  // z is the distance along the view; find the clip depth of that distance first.
  glm::mat4 proj = ProjectionMatrix();
  glm::vec4 atDepth = proj * glm::vec4(0, 0, v.z, 1);
  float ndcZ = atDepth.w != 0 ? atDepth.z / atDepth.w : 0;
  // Viewport 0 to 1 becomes -1 to 1, so 0.5 lands on 0, the middle.
  glm::vec4 ndc(v.x * 2 - 1, v.y * 2 - 1, ndcZ, 1);
  glm::vec4 world = glm::inverse(proj * WorldToCameraMatrix()) * ndc;
  // The inverse of a perspective matrix leaves a w other than 1, which has to be divided out.
  return Vector3(world) / world.w;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  const ViewRect r = PixelRect();
  return {r.width != 0 ? (screen.x - r.x) / r.width : 0,
          r.height != 0 ? (screen.y - r.y) / r.height : 0, screen.z};
}

// Takes the same screen point at the near and far distances and joins them, which serves both
// kinds of projection. The ray starts on the near plane, not at the camera, and the z passed in
// has no effect.
Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  const Vector3 v = ScreenToViewportPoint(screen);
  const Vector3 from = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  const Vector3 to = ViewportToWorldPoint({v.x, v.y, farClipPlane});
  return Ray(from, to - from);
}

// With several tagged cameras the one enabled earliest wins; null when none is tagged.
Camera* Camera::Main() {
  for (Camera* c : Enabled())
    if (c->OwnerOrNull() && c->OwnerOrNull()->CompareTag("MainCamera")) return c;
  return nullptr;
}

void Camera::GetAllCameras(std::vector<Camera*>& out) {
  // Sorts a copy, so the list itself keeps its enable order.
  out.assign(Enabled().begin(), Enabled().end());
  // The enable order makes the order total; std::sort then needs no scratch memory.
  std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->enableOrder_ < b->enableOrder_;
  });
}

// A point is inside when -w <= x <= w, and likewise for y and z, so each plane is the fourth row
// plus or minus another. The order is left, right, bottom, top, near, far, with normals pointing
// inwards.
FrustumPlanes PlanesFromMatrix(const glm::mat4& m) {
  glm::mat4 t = glm::transpose(m);  // rows of m
  FrustumPlanes p = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (Plane& plane : p) {
    // Unit normals make the plane equation give true distances; a plane with no direction is left
    // as it is.
    float len = glm::length(Vector3(plane));
    if (len > 0) plane /= len;
  }
  return p;
}

bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& b) {
  for (const Plane& p : planes) {
    Vector3 n(p);
    // How far the box reaches along the normal. With extents of 1 and a plane facing +X through
    // the origin, a centre at x = -1.5 gives -0.5 and is out, while -0.5 gives 0.5 and stays.
    float r = glm::dot(b.extents, glm::abs(n));
    if (glm::dot(n, b.center) + p.w + r < 0) return false;
  }
  // Not wholly behind any one plane. A box near a corner of the frustum can pass while still
  // outside, so true means it may be seen.
  return true;
}

}  // namespace KestoEngine
