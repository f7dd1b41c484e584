/*
 * Two orbit rigs that keep a camera at a distance from a focal point and look at it. Input and
 * setters change only the wanted angle and distance; each late update eases oldRotation_ and
 * oldDistance_ towards them and places the rig from the eased pair. The focal point is a scene
 * object of its own, which the rig destroys along with itself. CameraFollow can also turn itself
 * behind the target, by feeding small swipes into the same path as the player's input.
 */
#include "world/cameras/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "kesto/audio/AudioListener.h"
#include "kesto/base/Time.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/physics/Physics.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "world/GameLayers.h"

using namespace KestoEngine;

namespace Corvath {

KESTO_DEFINE_TYPE(CameraFollow)
KESTO_DEFINE_TYPE(CameraFollow2)

namespace {
// The upper bound wins over the lower one: an inverted range gives the minimum.
float ClampLow(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

// x is the pitch and y the yaw, in degrees; there is no roll.
Rotation FromAngle(Vector2 a) { return Rotation::Euler(a.x, a.y, 0); }

Camera* FirstCamera(SceneObject* o) {
  return static_cast<Camera*>(o->GetComponentInChildren(TypeOf<Camera>(), true));
}

// The rig at `distance` from the focal point along rotation q, looking at it.
void PlaceRig(Transform* rig, Vector3 focal, const Rotation& q, float distance) {
  // The rig sits behind the focal point along the rotation's z axis: with no rotation, a focal
  // point at (0, 1, 0) and distance 12, it stands at (0, 1, -12).
  rig->SetPosition(focal - (q * Vector3(0, 0, 1)) * distance);
  rig->LookAt(focal);
}
}  // namespace

// This template is defined in the .cpp, so only rigs described here can use it; a call from
// another source file would not link.
template <class Rig>
void OrbitSettings::DescribeAfterOffset(Fields<Rig>& fields) {
  fields.Add("AllowRotation", &Rig::AllowRotation, "the player may turn the camera")
      .Add("AllowXRotation", &Rig::AllowXRotation, "the player may change the pitch")
      .Add("AllowYRotation", &Rig::AllowYRotation, "the player may change the yaw")
      .Add("OriginAngle", &Rig::OriginAngle, "starting pitch and yaw, degrees")
      .Add("RotationSensitivity", &Rig::RotationSensitivity,
           "x scales pitch input, y scales yaw input")
      .Add("MinPitchAngle", &Rig::MinPitchAngle, "lowest pitch, degrees")
      .Add("MaxPitchAngle", &Rig::MaxPitchAngle, "highest pitch, degrees")
      .Add("RotationSmoothing", &Rig::RotationSmoothing,
           "how quickly the camera catches up its turn")
      .Add("AllowZoom", &Rig::AllowZoom, "a pinch may change the distance")
      .Add("MaxDistance", &Rig::MaxDistance, "farthest a pinch zooms out, world units")
      .Add("MinDistance", &Rig::MinDistance, "nearest a pinch zooms in, world units")
      .Add("ZoomSmoothing", &Rig::ZoomSmoothing, "how quickly the camera catches up its distance")
      .Add("freeCameraLocalPosition", &Rig::freeCameraLocalPosition,
           "the camera's local position once the follow is disabled");
}

void CameraFollow::Describe(Fields<CameraFollow>& fields) {
  fields.Add("target", &CameraFollow::target_, "the object followed")
      .Add("fieldOfView", &CameraFollow::fieldOfView_, "vertical field of view, degrees")
      .Add("audioListener", &CameraFollow::audioListener,
           "a listener kept at the target; none: left alone")
      .Add("TargetOffset", &CameraFollow::TargetOffset,
           "offset of the focal point from the target");
  OrbitSettings::DescribeAfterOffset(fields);
  fields.Add("distance", &CameraFollow::distance_, "distance from the focal point, world units")
      .Add("autoRotation", &CameraFollow::autoRotation_,
           "turns the camera round behind the target as it moves")
      .Add("stopCameraUpdate", &CameraFollow::stopCameraUpdate, "freezes the camera where it is");
}

CameraFollow* CameraFollow::Bind(SceneObject* go) {
  if (!Alive(go)) throw ArgumentNullException("go");
  if (auto* rig = go->GetComponent<CameraFollow>()) return rig;
  return go->AddComponent<CameraFollow>();
}

// A destroyed target counts as none, so callers need only a null test.
Transform* CameraFollow::Target() const { return Alive(target_.get()) ? target_.get() : nullptr; }
Transform* CameraFollow::FocalPoint() const {
  return Alive(focalPoint_.get()) ? focalPoint_.get() : nullptr;
}

void CameraFollow::OnCreate() { CreateFocalPoint(nullptr); }

void CameraFollow::CreateFocalPoint(SceneObject* focal_point) {
  if (!focal_point) {
    focal_point = SceneObject::Create("CamerafocalPoint").get();
  } else if (Transform* held = FocalPoint(); held && held->GetSceneObject() != focal_point) {
    // The object handed in is kept, even when it is the one held already.
    Destroy(held->GetSceneObject());
  }
  // From here the rig owns the object, even one handed in by a caller: it is destroyed when
  // replaced by another given object or when the rig is destroyed.
  focalPoint_ = Ref<Transform>(focal_point->GetTransform());
  MoveToTarget();
}

void CameraFollow::MoveToTarget() {
  Transform* t = Target();
  Transform* f = FocalPoint();
  if (!t || !f) return;
  f->SetPosition(t->Position() + t->WorldRotation() * TargetOffset);
}

void CameraFollow::OnFirstFrame() {
  // Seeding the eased values with the wanted ones puts the rig in place at once, with no swing or
  // zoom on the first frames.
  oldDistance_ = distance_;
  angle_ = OriginAngle;
  const Rotation q = FromAngle(angle_);
  if (Transform* f = FocalPoint()) PlaceRig(GetTransform(), f->Position(), q, distance_);
  oldRotation_ = q;
}

void CameraFollow::OnUpdate() {
  if (stopCameraUpdate || !Target()) return;
  if (!autoRotation_) {
    // Forgets the last turn, so switching automatic rotation on again acts at once instead of
    // waiting out a change of direction.
    ResetAutoRotation();
    return;
  }
  if (!AllowYRotation) return;
  Transform* t = Target();
  const Vector3 d = t->Position() - GetTransform()->Position();
  const Vector3 f = t->Forward();
  // side is how far the target lies sideways from the rig, measured across the target's forward,
  // and align how far ahead along it. With forward (0, 0, 1) and the target at (5, 0, 10) from the
  // rig, side is 5 and align 10. The rig turns only when side exceeds 1 either way or align is
  // negative, which means it stands in front of the target.
  const float side = d.x * f.z - d.z * f.x;
  const float align = glm::dot(d, f);
  if (!(std::abs(side) > 1 || align < 0)) return;
  const float dir = side < 0 ? 1.0f : -1.0f;
  // The first turn, one in the same direction or one after align has moved by more than 5 goes
  // ahead at once. A reversal otherwise has to build up 1.5 s first, which keeps the camera from
  // rocking. After a turn of 1 at align 10, a turn of -1 waits at align 9 but not at align 3.
  if (lastNor_ == 0 || lastNor_ == dir || std::abs(lastAngle_ - align) > 5) {
    lastNor_ = dir;
    lastAngle_ = align;
  } else {
    lateCorrect_ += Time::DeltaTime();
    if (lateCorrect_ < 1.5f) return;
    lastNor_ = dir;
    lastAngle_ = align;
  }
  lateCorrect_ = 0;
  // With the default yaw sensitivity of 5 this is 0.1 * 5 * 50 = 25 degrees a second. It goes
  // through Swipe, so AllowRotation also applies.
  Swipe(dir * Time::DeltaTime() * 50, 0);
}

void CameraFollow::OnLateUpdate() {
  Transform* t = Target();
  Transform* f = FocalPoint();
  if (stopCameraUpdate || !t || !f) return;
  const float dt = Time::DeltaTime();
  // The offset is added along the world axes here, while MoveToTarget turns it with the target.
  // The focal point itself is not eased; only rotation and distance are.
  f->SetPosition(t->Position() + TargetOffset);
  // By default the factor is 10 * dt, so a 0.02 s frame covers a fifth of the remaining turn. The
  // cap at 1 makes a long frame arrive instead of overshooting.
  oldRotation_ = Rotation::Slerp(oldRotation_, FromAngle(angle_),
                                 std::min(1.0f, dt * RotationSmoothing * 0.5f));
  // Bounded: a factor above 2 would swing past the wanted distance further each frame.
  oldDistance_ += (distance_ - oldDistance_) * std::min(1.0f, dt * ZoomSmoothing * 0.5f);
  Vector3 p = f->Position() - (oldRotation_ * Vector3(0, 0, 1)) * oldDistance_;
  const int32_t mask =
      EditorSupport::LayerMask::Walkable() | GameLayers::MaskOf(GameLayers::WaterSurface());
  PhysicsHit hit;
  // The ray falls from height 1000 to -1000 and finds walkable ground or water below the rig. Over
  // ground at 3, a rig at 4 is raised to 4.5. Only p changes, so the lift never enters the eased
  // distance, and the LookAt below still aims at the focal point.
  if (Physics::Raycast(Ray({p.x, 1000, p.z}, {0, -1, 0}), &hit, 2000, mask) &&
      p.y < hit.point.y + 1.5f)
    p.y = hit.point.y + 1.5f;
  Transform* rig = GetTransform();
  rig->SetPosition(p);
  rig->LookAt(f->Position());
  if (Alive(audioListener.get()) && audioListener->OwnerOrNull())
    audioListener->GetTransform()->SetPosition(t->Position());
}

void CameraFollow::Swipe(float x, float y) {
  if (!AllowRotation) return;
  if (AllowXRotation) {
    // At the lowest pitch a vertical swipe zooms while there is room, and tilts again only after
    // that. With the default limits, pitch 15 and distance 12, swipes of y = -10 move the distance
    // to 12.6 and then 13; the next one raises the pitch by 0.1 * 5 * 10 to 20.
    if (angle_.x - MinPitchAngle <= 0.1f &&
        ((y > 0 && distance_ - MinDistance > 0.01f) || (y < 0 && MaxDistance - distance_ > 0.01f)))
      Pinch(2 * y);
    else
      angle_.x =
          ClampLow(angle_.x - 0.1f * RotationSensitivity.x * y, MinPitchAngle, MaxPitchAngle);
  }
  if (AllowYRotation) angle_.y += 0.1f * RotationSensitivity.y * x;
}

void CameraFollow::Pinch(float delta) {
  if (!AllowZoom) return;
  SetDistance(distance_ - 0.03f * delta);
  SetDistance(ClampLow(distance_, MinDistance, MaxDistance));
}

// Sets the wanted distance without clamping it, and runs the callback even when the value is
// unchanged. The rig itself moves there over the following late updates.
void CameraFollow::SetDistance(float distance) {
  distance_ = distance;
  if (onDistanceChangeHandle_) onDistanceChangeHandle_();
}

void CameraFollow::SetTarget(Transform* target) {
  // Setting the same live target again does nothing. Null clears the target, after which both
  // updates return early and the rig stays where it is.
  if (target && target == Target()) return;
  target_ = Ref<Transform>(target);
  MoveToTarget();
}

void CameraFollow::SetFieldOfView(float fov) {
  if (fov == fieldOfView_) return;
  fieldOfView_ = fov;
  SyncFieldOfView();
}

void CameraFollow::SyncFieldOfView() {
  if (!OwnerOrNull()) return;
  if (Camera* c = FirstCamera(GetSceneObject())) c->fieldOfView = fieldOfView_;
}

Ref<TweenerCore<float>> CameraFollow::DOFieldOfView(float endValue, float duration) {
  Handle<CameraFollow> self(this);
  auto tween = TweenerCore<float>::To(
      TweenGetter<float>([self] { return self ? self->fieldOfView_ : 0.0f; }),
      TweenSetter<float>([self](float v) {
        // The handle guards against the rig being gone. Writing the field and syncing here brings
        // each tween step to the camera.
        if (!self) return;
        self->fieldOfView_ = v;
        self->SyncFieldOfView();
      }),
      endValue, duration);
  tween->target = TweenKey::Of(this);
  // Kept so that OnDestroy can end the tween; the caller gets the same one to configure or await.
  fovTween_ = tween;
  return tween;
}

// Moves only the focal point. The rig follows in its next late update, with rotation and distance
// still eased; SyncRotation is what skips the rest of a turn.
void CameraFollow::SyncImmediate() {
  if (!Target()) return;
  MoveToTarget();
  ResetAutoRotation();
}

void CameraFollow::SyncRotation() { oldRotation_ = FromAngle(angle_); }

void CameraFollow::ChangeAngle(Vector2 new_angle) {
  // Stored as the origin too, so an angle set before the first frame survives OnFirstFrame, which
  // copies OriginAngle. The pitch is not clamped here.
  OriginAngle = new_angle;
  angle_ = new_angle;
  ResetAutoRotation();
}

// Changing the limit fields does not move the current values; this brings them inside.
void CameraFollow::ClampRotationAndDistance() {
  SetDistance(ClampLow(distance_, MinDistance, MaxDistance));
  angle_.x = ClampLow(angle_.x, MinPitchAngle, MaxPitchAngle);
}

void CameraFollow::OnDisable() {
  if (Camera* c = FirstCamera(GetSceneObject()))
    c->GetTransform()->SetLocalPosition(freeCameraLocalPosition);
  // Automatic rotation does not come back when the rig is enabled again; it has to be set anew.
  autoRotation_ = false;
}

void CameraFollow::OnDestroy() {
  // The field-of-view tween ends with the rig.
  if (fovTween_ && fovTween_->IsActive()) fovTween_->Kill();
  fovTween_ = {};
  // The focal point is a separate object that would otherwise stay in the scene. After
  // ClearFocalPoint there is none held, and nothing is destroyed.
  if (Transform* f = FocalPoint()) Destroy(f->GetSceneObject());
  focalPoint_ = {};
  onDistanceChangeHandle_ = {};
}

}  // namespace Corvath

// ---- the older rig ----------------------------------------------------------------------------

namespace Corvath {

void CameraFollow2::Describe(Fields<CameraFollow2>& fields) {
  using C = CameraFollow2;
  fields.Add("target", &C::target, "the followed object")
      .Add("fieldOfView", &C::fieldOfView, "vertical field of view in degrees; not applied")
      .Add("audioListener", &C::audioListener, "a listener kept on the target")
      .Add("TargetOffset", &C::TargetOffset, "focal offset in the target's own axes");
  OrbitSettings::DescribeAfterOffset(fields);
  fields.Add("Distance", &C::Distance, "wanted distance from the focal point");
}

CameraFollow2* CameraFollow2::Bind(SceneObject* go) {
  if (!Alive(go)) throw ArgumentNullException("go");
  if (auto* rig = go->GetComponent<CameraFollow2>()) return rig;
  return go->AddComponent<CameraFollow2>();
}

Transform* CameraFollow2::Target() const { return Alive(target.get()) ? target.get() : nullptr; }
Transform* CameraFollow2::FocalPoint() const {
  return Alive(focalPoint_.get()) ? focalPoint_.get() : nullptr;
}

float CameraFollow2::GetHeight(Vector3 pos) {
  PhysicsHit hit;
  if (Physics::Raycast(Ray({pos.x, 1000, pos.z}, {0, -1, 0}), &hit, 2000,
                       EditorSupport::LayerMask::Walkable()))
    return hit.point.y;
  return pos.y;
}

void CameraFollow2::OnFirstFrame() {
  Transform* f = SceneObject::Create("CamerafocalPoint")->GetTransform();
  focalPoint_ = Ref<Transform>(f);
  if (Transform* t = Target()) f->SetPosition(t->Position() + t->WorldRotation() * TargetOffset);
  oldDistance_ = Distance;
  angle_ = OriginAngle;
  oldRotation_ = FromAngle(angle_);
  PlaceRig(GetTransform(), f->Position(), oldRotation_, Distance);
  if (Camera* c = FirstCamera(GetSceneObject())) {
    cameraTransform_ = Ref<Transform>(c->GetTransform());
    // Recorded before the first late update can raise the camera, so it is the camera's resting
    // place under the rig.
    cameraLocalPosition_ = c->GetTransform()->LocalPosition();
  }
}

void CameraFollow2::OnUpdate() {
  Transform* t = Target();
  Transform* f = FocalPoint();
  if (!t || !f) return;
  const float k = std::clamp(5 * Time::DeltaTime(), 0.0f, 1.0f);
  // Only the turned offset is eased; the target's own movement is followed exactly. A 0.02 s frame
  // closes a tenth of the gap, so when the target spins the focal point swings round instead of
  // jumping.
  currentOffset_ += (t->WorldRotation() * TargetOffset - currentOffset_) * k;
  f->SetPosition(t->Position() + currentOffset_);
}

void CameraFollow2::OnLateUpdate() {
  Transform* t = Target();
  Transform* f = FocalPoint();
  if (!t || !f) return;
  const float dt = Time::DeltaTime();
  oldRotation_ = Rotation::Slerp(oldRotation_, FromAngle(angle_),
                                 std::min(1.0f, dt * RotationSmoothing * 0.5f));
  oldDistance_ += (Distance - oldDistance_) * std::min(1.0f, dt * ZoomSmoothing * 0.5f);
  PlaceRig(GetTransform(), f->Position(), oldRotation_, oldDistance_);
  if (Transform* cam = Alive(cameraTransform_.get()) ? cameraTransform_.get() : nullptr) {
    // Back to the resting place first, so that the lift of an earlier frame does not add up. Over
    // ground at 2, a camera at 2.2 is then raised to 2.5 while the rig stays put.
    cam->SetLocalPosition(cameraLocalPosition_);
    Vector3 p = cam->Position();
    const float ground = GetHeight(p);
    if (p.y < ground + 0.5f) {
      p.y = ground + 0.5f;
      cam->SetPosition(p);
    }
  }
  if (Alive(audioListener.get()) && audioListener->OwnerOrNull())
    audioListener->GetTransform()->SetPosition(t->Position());
}

// Unlike CameraFollow, a vertical swipe at the lowest pitch does not turn into a zoom.
void CameraFollow2::Swipe(float x, float y) {
  if (!AllowRotation) return;
  if (AllowXRotation)
    angle_.x = ClampLow(angle_.x - 0.1f * RotationSensitivity.x * y, MinPitchAngle, MaxPitchAngle);
  if (AllowYRotation) angle_.y += 0.1f * RotationSensitivity.y * x;
}

void CameraFollow2::Pinch(float delta) {
  // Clamped in one step, with no callback: by default a delta of 50 brings distance 9 to 7.5.
  if (AllowZoom) Distance = ClampLow(Distance - 0.03f * delta, MinDistance, MaxDistance);
}

void CameraFollow2::ClampRotationAndDistance() {
  Distance = ClampLow(Distance, MinDistance, MaxDistance);
  angle_.x = ClampLow(angle_.x, MinPitchAngle, MaxPitchAngle);
}

void CameraFollow2::OnDisable() {
  if (Camera* c = FirstCamera(GetSceneObject()))
    c->GetTransform()->SetLocalPosition(freeCameraLocalPosition);
}

void CameraFollow2::OnDestroy() {
  if (Transform* f = FocalPoint()) Destroy(f->GetSceneObject());
  focalPoint_ = {};
}

}  // namespace Corvath
