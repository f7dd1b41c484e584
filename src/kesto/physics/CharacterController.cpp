/*
 * Moves a capsule by sweeping its Bullet shape through the world and sliding the unused motion
 * along each surface it meets. Move works on a copy of the Bullet transform, then applies the
 * total displacement to the scene transform and syncs the collider back. The flags and velocity
 * kept afterwards describe the latest Move alone.
 */
#include "kesto/physics/CharacterController.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "kesto/base/Time.h"
#include "kesto/physics/Physics.h"
#include "kesto/physics/PhysicsWorld.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(CharacterController)

namespace {

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 Gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The nearest solid thing a sweep meets, leaving out the mover and triggers.
struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
  Sweep(const btVector3& a, const btVector3& b, const btCollisionObject* self)
      : ClosestConvexResultCallback(a, b), self_(self) {}
  // Replaces Bullet's own group and mask test, so layers do not limit what stops the capsule.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self_) return false;
    const Collider* c = PhysicsWorld::ColliderOf(o);
    return c && !c->isTrigger;
  }
  const btCollisionObject* self_;
};

}  // namespace

void CharacterController::Describe(Fields<CharacterController>& fields) {
  fields.Add("slopeLimit", &CharacterController::slopeLimit,
             "degrees: steeper ground counts as a wall");
  fields.Add("skinWidth", &CharacterController::skinWidth,
             "gap kept between the capsule and what it touches, in units");
}

int32_t CharacterController::Move(Vector3 motion) {
  CheckAlive();
  Transform* t = GetTransform();
  flags_ = 0;
  if (!Object()) {  // not taking part: moves freely
    t->SetPosition(t->Position() + motion);
    velocity_ = Time::DeltaTime() > 0 ? motion / Time::DeltaTime() : Vector3(0);
    return flags_;
  }
  // Brings colliders to their transforms first, so the sweeps meet them where they are now.
  PhysicsWorld::SyncTransforms();
  auto* shape = static_cast<btConvexShape*>(Object()->getCollisionShape());
  btTransform at = Object()->getWorldTransform();
  const btVector3 start = at.getOrigin();
  // The least upward part of a normal that still counts as floor: about 0.707 for 45 degrees.
  const float floor = std::cos(slopeLimit * 3.14159265f / 180);
  Vector3 left = motion;
  // At most four sweeps, which bounds the work in a tight corner; motion left after the fourth is
  // dropped.
  for (int i = 0; i < 4 && glm::length(left) > 1e-6f; ++i) {
    btTransform to = at;
    to.setOrigin(at.getOrigin() + Bt(left));
    Sweep cb(at.getOrigin(), to.getOrigin(), Object());
    PhysicsWorld::World().convexSweepTest(shape, at, to, cb, 0);
    if (!cb.hasHit()) {
      at = to;
      break;
    }
    const float length = glm::length(left);
    // Stops skinWidth short of the hit: length 1, fraction 0.5 and skin 0.01 give 0.49. Clamping
    // at 0 keeps a capsule already inside the gap from being moved backwards.
    const float travel = std::max(0.0f, cb.m_closestHitFraction * length - skinWidth);
    at.setOrigin(at.getOrigin() + Bt(left / length * travel));
    const Vector3 n = glm::normalize(Gl(cb.m_hitNormalWorld));
    if (n.y >= floor)
      flags_ |= CollisionFlags::Below;
    else if (n.y <= -0.7f)
      flags_ |= CollisionFlags::Above;
    else
      flags_ |= CollisionFlags::Sides;
    // What is left slides along the surface.
    Vector3 rest = left / length * (length - travel);
    // Takes out the part going into the surface: (1, -1, 0) on a floor with normal (0, 1, 0)
    // becomes (1, 0, 0).
    rest -= n * glm::dot(rest, n);
    left = rest;
  }
  // The Bullet origin sits at the collider's centre, not at the object's position, so only the
  // difference carries over.
  const Vector3 moved = Gl(at.getOrigin() - start);
  t->SetPosition(t->Position() + moved);
  Sync();
  // Refreshes the broadphase box at once, so later queries find the capsule in its new place.
  PhysicsWorld::World().updateSingleAabb(Object());
  velocity_ = Time::DeltaTime() > 0 ? moved / Time::DeltaTime() : Vector3(0);
  return flags_;
}

}  // namespace KestoEngine
