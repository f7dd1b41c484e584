/*
 * Keeps a rider on its mount, and an object on its host, by rewriting transforms in the late
 * update. AddMount and AddFightMount both go through Seat, which dismounts first and then stores
 * the mount, its animator, the mount point and the seat; OnLateUpdate reads those handles every
 * frame. JumpUp requests a single frame of movement towards targetPos, and seating is skipped for
 * that frame. AttachObject works independently, turning a stored local offset into a world pose
 * from the attached transform.
 */
#include "world/looks/ActorAttachment.h"

#include <algorithm>

#include "core/TransformExtensions.h"
#include "kesto/base/Exceptions.h"
#include "kesto/base/Time.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

using namespace KestoEngine;

namespace Corvath {

KESTO_DEFINE_TYPE(ActorAttachment)
KESTO_DEFINE_TYPE(AttachObject)

namespace {

// Hashed once for the process.
int32_t AnimationIDStatus() {
  static const int32_t id = Animator::StringToHash("status");
  return id;
}
int32_t AnimationIDSpeed() {
  static const int32_t id = Animator::StringToHash("speed");
  return id;
}
int32_t AnimationIDMount() {
  static const int32_t id = Animator::StringToHash("mount");
  return id;
}

}  // namespace

void ActorAttachment::Describe(Fields<ActorAttachment>& f) {
  f.Add("prof", &ActorAttachment::prof, "profession of the model")
      .Add("attachPoints", &ActorAttachment::attachPoints, "numbered attach points; 8 the seat")
      .Add("testWeapon", &ActorAttachment::testWeapon, "kept for content; nothing reads it")
      .Add("testWeapon2", &ActorAttachment::testWeapon2, "kept for content; nothing reads it")
      .Add("testMount", &ActorAttachment::testMount, "kept for content; nothing reads it")
      .Add("testWing", &ActorAttachment::testWing, "kept for content; nothing reads it");
}

void ActorAttachment::OnCreate() { animator = GetSceneObject()->GetComponent<Animator>(); }

void ActorAttachment::OnFirstFrame() {
  if (attachPoints.size() > kMountSeat)
    if (Transform* seat = attachPoints[kMountSeat].TryGet())
      offSet = GetTransform()->Position() - seat->Position();
}

Transform* ActorAttachment::GetAttachPoint(int32_t index) const {
  if (index >= 0 && static_cast<size_t>(index) < attachPoints.size()) {
    const auto& p = attachPoints[static_cast<size_t>(index)];
    // A destroyed entry is a script's error, not a quiet fallback.
    return p.WasSet() ? p.get() : nullptr;
  }
  return GetTransform();
}

void ActorAttachment::LookUpSeat(int seat) {
  if (attachPoints.size() > static_cast<size_t>(seat))
    mountAttach = attachPoints[static_cast<size_t>(seat)];
  // A missing, unset or destroyed seat falls back to the model root, so the root itself is what
  // gets aligned with the mount point.
  if (!mountAttach) mountAttach = GetTransform();
}

void ActorAttachment::Seat(SceneObject* m, int seat) {
  if (!m) throw ArgumentNullException("ActorAttachment: the mount is nil");
  m->CheckAlive();
  // Runs after the null test, so a nil mount throws with the old one still in place, and before
  // the new handles are stored, because it clears mount and zeroes the local pose that lastPos is
  // read from below.
  RemoveMount();
  mount = m;
  mountAnimator = m->GetComponent<Animator>();
  Transform* point = TransformExtensions::FindByName(m->GetTransform(), "mount_point");
  mountPoint = point ? point : m->GetTransform();
  LookUpSeat(seat);
  lastPos = GetTransform()->LocalPosition();
}

void ActorAttachment::AddMount(SceneObject* m) {
  Seat(m, kMountSeat);
  targetPos = offSet + mountPoint->LocalPosition();
  isFightMount = false;
  if (Animator* a = animator.TryGet()) a->SetBool(AnimationIDMount(), true);
}

void ActorAttachment::AddFightMount(SceneObject* m) {
  Seat(m, kFightMountSeat);
  targetPos =
      GetTransform()->LocalPosition() - mountAttach->LocalPosition() + mountPoint->LocalPosition();
  isFightMount = true;
  if (Animator* a = animator.TryGet()) a->SetBool(AnimationIDMount(), true);
}

void ActorAttachment::RemoveMount() {
  // WasSet rather than a liveness test: a mount destroyed while ridden still has to release the
  // rider, so the pose and animator are put back for it too.
  if (!mount.WasSet()) return;
  mount.reset();
  Transform* t = GetTransform();
  lastPos = t->LocalPosition();
  targetPos = Vector3(0);
  t->SetLocalPosition(Vector3(0));
  t->SetLocalRotation(Rotation::Identity());
  Animator* a = animator.TryGet();
  if (!a || !a->IsActiveAndEnabled() || a->LayerCount() <= 1) return;
  a->SetBool(AnimationIDMount(), false);
  if (enable) a->SetTrigger("MountDown");
  // Riding layers the controller may not have.
  for (int layer : {2, 3})
    if (layer < a->LayerCount()) a->SetLayerWeight(layer, 0);
}

// The request lasts one late update, which sets jumpState back to 0, so a longer jump needs a call
// each frame. Passing 0 without a complete, live seating puts the model back at its parent's
// origin.
void ActorAttachment::JumpUp(int32_t i) {
  jumpState = i;
  if (i == 0 && (!mountPoint || !mountAttach || !mount)) {
    GetTransform()->SetLocalPosition(Vector3(0));
    GetTransform()->SetLocalRotation(Rotation::Identity());
  }
}

void ActorAttachment::OnLateUpdate() {
  Transform* t = GetTransform();
  const float dt = Time::DeltaTime();
  if (jumpState == 3) {
    t->SetLocalPosition(targetPos);
  } else if (jumpState == 2) {
    // Covers a share of the remaining distance: at dt 0.02 that is 10% here and 2% in state 1. The
    // clamp stops a long frame overshooting, since dt 0.5 would otherwise give a factor of 2.5.
    t->SetLocalPosition(glm::mix(t->LocalPosition(), targetPos, std::clamp(5 * dt, 0.0f, 1.0f)));
  } else if (jumpState == 1) {
    Vector3 p = glm::mix(t->LocalPosition(), targetPos, std::clamp(dt, 0.0f, 1.0f));
    // Height is held at the value saved by the last mount or dismount, so this state moves the
    // model only sideways.
    p.y = lastPos.y;
    t->SetLocalPosition(p);
  }
  Transform* point = mountPoint.TryGet();
  Transform* attach = mountAttach.TryGet();
  if (!point || !attach || !mount || jumpState > 0) {
    jumpState = 0;
    return;
  }
  if (isFightMount) {
    t->SetPosition(point->Position());
    return;
  }
  // Shifts the root by the gap between seat and mount point. With the root at height 0, the seat
  // at 1 and the point at 1.5, the root goes to 0.5 and the seat lands on 1.5.
  t->SetPosition(t->Position() - attach->Position() + point->Position());
  Animator* rider = animator.TryGet();
  Animator* steed = mountAnimator.TryGet();
  if (rider && steed) {
    steed->SetInteger(AnimationIDStatus(), rider->GetInteger(AnimationIDStatus()));
    steed->SetFloat(AnimationIDSpeed(), rider->GetFloat(AnimationIDSpeed()));
  }
}

// ---- AttachObject -------------------------------------------------------------------------------

void AttachObject::PhysiqueConfig::Describe(Fields<PhysiqueConfig>& f) {
  f.Add("Prof", &PhysiqueConfig::Prof, "the profession the entry is for")
      .Add("Position", &PhysiqueConfig::Position, "local position for that profession")
      .Add("Rotation", &PhysiqueConfig::Rotation, "local Euler degrees")
      .Add("Scale", &PhysiqueConfig::Scale, "local scale for that profession");
}

void AttachObject::Describe(Fields<AttachObject>& f) {
  f.Add("physiqueConfig", &AttachObject::physiqueConfig,
        "placement of the attachment per profession")
      .Add("attached", &AttachObject::attached, "the transform placed");
}

void AttachObject::OnCreate() {
  localPosition = GetTransform()->LocalPosition();
  localRotation = GetTransform()->LocalRotation();
}

void AttachObject::SetTransform(int32_t prof) {
  auto it = std::find_if(physiqueConfig.begin(), physiqueConfig.end(),
                         [prof](const PhysiqueConfig& c) { return c.Prof == prof; });
  // The first entry for the profession wins when there are duplicates; with none, the present
  // placement is kept.
  if (it == physiqueConfig.end()) return;
  Transform* t = GetTransform();
  t->SetLocalPosition(it->Position);
  t->SetLocalRotation(Rotation::Euler(it->Rotation));
  t->SetLocalScale(it->Scale);
  // OnLateUpdate rebuilds the pose from these two fields, so without storing them an attached
  // object would return to its old offset on the next frame. Scale is written once, above, and not
  // touched again.
  localPosition = it->Position;
  localRotation = t->LocalRotation();
}

void AttachObject::OnLateUpdate() {
  Transform* a = attached.TryGet();
  if (!a) return;
  const Rotation r = a->WorldRotation();
  // The offset is scaled along the host's own axes before it is rotated: a local (0, 1, 0) under a
  // scale of 2 becomes two units along the host's up direction.
  GetTransform()->SetPosition(a->Position() + r * (a->LossyScale() * localPosition));
  GetTransform()->SetRotation(r * localRotation);
}

}  // namespace Corvath
