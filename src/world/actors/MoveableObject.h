// Moves an actor over the terrain: places it on the ground under it (walkable surfaces, and
// buildings or water when asked), walks and turns it toward points at a speed, flies it at a
// kept height, and hands it to the leap component when a leap starts or the ground falls away.
// Moves and turns end through their callbacks with a MoveResult.
#pragma once

#include <limits>

#include "kesto/base/Callback.h"
#include "kesto/base/maths/Rotation.h"
#include "kesto/base/maths/Vector.h"
#include "kesto/scene/Component.h"
#include "world/actors/ActorQingGong.h"

namespace KestoEngine {
class Transform;
}

namespace Corvath {

class GridFindWay;

// What a move or turn callback hears.
enum MoveResult : int32_t {
  Stopped = 0,  // stopped by a call, or the actor left the ground
  Arrived = 1,
  TooSteep = 2,  // the ground ahead rises past the step limit (leaps enabled only)
};

class MoveableObject final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(MoveableObject, KestoEngine::ScriptComponent)

 public:
  using ResultCallback = KestoEngine::ActionOf<int32_t>;
  using WaterCallback = KestoEngine::ActionOf<bool>;
  static constexpr float kNoGround = -std::numeric_limits<float>::infinity();
  // Walking with leaps enabled follows a rise or drop of at most this much in one step.
  static float heightDifference;

  MoveableObject() = default;
  static void Describe(KestoEngine::Fields<MoveableObject>& fields);

  bool isWalkFree = false;
  bool enableQingGong = false;
  bool checkBuilding = false;

  void Reset();
  void SetRotateCallback(ResultCallback callback) { rotateCallback_ = std::move(callback); }
  void SetMoveCallback(ResultCallback callback) { moveCallback_ = std::move(callback); }
  void SetOffset(KestoEngine::Vector3 offset);
  float GetOffsetY() const { return offset_.y; }
  KestoEngine::Vector3 GetOffset() const { return offset_; }
  void SetFlyOffset(KestoEngine::Vector3 offset);
  void SetPosition(KestoEngine::Vector3 position);
  void SetRotation(const KestoEngine::Rotation& rotation);
  void SetRotationOffset(KestoEngine::Vector3 eulerDegrees);
  void SetRotationX(float x);
  void RotateTo(KestoEngine::Vector3 target, float speed);
  void StopRotate();
  void MoveTo(KestoEngine::Vector3 target, float speed);
  void StopMove();
  bool GetIsRotating() const noexcept { return rotating_; }

  // Ground height of one layer (or mask) under a point (the zero point: the actor's own place),
  // kNoGround when nothing is there.
  float Height(int32_t layer, KestoEngine::Vector3 position = KestoEngine::Vector3(0));
  float HeightByMask(int32_t layerMask, KestoEngine::Vector3 position);
  // `found`, when given, tells whether any walkable or building ground lies below.
  float GetNearestHeight(KestoEngine::Vector3 position, bool* found = nullptr);
  // The point on the ground under `position`; `found` tells whether there was ground.
  KestoEngine::Vector3 FixToGround(KestoEngine::Vector3 position, bool* found = nullptr);

  void SetEnterWaterCallBack(WaterCallback callback);
  void SetStateChangeCallBack(ActorQingGong::StateCallback callback) {
    stateCallBack_ = std::move(callback);
  }
  void Jump(ActorQingGongObject* obj);
  void SimpleJump(ActorQingGongObject* obj, KestoEngine::Vector3 target, bool autoJump = false);
  void JumpFormAir(float height, KestoEngine::Vector3 target, ActorQingGongObject* obj,
                   float progress = 0);
  void ForceLanding();
  void StopQinggong();
  void AdjustMoveMent(float fx, float fy);
  void SetQingGongTarget(KestoEngine::Vector3 target);
  void SetGravityMultiplier(float multiplier);
  void SetDrag(float drag);
  void SetIsKeepGroundH(bool keep) { isKeepGroundH_ = keep; }
  bool IsTunnelArea(KestoEngine::Vector3 position);
  static void SetGridFindWay(GridFindWay* grid);
  static void SetLogicMap(int32_t originX, int32_t originY, int32_t width, int32_t height);

  bool IsOnGround() const noexcept { return isOnGround_; }
  float JumpHorizonSpeed() const noexcept { return jumpHorizonSpeed_; }
  void SetJumpHorizonSpeed(float speed);
  bool IsFly() const noexcept { return isFly_; }
  void SetIsFly(bool fly);
  bool CheckWater() const noexcept { return checkWater_; }
  void SetCheckWater(bool check);
  float WaterHeight() const noexcept { return waterHeight_; }
  void SetWaterHeight(float height);
  bool IsInWater() const noexcept { return isInWater_; }
  float MinFlyHeight() const noexcept { return min_fly_height_; }
  float MaxFlyHeight() const noexcept { return max_fly_height_; }
  float FlyHeight() const noexcept { return flyHeight_; }
  // The leap component, added (disabled) on first use.
  ActorQingGong* QingGong();

  void OnUpdate() override;
  void OnFixedStep() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  void SetIsOnGround(bool onGround);
  void QingGongStateChanged(QingGongState state);
  // The actor at the placed position of `p`: ground, offset and fly offset. A re-placing of the
  // actor's own position with nothing below keeps its height.
  void Place(KestoEngine::Vector3 p, bool current);
  KestoEngine::Vector3 DoPosition(KestoEngine::Vector3 current);
  KestoEngine::Rotation DoRotation(const KestoEngine::Rotation& current);
  KestoEngine::Vector3 Here();

  bool rotating_ = false;
  KestoEngine::Rotation rotateTarget_;
  float rotateSpeed_ = 0;
  ResultCallback rotateCallback_;
  bool moving_ = false;
  KestoEngine::Vector3 moveTarget_{0};
  float moveSpeed_ = 0;
  ResultCallback moveCallback_;
  KestoEngine::Vector3 offset_{0};
  bool checkWater_ = false;
  float waterHeight_ = 0;
  bool isInWater_ = false;
  WaterCallback enterWaterCallBack_;
  bool isFly_ = false;
  KestoEngine::Vector3 fly_offset_{0};
  float flyHeight_ = 0;
  float min_fly_height_ = 2;
  float max_fly_height_ = 120;
  float jumpHorizonSpeed_ = 5;
  bool isSimpleJump_ = false;
  bool isOnGround_ = true;
  KestoEngine::Ref<ActorQingGong> qingGong_;
  ActorQingGong::StateCallback stateCallBack_;
  bool isKeepGroundH_ = false;
};

// Keeps its transform facing the parent's yaw plus `offY` degrees, about the vertical only.
class LockRotation final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(LockRotation, KestoEngine::ScriptComponent)

 public:
  LockRotation() = default;
  static void Describe(KestoEngine::Fields<LockRotation>& fields);
  KestoEngine::Ref<KestoEngine::Transform> parentTransform;
  float offY = 0;
  void SetParentTransform(KestoEngine::Transform* parent);
  void SetOffY(float offY);
  void OnLateUpdate() override;
};

}  // namespace Corvath
