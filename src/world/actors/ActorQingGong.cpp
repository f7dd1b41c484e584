/*
 * Moves an actor through leaps on a rigid body, one fixed step at a time. AddJumpForce takes over
 * a leap's curves and sets its clock; OnFixedStep then looks for the end of the leap, probes the
 * ground, and applies gravity, steering, forward speed and vertical speed in that order. State
 * changes go out through stateCallBack, which may stop the leap or disable the component in the
 * middle of a step. The logic map is static, so all actors share one grid for telling valid and
 * border cells. The body is made on demand and destroyed in OnDisable.
 */
#include "world/actors/ActorQingGong.h"

#include <cmath>

#include "kesto/animation/Animator.h"
#include "kesto/base/Time.h"
#include "kesto/base/maths/Mathf.h"
#include "kesto/physics/Collider.h"
#include "kesto/physics/Physics.h"
#include "kesto/physics/Rigidbody.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "world/GameLayers.h"
#include "world/grid/GridFindWay.h"

using namespace KestoEngine;

namespace Corvath {

KESTO_DEFINE_TYPE(ActorQingGongObject)
KESTO_DEFINE_TYPE(ActorQingGong)

Ref<GridFindWay> ActorQingGong::gridFindWay;
int32_t ActorQingGong::origin_x = 0;
int32_t ActorQingGong::origin_y = 0;
int32_t ActorQingGong::width = 0;
int32_t ActorQingGong::height = 0;

namespace {
constexpr int32_t kIgnoreRaycastLayer = 2;
// With no curve running, steps with a vertical speed below this add up in stuckTimer_, and
// kStuckTime seconds of them count as a landing.
constexpr float kStuckSpeed = 0.5f;
constexpr float kStuckTime = 1;
constexpr float kFallTimeOut = 3;
constexpr float kFirstGroundCheck = 3;

// Dividing by a length near 0 would give NaN or a meaningless direction; with zero, the border
// probe stays at the actor's own position.
Vector3 NormalOrZero(Vector3 v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : Vector3(0);
}
}  // namespace

// ---- the curve asset ----------------------------------------------------------------------------

void ActorQingGongObject::Describe(Fields<ActorQingGongObject>& fields) {
  fields.Add("verticalCurve", &ActorQingGongObject::verticalCurve,
             "upward speed over seconds since the leap started");
  fields.Add("horizonCurve", &ActorQingGongObject::horizonCurve,
             "forward speed over seconds since the leap started");
  fields.Add("enableVerticalCurve", &ActorQingGongObject::enableVerticalCurve,
             "uses verticalCurve");
  fields.Add("enableHorizonCurve", &ActorQingGongObject::enableHorizonCurve, "uses horizonCurve");
}

// A disabled curve counts as 0: with the forward curve ending at 1.2 and the vertical one at 0.8,
// the result is 1.2. Once kept, it no longer follows changes to the curves or their switches.
float ActorQingGongObject::Time() {
  if (time == 0) {
    const float h = enableHorizonCurve ? horizonCurve.EndTime() : 0;
    const float v = enableVerticalCurve ? verticalCurve.EndTime() : 0;
    time = std::max(h, v);
  }
  return time;
}

// ---- the logic map ------------------------------------------------------------------------------

void ActorQingGong::Describe(Fields<ActorQingGong>& fields) {
  fields.Add("forwardSpeed", &ActorQingGong::forwardSpeed,
             "forward speed of a leap, units a second");
  fields.Add("m_GravityMultiplier", &ActorQingGong::m_GravityMultiplier,
             "multiplies gravity during a leap");
  fields.Add("turnSpeed", &ActorQingGong::turnSpeed,
             "how fast the actor turns towards the steering direction");
  fields.Add("drag", &ActorQingGong::drag_, "linear damping of the body during a leap");
  fields.Add("m_GroundCheckDistance", &ActorQingGong::m_GroundCheckDistance,
             "units below the feet the ground is looked for when landing");
}

void ActorQingGong::SetLogicMap(int32_t originX, int32_t originY, int32_t w, int32_t h) {
  origin_x = originX;
  origin_y = originY;
  width = w;
  height = h;
}

// width and height act as the size of one cell. With origin_x 100 and width 2, x = 107 gives 3.5,
// which CellOf cuts to cell 3.
Vector2 ActorQingGong::WorldToLogic(float x, float z) {
  return {(x - static_cast<float>(origin_x)) / static_cast<float>(width),
          (z - static_cast<float>(origin_y)) / static_cast<float>(height)};
}

namespace {
// The cell under a point, truncated toward zero; false when there is none (an empty map gives
// infinities, a far point numbers past any cell).
bool CellOf(Vector3 p, int32_t& x, int32_t& y) {
  const Vector2 logic = ActorQingGong::WorldToLogic(p.x, p.z);
  // Tested before the casts, because converting a float outside the range of int32_t is undefined
  // behaviour; 1e9 still fits.
  if (!std::isfinite(logic.x) || !std::isfinite(logic.y) || std::abs(logic.x) > 1e9f ||
      std::abs(logic.y) > 1e9f)
    return false;
  x = static_cast<int32_t>(logic.x);
  y = static_cast<int32_t>(logic.y);
  return true;
}
}  // namespace

bool ActorQingGong::IsValidArea(Vector3 position) {
  if (!Alive(gridFindWay.get())) return false;
  int32_t x, y;
  // x and y are set only when CellOf returns true, and the && keeps the grid from being asked
  // otherwise. CellOf does not limit them to the map, so the grid may be handed negative or large
  // indexes.
  return CellOf(position, x, y) && !gridFindWay->IsBlock(x, y);
}

bool ActorQingGong::IsBorder(Vector3 position) {
  if (!Alive(gridFindWay.get())) return false;
  int32_t x, y;
  return CellOf(position, x, y) && gridFindWay->IsBorder(x, y);
}

bool ActorQingGong::IsTunnelArea(Vector3 position) {
  if (!Alive(gridFindWay.get())) return false;
  int32_t x, y;
  return CellOf(position, x, y) && gridFindWay->IsTunnelArea(x, y);
}

// ---- the body -----------------------------------------------------------------------------------

Vector3 ActorQingGong::Position() { return GetTransform()->Position(); }

// Reuses the live body, otherwise finds or adds one and sets it up. Code that must not create a
// body, such as StopQinggong, tests m_Rigidbody_ instead.
KestoEngine::Rigidbody* ActorQingGong::Rigidbody() {
  if (Alive(m_Rigidbody_)) return m_Rigidbody_;
  SceneObject* o = GetSceneObject();
  auto* body = o->GetComponent<KestoEngine::Rigidbody>();
  if (!body) body = o->AddComponent<KestoEngine::Rigidbody>();
  body->freezeRotation = true;
  // OnFixedStep adds gravity itself, scaled and only while no vertical curve runs; built-in
  // gravity would come on top of that.
  body->useGravity = false;
  body->interpolation = RigidbodyInterpolation::Interpolate;
  body->drag = drag_;
  if (Collider* c = static_cast<Collider*>(o->GetComponentInChildren(TypeOf<Collider>(), false))) {
    Ref<PhysicMaterial> slippery(new PhysicMaterial());
    // Under Multiply, a zero stays zero whatever the other surface brings, so contact neither
    // brakes nor bounces the actor.
    slippery->frictionCombine = PhysicMaterialCombine::Multiply;
    slippery->bounceCombine = PhysicMaterialCombine::Multiply;
    slippery->dynamicFriction = 0;
    slippery->staticFriction = 0;
    slippery->bounciness = 0;
    c->sharedMaterial = slippery;
  }
  body->ColliderChanged();
  m_Rigidbody_ = body;
  return body;
}

void ActorQingGong::SetDrag(float drag) {
  drag_ = drag;
  if (Alive(m_Rigidbody_)) m_Rigidbody_->drag = drag;
}

// Keeps the vertical speed, which belongs to the vertical curve or to gravity.
void ActorQingGong::SetHorizontal(Vector3 horizontal) {
  KestoEngine::Rigidbody* body = Rigidbody();
  body->SetVelocity({horizontal.x, body->Velocity().y, horizontal.z});
}

// ---- leaps --------------------------------------------------------------------------------------

void ActorQingGong::AddJumpForce(ActorQingGongObject& obj, float progress) {
  hasVertical_ = obj.enableVerticalCurve;
  if (hasVertical_) verticalCurve_ = obj.verticalCurve;
  if (obj.enableHorizonCurve) {
    // A forward curve starts along the actor's present facing, so earlier steering is dropped; a
    // leap without one keeps the steering.
    inputDir_ = Vector3(0);
    horizonCurve_ = obj.horizonCurve;
    hasHorizon_ = true;
  } else {
    hasHorizon_ = false;
  }
  stuckTimer_ = 0;
  lastFallingSpeed_ = 0;
  readyToGround_ = false;
  // Backdates the start: for curves 2 seconds long and a progress of 0.25, timer_ lies 0.5 seconds
  // in the past and both curves are first read from about 0.5.
  timer_ = Time::FixedTime() - obj.Time() * progress;
  // Going back to None makes OnFixedStep report Up again when a second leap starts while the actor
  // is still rising.
  curState_ = QingGongState::None;
  const Vector3 at = Position();
  leftGround_ = at;
  if (IsValidArea(at)) {
    lastValidPos_ = at;
    hasValidPos_ = true;
  }
  landed_ = false;
}

// Ends both curves and drops the actor straight down at 10 units a second or more: a rise of 3
// becomes -10, a fall of -15 stays. Until the next OnEnable, isForceLand_ blocks steering and
// forward speed and makes gravity four times as strong.
void ActorQingGong::ForceLanding() {
  if (isForceLand_) return;
  isForceLand_ = true;
  hasVertical_ = hasHorizon_ = false;
  KestoEngine::Rigidbody* body = Rigidbody();
  body->SetVelocity({0, std::min(body->Velocity().y, -10.0f), 0});
}

void ActorQingGong::StopQinggong() {
  hasVertical_ = hasHorizon_ = false;
  m_IsGrounded_ = true;
  curState_ = QingGongState::None;
  if (Alive(m_Rigidbody_)) m_Rigidbody_->SetVelocity(Vector3(0));
  // Where the leap began, or, when no leap began inside the map, where this one left the ground.
  GetTransform()->SetPosition(hasValidPos_ ? lastValidPos_ : leftGround_);
  landed_ = true;
  // Sent last, once speed, position and landed_ are settled, because the callback may start the
  // next leap right here.
  Send(QingGongState::Stop);
}

void ActorQingGong::AdjustMoveMent(float fx, float fy) {
  if (isForceLand_) return;
  Vector3 v(fx, 0, fy);
  // Only longer inputs are shortened: (3, 4) becomes (0.6, 0.8), while (0.3, 0.4) stays as it is.
  if (glm::dot(v, v) > 1) v = glm::normalize(v);
  inputDir_ = v;
}

void ActorQingGong::StopForwardMove() {
  hasHorizon_ = false;
  forwardSpeed = 0;
  if (Alive(m_Rigidbody_)) SetHorizontal(Vector3(0));
}

void ActorQingGong::Send(QingGongState state) {
  if (stateCallBack) stateCallBack(state);
}

// Makes sure a listener gets ReadyToGround before OnGround even when the ground probe never sent
// it, for instance after a stuck landing.
void ActorQingGong::Land() {
  m_IsGrounded_ = true;
  landed_ = true;
  if (stateCallBack) {
    if (!readyToGround_) {
      readyToGround_ = true;
      Send(QingGongState::ReadyToGround);
    }
    Send(QingGongState::OnGround);
  }
}

void ActorQingGong::OnEnable() {
  // The curves and timer_ are left alone here, so a leap set up just before enabling is kept.
  curState_ = QingGongState::None;
  stuckTimer_ = downTimer_ = lastFallingSpeed_ = 0;
  isForceLand_ = autoJump = readyToGround_ = false;
  inputDir_ = Vector3(0);
  landed_ = false;
  // The leap's poses play even while the actor is off screen.
  if (auto* animator = GetSceneObject()->GetComponent<Animator>())
    animator->cullingMode = AnimatorCullingMode::AlwaysAnimate;
}

void ActorQingGong::OnDisable() {
  // A new body is made for the next leap, at once if that leap begins in this very call.
  if (Alive(m_Rigidbody_)) DestroyImmediate(m_Rigidbody_);
  m_Rigidbody_ = nullptr;
}

void ActorQingGong::GroundTest() {
  const float distance = readyToGround_ ? m_GroundCheckDistance : kFirstGroundCheck;
  // The ground just left is still within reach while rising, so it must not count as a landing.
  if (curState_ == QingGongState::Up) {
    m_IsGrounded_ = false;
    return;
  }
  // Actors and clickable objects are masked out, so the ray finds neither the actor itself nor
  // someone standing below.
  const int32_t skip = GameLayers::MaskOf(GameLayers::Role()) |
                       GameLayers::MaskOf(GameLayers::MainRole()) |
                       GameLayers::MaskOf(GameLayers::Clickable());
  const Vector3 from = Position() + Vector3(0, 0.1f, 0);
  if (Physics::Raycast(Ray(from, {0, -1, 0}), nullptr, distance, ~skip)) {
    // A hit only announces the ground, once a leap and not before the vertical curve is over.
    // Landing itself is left to OnFixedStep; the sent notice also shortens later probes to
    // m_GroundCheckDistance.
    if (!readyToGround_ && !VerticalRuns()) {
      readyToGround_ = true;
      Send(QingGongState::ReadyToGround);
    }
  } else {
    m_IsGrounded_ = false;
  }
}

void ActorQingGong::ForwardSpeed(float step) {
  KestoEngine::Rigidbody* body = Rigidbody();
  Transform* t = GetTransform();
  // A fall uses the fixed forwardSpeed instead of the curve. It is set before the velocity is
  // read, so the border probe below follows this step's path.
  if (curState_ == QingGongState::Down) SetHorizontal(t->Forward() * forwardSpeed);

  const Vector3 v = body->Velocity();
  const Vector3 s = v * step;
  const Vector3 dir = NormalOrZero(v);
  const float reach = glm::length(s);
  const Vector3 at = Position();
  // Probes the path every half unit, beginning at the actor: at 60 units a second and a step of
  // 0.02, reach is 1.2 and the probes lie at 0, 0.5 and 1. Without autoJump the first border cell
  // ends the forward move for this step.
  for (float e = 0; e <= reach; e += 0.5f) {
    if (!IsBorder(at + dir * e)) continue;
    if (!autoJump) {
      SetHorizontal(Vector3(0));
      return;
    }
    break;
  }

  if (curState_ != QingGongState::Down && HorizonRuns()) {
    float time = static_cast<float>(Time::FixedTime() - timer_);
    const float end = horizonCurve_.EndTime();
    if (time >= end) {
      time = end;
      hasHorizon_ = false;
    }
    SetHorizontal(t->Forward() * horizonCurve_.Evaluate(time));
  }

  // autoJump carries the actor over border cells but not out of the valid area: when this step
  // would leave it, forward motion ends and borders stop the actor again.
  if (autoJump && IsValidArea(at) && !IsValidArea(at + s)) {
    StopForwardMove();
    autoJump = false;
  }
}

void ActorQingGong::OnFixedStep() {
  const float step = Time::FixedDeltaTime();
  KestoEngine::Rigidbody* body = Rigidbody();
  landed_ = false;

  if (!VerticalRuns() && !HorizonRuns() && std::abs(body->Velocity().y) < kStuckSpeed) {
    stuckTimer_ += step;
    if (stuckTimer_ >= kStuckTime) return Land();
  }

  if (curState_ == QingGongState::Down) {
    const float vy = body->Velocity().y;
    // A free fall gets more negative with each step, so a rise in speed, say from -12 to -8, means
    // something has broken the fall.
    if (vy > lastFallingSpeed_) return Land();
    lastFallingSpeed_ = vy;
    const Vector3 probe = Position() - Vector3(0, 2, 0);
    // Only time spent with nothing below counts toward the time-out, so a long fall above ground
    // goes on. Past kFallTimeOut the actor is put back where it last took off.
    if (!Physics::Raycast(Ray(probe, {0, -1, 0}), nullptr, 1000,
                          ~GameLayers::MaskOf(kIgnoreRaycastLayer)))
      downTimer_ += step;
    if (downTimer_ > kFallTimeOut) {
      GetTransform()->SetPosition(hasValidPos_ ? lastValidPos_ : leftGround_);
      body->SetVelocity(Vector3(0));
      return Land();
    }
  }

  GroundTest();
  // The notice may have ended the leap, or switched this component off and taken its body.
  if (landed_ || !IsActiveAndEnabled() || !m_Rigidbody_) return;
  body = m_Rigidbody_;
  if (m_IsGrounded_ && !VerticalRuns() && !HorizonRuns()) return;

  // Gravity.
  if (!VerticalRuns())
    body->AddForce(Physics::gravity * m_GravityMultiplier * (isForceLand_ ? 4.0f : 1.0f));

  // Turn toward the steering input.
  Transform* t = GetTransform();
  if (!isForceLand_ && glm::dot(inputDir_, inputDir_) > 0.01f) {
    // In the actor's own space, atan2(x, z) is the signed angle from straight ahead: input to the
    // right gives about 1.57, input ahead gives 0. The turn therefore shrinks as the actor comes
    // round.
    const Vector3 d = t->InverseTransformDirection(inputDir_);
    t->Rotate(Vector3(0, 1, 0), step * turnSpeed * std::atan2(d.x, d.z), Space::Self);
  }

  if (!isForceLand_) ForwardSpeed(step);

  // Vertical speed from its curve.
  if (VerticalRuns()) {
    float time = static_cast<float>(Time::FixedTime() - timer_);
    const float end = verticalCurve_.EndTime();
    // The last key's speed is applied once more, and gravity takes over from the next step.
    if (time >= end) {
      time = end;
      hasVertical_ = false;
    }
    const Vector3 v = body->Velocity();
    body->SetVelocity({v.x, verticalCurve_.Evaluate(time), v.z});
  }

  // State by the sign of the vertical speed.
  const float vy = body->Velocity().y;
  // A speed of exactly 0 keeps the present state, so no change is sent for it.
  const QingGongState next = vy > 0 ? QingGongState::Up : vy < 0 ? QingGongState::Down : curState_;
  if (next != curState_) {
    curState_ = next;
    Send(next);
    // curState_ is read again because the callback may have changed it.
    if (curState_ == QingGongState::Down) downTimer_ = 0;
  }
}

}  // namespace Corvath
