// The orbit camera rig that follows one target: a focal point on the target, pitch and yaw
// around it, a zoom distance, smoothing of both, clearance above the ground, an optional turn
// behind the target by itself, and a tweened field of view. CameraFollow2 is the older rig of the
// same scheme, kept for content that carries it: nothing in the game makes or drives it.
#pragma once

#include "kesto/base/Callback.h"
#include "kesto/base/maths/Rotation.h"
#include "kesto/base/maths/Vector.h"
#include "kesto/scene/Component.h"
#include "kesto/tween/TweenerCore.h"

namespace KestoEngine {
class AudioListener;
class SceneObject;
class Transform;
}  // namespace KestoEngine

namespace Corvath {

// The authored orbit settings both rigs share: what the player may turn and zoom, the limits and
// the smoothing. The focal offset's axes differ between the rigs, so each describes it itself.
struct OrbitSettings {
  KestoEngine::Vector3 TargetOffset{0};
  bool AllowRotation = true;
  bool AllowXRotation = true;
  bool AllowYRotation = true;
  KestoEngine::Vector2 OriginAngle{45, 10};
  KestoEngine::Vector2 RotationSensitivity{5, 5};
  float MinPitchAngle = 15;
  float MaxPitchAngle = 55;
  float RotationSmoothing = 20;
  bool AllowZoom = true;
  float MaxDistance = 13;
  float MinDistance = 1;
  float ZoomSmoothing = 10;
  KestoEngine::Vector3 freeCameraLocalPosition{0, 0, -3};

  // Every setting but the focal offset, in their authored order.
  template <class Rig>
  static void DescribeAfterOffset(KestoEngine::Fields<Rig>& fields);
};

class CameraFollow final : public KestoEngine::ScriptComponent, public OrbitSettings {
  KESTO_TYPE(CameraFollow, KestoEngine::ScriptComponent)

 public:
  static constexpr int kPriority = 800;  // late updates after the actors have moved
  CameraFollow() = default;
  static void Describe(KestoEngine::Fields<CameraFollow>& fields);

  bool stopCameraUpdate = false;
  KestoEngine::Ref<KestoEngine::AudioListener> audioListener;

  // The rig on `go`, added when missing.
  static CameraFollow* Bind(KestoEngine::SceneObject* go);

  void SetDistanceChangeCallback(KestoEngine::Action callback) {
    onDistanceChangeHandle_ = std::move(callback);
  }
  KestoEngine::Ref<KestoEngine::TweenerCore<float>> DOFieldOfView(float endValue, float duration);
  void SetIsFlyState(bool) {}
  void Swipe(float x, float y);
  void Pinch(float delta);
  void SyncImmediate();
  void SyncRotation();
  void MoveToTarget();
  void ClearFocalPoint() { focalPoint_ = {}; }
  // A new "CamerafocalPoint" object for none; else the given object, destroying a different
  // one held before.
  void CreateFocalPoint(KestoEngine::SceneObject* focal_point = nullptr);
  void ChangeAngle(KestoEngine::Vector2 new_angle);
  void ClampRotationAndDistance();

  KestoEngine::Transform* Target() const;
  void SetTarget(KestoEngine::Transform* target);
  float Distance() const noexcept { return distance_; }
  void SetDistance(float distance);
  float FieldOfView() const noexcept { return fieldOfView_; }
  void SetFieldOfView(float fov);
  bool AutoRotation() const noexcept { return autoRotation_; }
  void SetAutoRotation(bool on) { autoRotation_ = on; }
  KestoEngine::Transform* FocalPoint() const;
  KestoEngine::Vector2 Angle() const noexcept { return angle_; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SyncFieldOfView();
  void ResetAutoRotation() { lastNor_ = lastAngle_ = lateCorrect_ = 0; }

  KestoEngine::Ref<KestoEngine::Transform> target_;
  KestoEngine::Ref<KestoEngine::Transform> focalPoint_;
  float fieldOfView_ = 45;
  float distance_ = 12;
  bool autoRotation_ = false;
  KestoEngine::Vector2 angle_{45, 10};
  KestoEngine::Rotation oldRotation_;
  float oldDistance_ = 12;
  float lastNor_ = 0, lastAngle_ = 0, lateCorrect_ = 0;
  KestoEngine::Action onDistanceChangeHandle_;
  KestoEngine::Ref<KestoEngine::TweenerCore<float>> fovTween_;
};

// The older rig: the focal point eases toward the target's turned offset, the rig keeps no
// ground clearance of its own, and its camera child is raised to stay above walkable ground.
class CameraFollow2 final : public KestoEngine::ScriptComponent, public OrbitSettings {
  KESTO_TYPE(CameraFollow2, KestoEngine::ScriptComponent)

 public:
  static constexpr int kPriority = CameraFollow::kPriority;
  CameraFollow2() = default;
  static void Describe(KestoEngine::Fields<CameraFollow2>& fields);

  KestoEngine::Ref<KestoEngine::Transform> target;
  float fieldOfView = 45;
  KestoEngine::Ref<KestoEngine::AudioListener> audioListener;
  float Distance = 9;

  static CameraFollow2* Bind(KestoEngine::SceneObject* go);
  void Swipe(float x, float y);
  void Pinch(float delta);
  void ClampRotationAndDistance();
  // The walkable ground's height under pos, or pos.y where there is none.
  static float GetHeight(KestoEngine::Vector3 pos);
  KestoEngine::Transform* FocalPoint() const;
  KestoEngine::Vector2 Angle() const noexcept { return angle_; }
  KestoEngine::Vector3 CurrentOffset() const noexcept { return currentOffset_; }

  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  KestoEngine::Transform* Target() const;
  KestoEngine::Ref<KestoEngine::Transform> focalPoint_;
  KestoEngine::Vector3 currentOffset_{0};
  KestoEngine::Vector2 angle_{45, 10};
  KestoEngine::Rotation oldRotation_;
  float oldDistance_ = 9;
  // The camera child and its local position, recorded on the first frame.
  KestoEngine::Ref<KestoEngine::Transform> cameraTransform_;
  KestoEngine::Vector3 cameraLocalPosition_{0};
};

}  // namespace Corvath
