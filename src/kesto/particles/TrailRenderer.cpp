/*
 * Records where an object has been as a queue of timed points and draws them as a strip. Once a
 * frame the phase list runs StepAll, which drops expired points and adds new ones on each enabled
 * trail. MeshFor and the bounds then read that queue together with the object's present position,
 * so the strip reaches the object even between two recorded points. Points are stored in world
 * space, which is why the matrix is the identity.
 */
#include "kesto/particles/TrailRenderer.h"

#include <glm/geometric.hpp>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Time.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/particles/ParticleSystemRenderer.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "kesto/scene/frame/PhaseList.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(TrailRenderer)

namespace {

PhaseList<TrailRenderer>& Enabled() {
  // After the particle systems: a trail follows where its object ended the frame.
  static PhaseList<TrailRenderer> list(FramePhase::Particles, 10, [] { TrailRenderer::StepAll(); });
  return list;
}

}  // namespace

TrailRenderer::TrailRenderer() : mesh_(MakeRef<Mesh>()) {
  mesh_->SetName("Trail");
  shadowCastingMode = ShadowCastingMode::Off;
  receiveShadows = false;
}

void TrailRenderer::Describe(Fields<TrailRenderer>& fields) {
  fields.Add("time", &TrailRenderer::time, "seconds a point lasts")
      .Add("minVertexDistance", &TrailRenderer::minVertexDistance,
           "units the object moves before a new trail point is added")
      .Add("startWidth", &TrailRenderer::startWidth, "width at the newest point, in units")
      .Add("endWidth", &TrailRenderer::endWidth, "width at the oldest point, in units")
      .Add("colorGradient", &TrailRenderer::colorGradient,
           "colour along the trail, newest (0) to oldest (1)")
      .Add("emitting", &TrailRenderer::emitting,
           "adds new points; false: the old ones still age and vanish");
}

void TrailRenderer::Clear() { points_.clear(); }

// Index 0 is the oldest point and the last index the newest; the object's present position is not
// among them. The sign is tested before the cast, which would turn a negative index into a huge
// one.
Vector3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= points_.size())
    throw IndexOutOfRangeException("trail point " + std::to_string(index) + " of " +
                                   std::to_string(points_.size()));
  return points_[static_cast<size_t>(index)].position;
}

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  Enabled().Join(this, trailSlot_);
}

// The points stay while the trail is disabled and do not age out until the first Step after it is
// enabled again.
void TrailRenderer::OnDisable() {
  Renderer::OnDisable();
  Enabled().Leave(this, trailSlot_);
}

// Points are in order of birth, so dropping can stop at the first one still young enough: with
// time 5, a point born at 2 goes at 7. Expiry runs before adding, so an object at rest whose last
// point has just expired gets a fresh one in the same step.
void TrailRenderer::Step(double now) {
  while (!points_.empty() && now - points_.front().born >= time) points_.pop_front();
  if (!emitting) return;
  const Vector3 here = GetTransform()->Position();
  // A negative distance counts as 0, and 0 adds a point on every step, even at rest.
  if (points_.empty() ||
      glm::distance(points_.back().position, here) >= std::max(minVertexDistance, 0.0f))
    points_.push_back({here, now});
}

void TrailRenderer::StepAll() {
  const double now = Time::Now();
  for (TrailRenderer* t : Enabled().Items()) t->Step(now);
}

Material* TrailRenderer::MaterialFor(int subMesh) const {
  Material* m = Renderer::MaterialFor(subMesh);
  return m ? m : ParticleSystemRenderer::DefaultMaterial();
}

Bounds TrailRenderer::ComputeWorldBounds() {
  Bounds b(GetTransform()->Position(), Vector3(0));
  for (const Point& p : points_) b.Encapsulate(p.position);
  // Half the greater width is added on each side, since the strip's corners lie that far from its
  // points: widths 1 and 0 grow the box by 0.5 a side.
  const float w = std::max(startWidth, endWidth) * 0.5f;
  return Bounds(b.center, b.Size() + Vector3(w * 2));
}

// The strip from the object back to the oldest point; each pair of corners spans the width at
// that point, across the trail and the view.
Mesh* TrailRenderer::MeshFor(const Camera* camera) {
  if (!camera) return mesh_.get();
  Mesh& m = *mesh_;
  // Cleared before the early return below, so a trail too short to draw does not hand back its
  // previous strip.
  m.Clear();
  std::vector<Vector3> pts;
  pts.reserve(points_.size() + 1);
  // Newest to oldest, starting at the object. A point on top of the one before it is left out, as
  // a segment without length has no direction to build a side from.
  pts.push_back(GetTransform()->Position());
  for (auto it = points_.rbegin(); it != points_.rend(); ++it)
    if (glm::distance(it->position, pts.back()) > 1e-6f) pts.push_back(it->position);
  if (pts.size() < 2) return mesh_.get();
  const Vector3 eye = camera->GetTransform()->Position();
  std::vector<uint32_t> idx;
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    // Runs by index, not by distance or age: five points give 0, 0.25, 0.5, 0.75 and 1. At least
    // two points are left here, so the divisor is not zero.
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    // The last point has no successor and takes the direction of the segment that leads to it.
    const Vector3 dir = i + 1 < n ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
    Vector3 side = glm::cross(dir, eye - pts[i]);
    const float len = glm::length(side);
    // A segment pointing straight at the eye has a zero cross product; the fixed axis avoids
    // dividing by zero.
    side = len > 1e-6f ? side / len : Vector3(1, 0, 0);
    const float half = (startWidth + (endWidth - startWidth) * t) * 0.5f;
    const Color32 c = colorGradient.Evaluate(t).To32();
    m.vertices.push_back(pts[i] - side * half);
    m.vertices.push_back(pts[i] + side * half);
    m.uv.emplace_back(t, 0.0f);
    m.uv.emplace_back(t, 1.0f);
    m.colors.push_back(c);
    m.colors.push_back(c);
    if (i + 1 < n) {
      // Two triangles join this pair of corners to the next: point 1 has a = 2 and gives 2, 3, 4
      // and 3, 5, 4.
      const auto a = static_cast<uint32_t>(i * 2);
      for (uint32_t k : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) idx.push_back(k);
    }
  }
  m.SetTriangles(idx);
  m.UploadMeshData();
  return mesh_.get();
}

}  // namespace KestoEngine
