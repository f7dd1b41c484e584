// A trail behind a moving object: the points its transform passed through in the last `time`
// seconds, drawn as a camera-facing strip from the object (width `startWidth`, colour at 0 of
// the gradient) to the oldest point (`endWidth`, colour at 1). Points are added once the
// object has moved `minVertexDistance` from the last one, in the particle phase.
#pragma once

#include <deque>

#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/particles/ColorGradient.h"

namespace KestoEngine {

class TrailRenderer : public Renderer {
  KESTO_TYPE(TrailRenderer, Renderer)

 public:
  TrailRenderer();
  static void Describe(Fields<TrailRenderer>& fields);

  float time = 5;  // seconds a point lasts
  float minVertexDistance = 0.1f;
  float startWidth = 1, endWidth = 0;
  ColorGradient colorGradient;
  bool emitting = true;  // false: no new points; the old ones still age

  // Drops every point.
  void Clear();
  int PositionCount() const noexcept { return static_cast<int>(points_.size()); }
  Vector3 GetPosition(int index) const;

  // Ages and adds points; the particle phase calls it for every enabled trail.
  void Step(double now);
  static void StepAll();

  Mesh* MeshFor(const Camera* camera) override;
  Material* MaterialFor(int subMesh) const override;
  glm::mat4 LocalToWorld() override { return glm::mat4(1.0f); }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Bounds ComputeWorldBounds() override;
  Bounds ComputeBoundsOf(const Mesh&, const glm::mat4&) override { return ComputeWorldBounds(); }

 private:
  struct Point {
    Vector3 position;
    double born;  // scaled time
  };
  std::deque<Point> points_;  // oldest first
  Ref<Mesh> mesh_;
  int32_t trailSlot_ = -1;
};

}  // namespace KestoEngine
