// Leaps and glides on a rigid body. Authored speed curves drive the vertical and forward speed
// for their length; gravity takes over when no vertical curve runs; a steering input turns the
// actor; the map's border cells stop it; a landing test hands it back to walking. The actor
// movement component adds this one, enables it for a leap and disables it on landing.
#pragma once

#include "kesto/assets/Content.h"
#include "kesto/base/Callback.h"
#include "kesto/base/maths/Curve.h"
#include "kesto/base/maths/Vector.h"
#include "kesto/scene/Component.h"

namespace KestoEngine {
class Rigidbody;
}

namespace Corvath {

class GridFindWay;

// The store keeps None, Up and Down; ReadyToGround, OnGround and Stop are only sent.
enum class QingGongState : int32_t { None = 0, Up, Down, ReadyToGround, OnGround, Stop };

// One leap's curves: speed over seconds since the leap began.
class ActorQingGongObject final : public KestoEngine::DataAsset {
  KESTO_TYPE(ActorQingGongObject, KestoEngine::DataAsset)

 public:
  ActorQingGongObject() = default;
  static void Describe(KestoEngine::Fields<ActorQingGongObject>& fields);

  KestoEngine::Curve verticalCurve;
  KestoEngine::Curve horizonCurve;
  bool enableVerticalCurve = false;
  bool enableHorizonCurve = false;
  float time = 0;

  // The longer of the enabled curves' last key times, kept once it is not 0.
  float Time();
  const KestoEngine::Curve& VerticalCurve() const { return verticalCurve; }
  const KestoEngine::Curve& HorizonCurve() const { return horizonCurve; }
  bool EnableVerticalCurve() const { return enableVerticalCurve; }
  bool EnableHorizonCurve() const { return enableHorizonCurve; }
};

class ActorQingGong final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ActorQingGong, KestoEngine::ScriptComponent)

 public:
  using StateCallback = KestoEngine::ActionOf<QingGongState>;

  ActorQingGong() = default;
  static void Describe(KestoEngine::Fields<ActorQingGong>& fields);

  // The logic map of the current scene, shared by every actor.
  static KestoEngine::Ref<GridFindWay> gridFindWay;
  static int32_t origin_x, origin_y, width, height;
  static void SetLogicMap(int32_t originX, int32_t originY, int32_t width, int32_t height);
  static KestoEngine::Vector2 WorldToLogic(float x, float z);
  // Without a grid all three are false; a point with no cell (an empty map) is outside it.
  static bool IsValidArea(KestoEngine::Vector3 position);
  static bool IsBorder(KestoEngine::Vector3 position);
  static bool IsTunnelArea(KestoEngine::Vector3 position);

  float forwardSpeed = 0;
  float m_GravityMultiplier = 1;
  float turnSpeed = 1000;
  bool autoJump = false;
  StateCallback stateCallBack;
  float m_GroundCheckDistance = 0.3f;

  // Starts a leap with `progress` (0..1) of the curves already behind it.
  void AddJumpForce(ActorQingGongObject& obj, float progress);
  void ForceLanding();
  void StopQinggong();
  void AdjustMoveMent(float fx, float fy);
  void StopForwardMove();
  void SetStateChangeCallBack(StateCallback callback) { stateCallBack = std::move(callback); }
  float Drag() const { return drag_; }
  void SetDrag(float drag);

  QingGongState CurState() const noexcept { return curState_; }
  bool IsGrounded() const noexcept { return m_IsGrounded_; }
  KestoEngine::Vector3 InputDir() const noexcept { return inputDir_; }
  KestoEngine::Rigidbody* Body() const noexcept { return m_Rigidbody_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnFixedStep() override;

 private:
  KestoEngine::Rigidbody* Rigidbody();
  bool VerticalRuns() const noexcept { return hasVertical_; }
  bool HorizonRuns() const noexcept { return hasHorizon_; }
  // Sends ReadyToGround (once a leap) and OnGround; the step ends after it.
  void Land();
  void Send(QingGongState state);
  void GroundTest();
  void ForwardSpeed(float step);
  void SetHorizontal(KestoEngine::Vector3 horizontal);
  KestoEngine::Vector3 Position();

  float drag_ = 0;
  KestoEngine::Rigidbody* m_Rigidbody_ = nullptr;
  bool m_IsGrounded_ = true;
  QingGongState curState_ = QingGongState::None;
  KestoEngine::Vector3 inputDir_{0};
  KestoEngine::Curve verticalCurve_;
  KestoEngine::Curve horizonCurve_;
  bool hasVertical_ = false;
  bool hasHorizon_ = false;
  float stuckTimer_ = 0;
  double timer_ = 0;
  bool isForceLand_ = false;
  KestoEngine::Vector3 lastValidPos_{0};
  bool hasValidPos_ = false;
  KestoEngine::Vector3 leftGround_{0};
  float downTimer_ = 0;
  float lastFallingSpeed_ = 0;
  bool readyToGround_ = false;
  bool landed_ = false;  // set by Land, ends the step
};

}  // namespace Corvath

KESTO_ENUM_NAMES(Corvath::QingGongState, {"None", 0}, {"Up", 1}, {"Down", 2}, {"ReadyToGround", 3},
                 {"OnGround", 4}, {"Stop", 5})
