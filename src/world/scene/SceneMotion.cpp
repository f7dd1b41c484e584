/*
 * Moves and turns scene objects a little each frame from state held in each component. A billboard
 * turns in its update and again when a camera that sees it is about to render, so each such view
 * gets its own facing. A curve move is started by a call and runs while its total time is above
 * zero, so stopping it only clears that time and leaves the object where it is.
 */
#include "world/scene/SceneMotion.h"

#include <glm/geometric.hpp>

#include "kesto/base/Time.h"
#include "kesto/scene/SceneObject.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(Billboard)
KESTO_DEFINE_TYPE(SelfRotate)
KESTO_DEFINE_TYPE(RotateThis)
KESTO_DEFINE_TYPE(LookTarget)
KESTO_DEFINE_TYPE(CurveMove)
KESTO_DEFINE_TYPE(DelayAnimator)

void Billboard::Describe(Fields<Billboard>& f) {
  f.Add("axis", &Billboard::axis,
        "up turns about the vertical only; billboard faces the camera fully")
      .Add("cam", &Billboard::cam, "the camera faced; unset: the main camera");
}

// The result is the camera's forward, reversed and normalised. With axis up the height is dropped
// first: a forward of (0.6, -0.8, 0) becomes (0.6, 0, 0) and gives (-1, 0, 0). A camera looking
// straight down leaves no length, and the zero vector returned makes Face keep the old rotation.
Vector3 Billboard::Facing(Camera* camera) const {
  if (!camera) return {1, 1, 1};
  Vector3 f = camera->GetTransform()->Forward();
  if (axis == Axis::up) f.y = 0;
  const float l = glm::length(f);
  return l > 0 ? -f / l : Vector3(0);
}

void Billboard::OnEnable() {
  // The notice is shared by all billboards, so OnDisable must remove this same binding or a
  // disabled one would go on turning.
  RenderPipelineManager::beginCameraRendering +=
      RenderPipelineManager::CameraNotice::Bind<&Billboard::AboutToRender>(this);
}

void Billboard::OnDisable() {
  RenderPipelineManager::beginCameraRendering -=
      RenderPipelineManager::CameraNotice::Bind<&Billboard::AboutToRender>(this);
}

namespace {
void Face(Transform* t, const Vector3& forward) {
  if (glm::dot(forward, forward) <= 0) return;
  t->SetRotation(Rotation::LookRotation(forward));
}
}  // namespace

void Billboard::OnUpdate() {
  Camera* c = cam.TryGet();
  Face(GetTransform(), Facing(c ? c : Camera::Main()));
}

void Billboard::AboutToRender(RenderContext&, Camera* camera) {
  // Only cameras that can see the object turn it.
  if (camera && (camera->cullingMask & (1u << (GetSceneObject()->GetLayer() & 31))))
    Face(GetTransform(), Facing(camera));
}

void SelfRotate::Describe(Fields<SelfRotate>& f) {
  f.Add("x", &SelfRotate::x, "degrees a second about X")
      .Add("y", &SelfRotate::y, "degrees a second about Y")
      .Add("z", &SelfRotate::z, "degrees a second about Z");
}

void SelfRotate::OnUpdate() { GetTransform()->Rotate(Vector3(x, y, z) * Time::DeltaTime()); }

void RotateThis::Describe(Fields<RotateThis>& f) {
  f.Add("rotationSpeedX", &RotateThis::rotationSpeedX, "degrees a second about X")
      .Add("rotationSpeedY", &RotateThis::rotationSpeedY, "degrees a second about Y")
      .Add("rotationSpeedZ", &RotateThis::rotationSpeedZ, "degrees a second about Z");
}

// Uses the vector copied from the three speeds on the first frame; a speed changed later has no
// effect by itself.
void RotateThis::OnUpdate() { GetTransform()->Rotate(rotationVec * Time::DeltaTime()); }

void LookTarget::Describe(Fields<LookTarget>& f) {
  f.Add("target", &LookTarget::target, "the object looked at");
}

void LookTarget::OnLateUpdate() {
  if (Transform* t = target.TryGet()) GetTransform()->LookAt(t->Position());
}

CurveMove::CurveMove()
    : elasticX(Curve::Linear(0, 0, 1, 1)),
      elasticY(Curve::Linear(0, 0, 1, 1)),
      elasticZ(Curve::Linear(0, 0, 1, 1)),
      scale(Curve::Linear(0, 0, 1, 1)) {}

void CurveMove::Describe(Fields<CurveMove>& f) {
  f.Add("elasticX", &CurveMove::elasticX, "X progress over the move's normalised time")
      .Add("elasticY", &CurveMove::elasticY, "Y progress over the move's normalised time")
      .Add("elasticZ", &CurveMove::elasticZ, "Z progress over the move's normalised time")
      .Add("scale", &CurveMove::scale, "scale over the move's normalised time");
}

// The curves scale the offset per axis, so a curve value of 1 lands at start plus unit. A move
// begun during another replaces it from the current position and drops the earlier callback
// uncalled.
void CurveMove::Move(const Vector3& unit, float total, Action done) {
  startPos = GetTransform()->LocalPosition();
  distanceUnit = unit;
  totalTime = total;
  elapseTime = 0;
  moveEndCallback = std::move(done);
}

void CurveMove::MoveTo(const Vector3& target, float total, Action done) {
  Move(target - GetTransform()->LocalPosition(), total, std::move(done));
}

void CurveMove::OnUpdate() {
  if (totalTime <= 0) return;
  elapseTime += Time::DeltaTime();
  const float t = elapseTime / totalTime;
  GetTransform()->SetLocalPosition(startPos + distanceUnit * Vector3(elasticX.Evaluate(t),
                                                                     elasticY.Evaluate(t),
                                                                     elasticZ.Evaluate(t)));
  if (elapseTime >= totalTime) {
    // Cleared before the callback, which may start the next move; clearing afterwards would wipe
    // that move's time.
    elapseTime = totalTime = 0;
    if (moveEndCallback) moveEndCallback();
  }
  GetTransform()->SetLocalScale(Vector3(scale.Evaluate(t)));
}

void DelayAnimator::Describe(Fields<DelayAnimator>& f) {
  f.Add("delayTime", &DelayAnimator::delayTime, "seconds the animator stays off at start")
      .Add("needDelay", &DelayAnimator::needDelay, "delays the animator at start");
}

void DelayAnimator::OnFirstFrame() {
  ani = GetSceneObject()->GetComponent<Animator>();
  if (Animator* a = ani.TryGet()) a->SetEnabled(false);
}

void DelayAnimator::OnUpdate() {
  Animator* a = ani.TryGet();
  if (!needDelay || !a) return;
  startTime += Time::FixedDeltaTime();
  if (startTime >= delayTime) {
    // Ends the wait for good, so later updates return early and do not re-enable an animator that
    // was switched off since.
    needDelay = false;
    a->SetEnabled(true);
  }
}

}  // namespace Corvath
