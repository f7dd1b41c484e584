// Mounts and attached objects. ActorAttachment, on an actor's model root, holds its numbered
// attach points, seats the model on a mount each frame (a normal mount by seat point 8, with the
// mount's animator following the rider's movement parameters; a fight mount by point 5, placed
// at the mount point directly). AttachObject keeps an object at a fixed local offset from the
// transform it is attached to, with offsets per profession.
#pragma once

#include <vector>

#include "core/AssetID.h"
#include "kesto/animation/Animator.h"
#include "kesto/base/maths/Rotation.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/scene/Component.h"

namespace Corvath {

class ActorAttachment final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ActorAttachment, KestoEngine::ScriptComponent)

 public:
  static constexpr int kPriority = 300;  // late: after movement, before the camera
  static constexpr int kMountSeat = 8;
  static constexpr int kFightMountSeat = 5;

  ActorAttachment() = default;
  static void Describe(KestoEngine::Fields<ActorAttachment>& fields);

  int32_t prof = 0;
  std::vector<KestoEngine::Handle<KestoEngine::Transform>> attachPoints;
  AssetID testWeapon, testWeapon2, testMount, testWing;  // editor test assets
  KestoEngine::Handle<KestoEngine::Animator> animator;
  KestoEngine::Handle<KestoEngine::SceneObject> mount;
  KestoEngine::Handle<KestoEngine::Animator> mountAnimator;
  KestoEngine::Handle<KestoEngine::Transform> mountAttach, mountPoint;
  int32_t jumpState = 0;
  KestoEngine::Vector3 lastPos{0}, targetPos{0};
  bool enable = true;  // a dismount fires "MountDown"
  KestoEngine::Vector3 offSet{0, 2, 0};
  bool isFightMount = false;

  int32_t Prof() const noexcept { return prof; }
  // Entry index when there is one, else the model's own transform.
  KestoEngine::Transform* GetAttachPoint(int32_t index) const;
  KestoEngine::SceneObject* GetMount() const { return mount.TryGet(); }
  bool HasMount() const { return static_cast<bool>(mount); }
  void SetMountUpTriggerEnable(bool on) { enable = on; }
  void AddMount(KestoEngine::SceneObject* m);
  void AddFightMount(KestoEngine::SceneObject* m);
  void RemoveMount();
  void JumpUp(int32_t i);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnLateUpdate() override;

 private:
  void Seat(KestoEngine::SceneObject* m, int seat);
  void LookUpSeat(int seat);
};

class AttachObject final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(AttachObject, KestoEngine::ScriptComponent)

 public:
  static constexpr int kPriority = 310;  // late, after the mounts it may sit on

  struct PhysiqueConfig {
    static constexpr const char* kRecordName = "PhysiqueConfig";
    static void Describe(KestoEngine::Fields<PhysiqueConfig>& fields);
    int32_t Prof = 0;
    KestoEngine::Vector3 Position{0}, Rotation{0}, Scale{1};  // local; Rotation in degrees
  };

  AttachObject() = default;
  static void Describe(KestoEngine::Fields<AttachObject>& fields);

  std::vector<PhysiqueConfig> physiqueConfig;
  KestoEngine::Handle<KestoEngine::Transform> attached;
  KestoEngine::Vector3 localPosition{0};
  KestoEngine::Rotation localRotation;

  void SetAttached(KestoEngine::Transform* t) { attached = t; }
  void CleanAttached() { attached.reset(); }
  void SetTransform(int32_t prof);

  void OnCreate() override;
  void OnLateUpdate() override;
};

}  // namespace Corvath
