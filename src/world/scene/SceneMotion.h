// Small movers of scene objects: camera-facing billboards, constant rotators, a look-at, a
// curve-driven local move, and an animator that starts after a delay.
#pragma once

#include "kesto/animation/Animator.h"
#include "kesto/base/Callback.h"
#include "kesto/base/maths/Curve.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/RenderPipeline.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/Transform.h"

namespace Corvath {

class Billboard final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(Billboard, KestoEngine::ScriptComponent)

 public:
  enum class Axis : int32_t { up = 0, billboard = 1 };
  Billboard() = default;
  static void Describe(KestoEngine::Fields<Billboard>& fields);
  Axis axis = Axis::up;
  KestoEngine::Handle<KestoEngine::Camera> cam;
  // The direction the object faces for a camera ((1, 1, 1) without one).
  KestoEngine::Vector3 Facing(KestoEngine::Camera* camera) const;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  // Each camera about to render turns the object to itself.
  void AboutToRender(KestoEngine::RenderContext& context, KestoEngine::Camera* camera);
};

class SelfRotate final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(SelfRotate, KestoEngine::ScriptComponent)

 public:
  SelfRotate() = default;
  static void Describe(KestoEngine::Fields<SelfRotate>& fields);
  float x = 0, y = 0, z = 0;  // degrees a second
  void OnUpdate() override;
};

class RotateThis final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(RotateThis, KestoEngine::ScriptComponent)

 public:
  RotateThis() = default;
  static void Describe(KestoEngine::Fields<RotateThis>& fields);
  float rotationSpeedX = 90, rotationSpeedY = 0, rotationSpeedZ = 0;
  KestoEngine::Vector3 rotationVec{0};
  void OnFirstFrame() override { rotationVec = {rotationSpeedX, rotationSpeedY, rotationSpeedZ}; }
  void OnUpdate() override;
};

class LookTarget final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(LookTarget, KestoEngine::ScriptComponent)

 public:
  LookTarget() = default;
  static void Describe(KestoEngine::Fields<LookTarget>& fields);
  KestoEngine::Handle<KestoEngine::Transform> target;
  void OnLateUpdate() override;
};

class CurveMove final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(CurveMove, KestoEngine::ScriptComponent)

 public:
  CurveMove();
  static void Describe(KestoEngine::Fields<CurveMove>& fields);
  KestoEngine::Curve elasticX, elasticY, elasticZ, scale;  // over normalised time
  KestoEngine::Vector3 startPos{0}, distanceUnit{0};
  float elapseTime = 0, totalTime = 0;
  KestoEngine::Action moveEndCallback;

  void Move(const KestoEngine::Vector3& distance_unit, float total_time,
            KestoEngine::Action move_end_callback);
  // Moves by the signed differences to the target, so targets on either side are reached.
  void MoveTo(const KestoEngine::Vector3& target_local_pos, float total_time,
              KestoEngine::Action move_end_callback);
  bool IsMoveing() const noexcept { return totalTime > 0; }
  void StopMove() { totalTime = 0; }
  void OnUpdate() override;
};

class DelayAnimator final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(DelayAnimator, KestoEngine::ScriptComponent)

 public:
  DelayAnimator() = default;
  static void Describe(KestoEngine::Fields<DelayAnimator>& fields);
  float delayTime = 5, startTime = 0;
  bool needDelay = true;
  KestoEngine::Handle<KestoEngine::Animator> ani;
  void OnFirstFrame() override;
  void OnUpdate() override;
};

}  // namespace Corvath

KESTO_ENUM_NAMES(Corvath::Billboard::Axis, {"up", 0}, {"billboard", 1})
