/*
 * Steps an actor toward stored targets each frame and settles it on ground found by downward rays.
 * MoveTo and RotateTo just store a target and raise a flag; OnUpdate then runs DoPosition and
 * DoRotation and writes their result. Direct placements go through Place and FixToGround, which
 * add the stored offsets. isOnGround_ decides who has control: while true, walks and turns run;
 * while false, the leap component has it until QingGongStateChanged reports a landing. Ground
 * queries share one static hit buffer, so each must finish reading it before the next ray is cast.
 */
#include "world/actors/MoveableObject.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Time.h"
#include "kesto/physics/Physics.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "world/GameLayers.h"
#include "world/grid/GridFindWay.h"

using namespace KestoEngine;

namespace Corvath {

KESTO_DEFINE_TYPE(MoveableObject)
KESTO_DEFINE_TYPE(LockRotation)

float MoveableObject::heightDifference = 1;

namespace {
// One buffer for every ground query of every actor.
std::array<PhysicsHit, 8> hits;

Vector3 Horizontal(Vector3 v) { return {v.x, 0, v.z}; }
// Returns exactly zero for a very short vector, which avoids dividing by almost nothing and lets
// DoPosition compare the result with Vector3(0).
Vector3 NormalOrZero(Vector3 v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : Vector3(0);
}
int32_t Mask(int32_t layer) { return GameLayers::MaskOf(layer); }

// Runs first in each leap method, so a dead asset throws even when leaps are off, and before any
// state has changed.
ActorQingGongObject& Required(ActorQingGongObject* obj) {
  if (!Alive(obj)) throw ArgumentNullException("qinggongObject");
  return *obj;
}
}  // namespace

void MoveableObject::Describe(Fields<MoveableObject>& fields) {
  fields.Add("isWalkFree", &MoveableObject::isWalkFree, "walks without the path grid");
  fields.Add("enableQingGong", &MoveableObject::enableQingGong,
             "may leap with the qinggong movement");
  fields.Add("checkBuilding", &MoveableObject::checkBuilding, "buildings count as ground");
  fields.Add("checkWater", &MoveableObject::checkWater_,
             "tells when the actor goes in and out of water");
  fields.Add("waterHeight", &MoveableObject::waterHeight_,
             "water depth at which the actor counts as in water");
  fields.Add("min_fly_height", &MoveableObject::min_fly_height_,
             "least height above the ground while flying");
  fields.Add("max_fly_height", &MoveableObject::max_fly_height_,
             "kept for scripts to read; has no effect");
  fields.Add("jumpHorizonSpeed", &MoveableObject::jumpHorizonSpeed_,
             "forward speed of a jump, units a second");
}

Vector3 MoveableObject::Here() { return GetTransform()->Position(); }

// ---- ground -------------------------------------------------------------------------------------

float MoveableObject::HeightByMask(int32_t layerMask, Vector3 p) {
  // The test is on squared length, so a point within 1e-5 of the world origin means the actor's
  // own place. SetIsFly and OnLateUpdate rely on this.
  if (glm::dot(p, p) < 1e-10f) p = Here();
  // The ray starts 10000 above the point, so surfaces over the actor's head count too: with a
  // floor at 0 and a bridge at 8, both in the mask, the answer is 8.
  const int n = Physics::RaycastNonAlloc(Ray(p + Vector3(0, 10000, 0), {0, -1, 0}), hits,
                                         Physics::kInfinity, layerMask);
  float top = kNoGround;
  // Takes the highest hit whatever the order of the buffer. With no hits, top stays at negative
  // infinity, which is kNoGround.
  for (int i = 0; i < n; ++i) top = std::max(top, hits[static_cast<size_t>(i)].point.y);
  return top;
}

float MoveableObject::Height(int32_t layer, Vector3 position) {
  return HeightByMask(Mask(layer), position);
}

// A missing walkable surface falls back to the actor's own height and a missing building to the
// walkable height, so kNoGround never comes out; callers must read `found` to learn that nothing
// was hit.
float MoveableObject::GetNearestHeight(Vector3 p, bool* found) {
  const float y = Here().y;
  float walk = HeightByMask(Mask(GameLayers::Walkable()), p);
  const bool walkHit = walk != kNoGround;
  if (!walkHit) walk = y;
  float building =
      HeightByMask(Mask(GameLayers::BigBuilding()) | Mask(GameLayers::SmallBuilding()), p);
  const bool buildingHit = building != kNoGround;
  if (!buildingHit) building = walk;
  if (found) *found = walkHit || buildingHit;
  // In a tunnel the surface closer to the actor wins, or it would be lifted onto the roof. With
  // the actor at 1, floor at 0 and roof at 6, the distances are 1 and 5, so 0 is returned; outside
  // a tunnel the result is 6.
  if (enableQingGong && ActorQingGong::IsTunnelArea(p))
    return std::abs(building - y) <= std::abs(walk - y) ? building : walk;
  return std::max(building, walk);
}

Vector3 MoveableObject::FixToGround(Vector3 p, bool* found) {
  float ground;
  // Nothing below with leaps on: the nearest height is the actor's own, already offset.
  bool nearestFound = true;
  if (enableQingGong) {
    ground = GetNearestHeight(p, &nearestFound);
  } else {
    int32_t mask = Mask(GameLayers::Walkable());
    if (checkBuilding) mask |= Mask(GameLayers::SmallBuilding()) | Mask(GameLayers::BigBuilding());
    ground = HeightByMask(mask, p);
  }
  if (checkWater_) {
    const float water = HeightByMask(Mask(GameLayers::Water()), p);
    // Depth is measured from the ground: water at 3 over ground at 1 is 2 deep, which exceeds a
    // waterHeight_ of 1.5. Missing water gives negative infinity, and missing both gives NaN, so
    // either way the comparison is false. Water with no ground below counts as infinitely deep.
    const bool inWater = (water - ground) > waterHeight_;
    if (enterWaterCallBack_ && inWater != isInWater_) {
      // Stored before the call so that a callback asking IsInWater gets the new state. The write
      // after this block also covers the case of no callback.
      isInWater_ = inWater;
      enterWaterCallBack_(inWater);
    }
    isInWater_ = inWater;
    if (inWater) ground = water;
  }
  const bool hit = ground > kNoGround;
  if (!hit) ground = isKeepGroundH_ && !enableQingGong ? Here().y : p.y;
  // With leaps on, `hit` is true even when nothing lies below, so nearestFound carries the real
  // answer. Water the actor is in counts as ground.
  if (found) *found = hit && (nearestFound || (checkWater_ && isInWater_));
  return {p.x, ground, p.z};
}

void MoveableObject::Place(Vector3 p, bool current) {
  bool found = false;
  const Vector3 ground = FixToGround(p, &found);
  Transform* t = GetTransform();
  // The current height already holds the offsets, so adding them again would lift the actor on
  // each call: with an offset of 0.5, a height of 3 would become 3.5, then 4.
  if (current && !found) {
    // Nothing below: the actor keeps its (already offset) height.
    t->SetPosition({ground.x, Here().y, ground.z});
    return;
  }
  t->SetPosition(ground + offset_ + fly_offset_);
}

// ---- placing ------------------------------------------------------------------------------------

void MoveableObject::SetPosition(Vector3 position) {
  // Off the ground the request is dropped, not kept for the landing.
  if (isOnGround_) Place(position, false);
}

void MoveableObject::SetOffset(Vector3 offset) {
  offset_ = offset;
  // Off the ground the offset is just stored, and the next placement picks it up.
  if (isOnGround_) Place(Here(), true);
}

void MoveableObject::SetFlyOffset(Vector3 offset) {
  fly_offset_ = offset;
  Place(Here(), true);
}

void MoveableObject::SetCheckWater(bool check) {
  if (check == checkWater_) return;
  checkWater_ = check;
  Place(Here(), true);
}

void MoveableObject::SetWaterHeight(float height) {
  if (height == waterHeight_) return;
  waterHeight_ = height;
  if (checkWater_) Place(Here(), true);
}

void MoveableObject::SetEnterWaterCallBack(WaterCallback callback) {
  enterWaterCallBack_ = std::move(callback);
  // A new listener hears the present state at once, so it need not wait for the next crossing to
  // be in step.
  if (enterWaterCallBack_) enterWaterCallBack_(isInWater_);
}

void MoveableObject::SetRotation(const Rotation& rotation) {
  GetTransform()->SetRotation(rotation);
}

void MoveableObject::SetRotationOffset(Vector3 eulerDegrees) {
  Transform* t = GetTransform();
  t->SetEulerAngles(t->EulerAngles() + eulerDegrees);
}

void MoveableObject::SetRotationX(float x) {
  Transform* t = GetTransform();
  // Keeps the yaw, replaces the pitch and sets the roll to zero.
  t->SetRotation(Rotation::Euler(x, t->EulerAngles().y, 0));
}

// ---- moves and turns ----------------------------------------------------------------------------

void MoveableObject::MoveTo(Vector3 target, float speed) {
  // A call off the ground is ignored without a callback. A call during a move replaces the target,
  // and the earlier move reports nothing.
  if (!isOnGround_) return;
  moveTarget_ = target;
  moveSpeed_ = speed;
  moving_ = true;
}

void MoveableObject::RotateTo(Vector3 target, float speed) {
  if (!isOnGround_) return;
  // Height is dropped so that the actor turns about the vertical only. A target straight above or
  // below gives no direction, so the call is ignored and a turn in progress goes on.
  const Vector3 along = Horizontal(target - Here());
  if (glm::dot(along, along) < 1e-10f) return;
  rotateTarget_ = Rotation::LookRotation(along);
  rotateSpeed_ = speed;
  rotating_ = true;
}

void MoveableObject::StopMove() {
  // Cleared before the callback, so a callback that calls MoveTo starts a move that lasts. The
  // callback fires even if nothing was moving.
  moving_ = false;
  if (moveCallback_) moveCallback_(Stopped);
}

void MoveableObject::StopRotate() {
  rotating_ = false;
  if (rotateCallback_) rotateCallback_(Stopped);
}

void MoveableObject::SetIsOnGround(bool onGround) {
  if (onGround == isOnGround_) return;
  // Set before the callbacks run, so a MoveTo or RotateTo made from one of them is refused once
  // the actor has left the ground.
  isOnGround_ = onGround;
  if (onGround) return;
  moving_ = false;
  if (moveCallback_) moveCallback_(Stopped);
  rotating_ = false;
  if (rotateCallback_) rotateCallback_(Stopped);
}

Vector3 MoveableObject::DoPosition(Vector3 current) {
  const float d = Time::UnscaledDeltaTime();
  const Vector3 toTarget = Horizontal(moveTarget_ - current);
  const Vector3 dir = NormalOrZero(toTarget);
  const float rest = glm::dot(toTarget, toTarget);
  // At speed 5 and a frame of 0.02 s the step is 0.1. A target 0.08 away compares 0.0064 with 0.01
  // and is reached this frame; one 0.3 away compares 0.09 and takes a normal step.
  const Vector3 step = dir * d * moveSpeed_;
  Vector3 next;
  // The arrival callback comes before the position is written. Closer than a direction can be
  // told (1e-5) is there: a zero step would otherwise never arrive.
  if (rest <= glm::dot(step, step) || dir == Vector3(0)) {
    next = moveTarget_;
    moving_ = false;
    if (moveCallback_) moveCallback_(Arrived);
  } else {
    next = current + step;
  }

  if (enableQingGong) {
    bool found = false;
    const float ground = GetNearestHeight(next, &found);
    // Nothing below: keep the height, already offset.
    if (!found) return {next.x, current.y, next.z};
    // With the default limit of 1, an actor at 5 over ground at 3.5 drops 1.5, so the walk ends as
    // Stopped and the leap component takes over. The height is kept for it to fall from.
    if (current.y - ground > heightDifference) {
      SetIsOnGround(false);
      QingGong()->SetEnabled(true);
      return {next.x, current.y, next.z};
    }
    // A rise past the limit ends the move where the actor stands. The position returned already
    // holds the offsets, so it must not reach the last line.
    if (ground - current.y > heightDifference) {
      moving_ = false;
      if (moveCallback_) moveCallback_(TooSteep);
      return current;
    }
    next.y = ground;
  } else if (isWalkFree) {
    // Steps are horizontal, but arrival copies the whole target, including its height. This puts
    // the actor's own height back.
    if (glm::length(next - moveTarget_) <= 1e-5f) next.y = current.y;
    return next;
  } else {
    bool found = false;
    next = FixToGround(next, &found);
    // Nothing below: keep the height, already offset.
    if (!found) return {next.x, current.y, next.z};
  }
  // Here `next` is a bare ground point, so both offsets are added exactly once.
  return next + offset_ + fly_offset_;
}

Rotation MoveableObject::DoRotation(const Rotation& current) {
  const float d = Time::UnscaledDeltaTime();
  // Each frame covers a share of the angle still left, so the turn slows toward its end: speed 5
  // at 0.02 s covers a tenth. It would only creep closer, hence the snap below.
  const Rotation r = Rotation::Slerp(current, rotateTarget_, d * rotateSpeed_);
  // A quaternion and its negative are the same rotation, so the sign is dropped. The cap keeps
  // rounding from pushing acos out of its range.
  const float dot = std::min(1.0f, std::abs(glm::dot(r.q, rotateTarget_.q)));
  const float angle = 2 * std::acos(dot) * Mathf::Rad2Deg;
  // The dot test already accepts about 0.16 degrees, as 2 * acos(1 - 1e-6) is roughly 0.0028
  // radians.
  if (dot > 1 - 1e-6f || angle < 0.01f) {
    rotating_ = false;
    if (rotateCallback_) rotateCallback_(Arrived);
    return rotateTarget_;
  }
  return r;
}

void MoveableObject::OnUpdate() {
  if (!isOnGround_ || (!moving_ && !rotating_)) return;
  Transform* t = GetTransform();
  // Copied first because the steps below clear the flags on arrival, and the final position or
  // rotation must still be written.
  const bool move = moving_, turn = rotating_;
  Vector3 position = t->Position();
  Rotation rotation = t->WorldRotation();
  if (move) position = DoPosition(position);
  if (turn) rotation = DoRotation(rotation);
  // Callbacks run inside the two steps and may destroy the owner, after which the transform must
  // not be touched.
  if (!OwnerOrNull()) return;
  if (move && turn)
    t->SetPositionAndRotation(position, rotation);
  else if (move)
    t->SetPosition(position);
  else
    t->SetRotation(rotation);
}

void MoveableObject::OnFixedStep() {
  if (isOnGround_ || !isSimpleJump_) return;
  // Steers a simple jump toward its target. Right above or below it the direction is zero.
  const Vector3 dir = NormalOrZero(Horizontal(moveTarget_ - Here()));
  AdjustMoveMent(dir.x, dir.z);
}

void MoveableObject::OnLateUpdate() {
  if (!isFly_ || flyHeight_ <= 0) return;
  const float g = HeightByMask(Mask(GameLayers::Walkable()), Vector3(0));
  if (!std::isfinite(g)) return;
  // flyHeight_ is a world height that rising ground pushes up and falling ground leaves alone.
  // With a minimum of 2, ground going from 10 to 15 lifts 12 to 17; back over 10 it stays 17, and
  // the offset becomes 7.
  flyHeight_ = std::max(flyHeight_, g + min_fly_height_);
  SetFlyOffset({0, flyHeight_ - g, 0});
}

void MoveableObject::SetIsFly(bool fly) {
  if (fly) {
    // Only the height is set here; the next OnLateUpdate turns it into an offset and places the
    // actor.
    flyHeight_ = min_fly_height_ + HeightByMask(Mask(GameLayers::Walkable()), Vector3(0));
  } else {
    flyHeight_ = 0;
    SetFlyOffset(Vector3(0));
  }
  isFly_ = fly;
}

// ---- leaps --------------------------------------------------------------------------------------

ActorQingGong* MoveableObject::QingGong() {
  // A leap component destroyed elsewhere is replaced by a new one with the state callback bound
  // again. Gravity and drag set on the old one are not carried over.
  if (Alive(qingGong_.get())) return qingGong_.get();
  auto* leap = GetSceneObject()->AddComponent<ActorQingGong>();
  leap->SetEnabled(false);
  leap->SetStateChangeCallBack(
      ActorQingGong::StateCallback::Bind<&MoveableObject::QingGongStateChanged>(this));
  qingGong_ = Ref<ActorQingGong>(leap);
  return leap;
}

void MoveableObject::QingGongStateChanged(QingGongState state) {
  if (IsDestroyed()) return;
  // Every state but OnGround and Stop counts as airborne. Repeats are harmless, since
  // SetIsOnGround returns when nothing changes.
  if (state != QingGongState::OnGround && state != QingGongState::Stop) {
    SetIsOnGround(false);
  } else {
    isOnGround_ = true;
    QingGong()->SetEnabled(false);
  }
  // Called last, so the listener sees IsOnGround already updated.
  if (stateCallBack_) stateCallBack_(state);
}

void MoveableObject::Jump(ActorQingGongObject* obj) {
  ActorQingGongObject& leapAsset = Required(obj);
  if (!enableQingGong) return;
  // Turns off the steering in OnFixedStep and makes SetQingGongTarget do nothing for this leap.
  isSimpleJump_ = false;
  ActorQingGong* leap = QingGong();
  leap->SetEnabled(true);
  leap->autoJump = false;
  leap->forwardSpeed = jumpHorizonSpeed_;
  leap->AddJumpForce(leapAsset, 0);
}

void MoveableObject::SimpleJump(ActorQingGongObject* obj, Vector3 target, bool autoJump) {
  ActorQingGongObject& leapAsset = Required(obj);
  if (!enableQingGong) return;
  moveTarget_ = target;
  isSimpleJump_ = true;
  ActorQingGong* leap = QingGong();
  leap->SetEnabled(true);
  leap->autoJump = autoJump;
  leap->forwardSpeed = jumpHorizonSpeed_;
  leap->AddJumpForce(leapAsset, 0);
}

void MoveableObject::JumpFormAir(float height, Vector3 target, ActorQingGongObject* obj,
                                 float progress) {
  ActorQingGongObject& leapAsset = Required(obj);
  if (!enableQingGong) return;
  Transform* t = GetTransform();
  const Vector3 p = t->Position();
  t->SetPosition({p.x, height, p.z});
  // The target is raised or lowered to the start height, so LookAt turns the actor without tilting
  // it.
  const Vector3 look(target.x, height, target.z);
  t->LookAt(look);
  moveTarget_ = look;
  isSimpleJump_ = true;
  ActorQingGong* leap = QingGong();
  leap->SetEnabled(true);
  leap->forwardSpeed = jumpHorizonSpeed_;
  leap->AddJumpForce(leapAsset, progress);
  SetIsOnGround(false);
}

void MoveableObject::ForceLanding() {
  if (!enableQingGong) return;
  // Uses the stored reference and not QingGong(), which would add a component just to land it.
  if (Alive(qingGong_.get()) && qingGong_->IsEnabled()) qingGong_->ForceLanding();
}

void MoveableObject::StopQinggong() {
  if (Alive(qingGong_.get()) && qingGong_->IsEnabled()) qingGong_->StopQinggong();
}

void MoveableObject::AdjustMoveMent(float fx, float fy) {
  if (enableQingGong && !isOnGround_) QingGong()->AdjustMoveMent(fx, fy);
}

void MoveableObject::SetQingGongTarget(Vector3 target) {
  // moveTarget_ is shared with walking, so without a simple jump this would redirect a walk.
  if (isSimpleJump_) moveTarget_ = target;
}

void MoveableObject::SetGravityMultiplier(float multiplier) {
  QingGong()->m_GravityMultiplier = multiplier;
}

void MoveableObject::SetDrag(float drag) { QingGong()->SetDrag(drag); }

void MoveableObject::SetJumpHorizonSpeed(float speed) {
  jumpHorizonSpeed_ = speed;
  // The speed is stored in any case, and each jump copies it to the component again.
  if (enableQingGong) QingGong()->forwardSpeed = speed;
}

bool MoveableObject::IsTunnelArea(Vector3 position) {
  return enableQingGong && ActorQingGong::IsTunnelArea(position);
}

void MoveableObject::SetGridFindWay(GridFindWay* grid) {
  // Static, so one grid serves the leaps of all actors.
  ActorQingGong::gridFindWay = Ref<GridFindWay>(grid);
}

void MoveableObject::SetLogicMap(int32_t originX, int32_t originY, int32_t width, int32_t height) {
  ActorQingGong::SetLogicMap(originX, originY, width, height);
}

void MoveableObject::Reset() {
  moving_ = rotating_ = enableQingGong = checkBuilding = isSimpleJump_ = isFly_ = false;
  isOnGround_ = true;
  // If the water check was on, this places the actor again, still with the old offsets. The leap
  // and building flags are already off, so only walkable ground counts.
  SetCheckWater(false);
  // Needed because FixToGround leaves this flag alone once the water check is off.
  isInWater_ = false;
  offset_ = fly_offset_ = Vector3(0);
  rotateCallback_ = {};
  // Callbacks are dropped unheard: a move cut short by a reset never reports Stopped.
  moveCallback_ = {};
  enterWaterCallBack_ = {};
  stateCallBack_ = {};
  isKeepGroundH_ = false;
  if (Alive(qingGong_.get())) DestroyImmediate(qingGong_.get());
  qingGong_ = {};
}

void MoveableObject::OnDestroy() {
  // The callback is bound to this object, and the leap component may outlive it, so the link is
  // cut first.
  if (Alive(qingGong_.get())) qingGong_->SetStateChangeCallBack({});
  qingGong_ = {};
  rotateCallback_ = {};
  moveCallback_ = {};
  enterWaterCallBack_ = {};
  stateCallBack_ = {};
}

// ---- yaw lock -----------------------------------------------------------------------------------

void LockRotation::Describe(Fields<LockRotation>& fields) {
  fields.Add("parentTransform", &LockRotation::parentTransform,
             "the transform whose yaw is followed");
  fields.Add("offY", &LockRotation::offY, "degrees added to that yaw");
}

void LockRotation::SetParentTransform(Transform* parent) {
  parentTransform = Ref<Transform>(parent);
}
void LockRotation::SetOffY(float y) { offY = y; }

void LockRotation::OnLateUpdate() {
  if (!Alive(parentTransform.get())) return;
  // The sum may pass 360: a parent yaw of 350 with offY 20 gives 370, the same heading as 10.
  const float yaw = parentTransform->EulerAngles().y + offY;
  GetTransform()->SetRotation(Rotation::Euler(0, yaw, 0));
}

}  // namespace Corvath
