/*
 * Ties a Bullet rigid body to a scene object's transform. Build takes the first usable collider's
 * shape and puts a body in the world in place of the collider's own object, and Drop reverses
 * that. Around a physics step, BeforeStep carries settings, hand moves and gathered forces into
 * Bullet, and AfterStep carries the result back to the transform. ShowPose then places the
 * transform between or ahead of steps for drawing. What Write last stored tells a hand move from
 * the body's own writes.
 */
#include "kesto/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <vector>

#include "kesto/base/Time.h"

#include "kesto/physics/Collider.h"
#include "kesto/physics/Physics.h"
#include "kesto/physics/PhysicsWorld.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Rigidbody)

namespace {
btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 Gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
}  // namespace

void Rigidbody::Describe(Fields<Rigidbody>& fields) {
  fields.Add("mass", &Rigidbody::mass, "mass in kilograms");
  fields.Add("drag", &Rigidbody::drag, "linear damping; 0 for none");
  fields.Add("angularDrag", &Rigidbody::angularDrag, "rotational damping");
  fields.Add("useGravity", &Rigidbody::useGravity, "gravity pulls the body");
  fields.Add("isKinematic", &Rigidbody::isKinematic, "moved by its transform only, not by forces");
  fields.Add("freezeRotation", &Rigidbody::freezeRotation, "collisions never turn the body");
  fields.Add("interpolation", &Rigidbody::interpolation,
             "smooths rendered motion between physics steps: None, Interpolate or Extrapolate");
}

Rigidbody::~Rigidbody() { Drop(); }

// Without a collider Build makes no body, and the component waits for ColliderChanged to try
// again. Until then, velocity and forces gather in the pending fields.
void Rigidbody::OnEnable() {
  active_ = true;
  PhysicsWorld::AddBody(this);
  Build(nullptr);
}

void Rigidbody::OnDisable() {
  active_ = false;
  Drop();
  PhysicsWorld::RemoveBody(this);
}

void Rigidbody::OnDestroy() { OnDisable(); }

// Drop saves the velocity and Build gives it to the new body, so a change of collider does not
// stop the motion. The leaving collider has to be skipped because it can still be found on the
// object.
void Rigidbody::ColliderChanged(Collider* leaving) {
  if (!active_) return;
  Drop();
  Build(leaving);
}

void Rigidbody::Build(Collider* skip) {
  if (body_ || !OwnerOrNull()) return;
  std::vector<Component*> found;
  GetSceneObject()->GetComponents(TypeOf<Collider>(), found);
  for (Component* c : found) {
    auto* col = static_cast<Collider*>(c);
    if (col != skip && col->Object()) {
      collider_ = col;
      break;
    }
  }
  if (!collider_) return;
  collider_->Sync();
  // The collider's object leaves the world; the body stands in for it.
  auto& world = PhysicsWorld::World();
  world.removeCollisionObject(collider_->Object());
  btCollisionShape* shape = collider_->Object()->getCollisionShape();
  // Bullet takes mass 0 as a body that forces cannot move, which suits a kinematic one. The lower
  // bound keeps a dynamic body from becoming that by a zero or negative mass.
  const float m = isKinematic ? 0 : std::max(1e-4f, mass);
  btVector3 inertia(0, 0, 0);
  // Inertia left at zero gives Bullet an inverse inertia of zero, so contacts cannot turn the
  // body.
  if (m > 0 && !freezeRotation) shape->calculateLocalInertia(m, inertia);
  motion_ = std::make_unique<btDefaultMotionState>(collider_->Object()->getWorldTransform());
  body_ = std::make_unique<btRigidBody>(m, motion_.get(), shape, inertia);
  body_->setUserPointer(collider_);
  body_->setCollisionFlags(body_->getCollisionFlags() | collider_->Object()->getCollisionFlags());
  body_->setDamping(drag, angularDrag);
  if (isKinematic) {
    body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet would otherwise let a resting body sleep and miss later moves of its transform.
    body_->setActivationState(DISABLE_DEACTIVATION);
  }
  if (!useGravity) body_->setGravity(btVector3(0, 0, 0));
  const int layer = GetSceneObject()->GetLayer();
  // The group is the layer's bit, so layer 3 gives 8. The mask -1 has all bits set and accepts
  // whatever group the other side has.
  world.addRigidBody(body_.get(), static_cast<int>(1u << layer), -1);
  // addRigidBody gives a dynamic body the world's gravity, so the zero must be set again after it.
  if (!useGravity) body_->setGravity(btVector3(0, 0, 0));
  if (freezeRotation) body_->setAngularFactor(0);
  body_->setLinearVelocity(Bt(pendingVelocity_));
  collider_->body_ = this;
  // Makes the next BeforeStep take the pose from the transform, as nothing has been written to it
  // yet.
  written_ = false;
  previous_ = current_ = Gl(body_->getWorldTransform().getOrigin());
}

// The order matters: the velocity is read while the body exists, the body leaves the world before
// it is freed, and the motion state it points to goes after it. The collider's own object then
// returns to the world under its layer's bit.
void Rigidbody::Drop() {
  if (!body_) return;
  auto& world = PhysicsWorld::World();
  pendingVelocity_ = Gl(body_->getLinearVelocity());
  world.removeRigidBody(body_.get());
  body_.reset();
  motion_.reset();
  if (collider_) {
    collider_->body_ = nullptr;
    if (collider_->Object())
      world.addCollisionObject(collider_->Object(),
                               static_cast<int>(1u << GetSceneObject()->GetLayer()), -1);
  }
  collider_ = nullptr;
}

Vector3 Rigidbody::Velocity() const {
  return body_ ? Gl(body_->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
  // Kept even without a body, so that Build can start the next one at this speed.
  pendingVelocity_ = v;
  if (body_) {
    body_->activate(true);
    body_->setLinearVelocity(Bt(v));
  }
}

// Force and Acceleration add up until the next BeforeStep, while Impulse and VelocityChange alter
// the velocity at once. With mass 2, an Impulse of 10 adds 5 to the velocity, and an Acceleration
// of 10 is stored as a force of 20.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  const float m = std::max(1e-4f, mass);
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      break;
    case ForceMode::Acceleration:
      pendingForce_ += force * m;
      break;
    case ForceMode::Impulse:
      SetVelocity(Velocity() + force / m);
      break;
    case ForceMode::VelocityChange:
      SetVelocity(Velocity() + force);
      break;
  }
}

Vector3 Rigidbody::Position() const {
  return body_ ? Gl(body_->getWorldTransform().getOrigin())
               : const_cast<Rigidbody*>(this)->GetTransform()->Position();
}

void Rigidbody::BeforeStep() {
  if (!body_) return;
  // Settings changed since the body was made take effect from this step.
  if (!isKinematic) {
    const Vector3 g = useGravity ? Physics::gravity : Vector3(0);
    body_->setGravity(Bt(g));
    body_->setDamping(drag, angularDrag);
    body_->setAngularFactor(freezeRotation ? 0 : 1);
  }
  Transform* t = GetTransform();
  // An exact comparison works because Write stores the position as read back from the transform.
  // Poses drawn by ShowPose also go through Write, so they do not count as hand moves.
  const bool moved = !written_ || t->Position() != writtenPosition_ ||
                     (freezeRotation && !(t->WorldRotation() == writtenRotation_));
  if (isKinematic || moved) {
    collider_->Sync();
    body_->setWorldTransform(collider_->Object()->getWorldTransform());
    // Bullet reads a kinematic body's pose from its motion state during the step, so setting the
    // body alone would not be enough.
    motion_->setWorldTransform(collider_->Object()->getWorldTransform());
    if (!isKinematic) {
      // Moved by hand: the body goes there with its velocity, and shows no trail.
      body_->activate(true);
      previous_ = current_ = Gl(body_->getWorldTransform().getOrigin());
      writtenPosition_ = t->Position();
      writtenRotation_ = t->WorldRotation();
      written_ = true;
    }
  }
  if (pendingForce_ != Vector3(0)) {
    body_->activate(true);
    body_->applyCentralForce(Bt(pendingForce_));
    // Cleared so that a force acts once; a lasting push has to be added again for the next step.
    pendingForce_ = Vector3(0);
  }
}

void Rigidbody::AfterStep() {
  if (!body_ || isKinematic || !OwnerOrNull()) return;
  const btTransform& w = body_->getWorldTransform();
  Transform* t = GetTransform();
  const btQuaternion q = w.getRotation();
  const Rotation r(q.x(), q.y(), q.z(), q.w());
  previous_ = current_;
  current_ = Gl(w.getOrigin());
  // The rotation must be set before Write, which uses it to work out the offset. A frozen body
  // leaves the transform's rotation alone.
  if (!freezeRotation) t->SetRotation(r);
  Write(current_);
  body_->clearForces();
}

void Rigidbody::Write(Vector3 position) {
  Transform* t = GetTransform();
  const Rotation r = t->WorldRotation();
  // The body sits at the collider's centre; the transform is that far behind it.
  const Vector3 offset = r * (collider_->center * t->LossyScale());
  t->SetPosition(position - offset);
  collider_->Sync();
  writtenPosition_ = t->Position();
  writtenRotation_ = r;
  written_ = true;
}

void Rigidbody::ShowPose() {
  if (!body_ || isKinematic || interpolation == RigidbodyInterpolation::None || !OwnerOrNull() ||
      !written_)
    return;
  // A transform moved by hand since the last step stays where it was put.
  if (GetTransform()->Position() != writtenPosition_) return;
  const float step = Time::FixedDeltaTime();
  const float since = static_cast<float>(Time::Now() - Time::FixedTime());
  if (interpolation == RigidbodyInterpolation::Interpolate) {
    // With a step of 0.02 s and 0.005 s gone since it, a is 0.25: a quarter of the way from the
    // previous position to the current one. The picture thus trails the physics by up to one step.
    const float a = step > 0 ? std::clamp(since / step, 0.0f, 1.0f) : 1.0f;
    Write(previous_ + (current_ - previous_) * a);
  } else {
    // The lead is held to one step, so a late step cannot send the picture further. At speed 3,
    // 0.01 s after the step, it is 0.03 ahead.
    Write(current_ + Velocity() * std::clamp(since, 0.0f, step));
  }
}

}  // namespace KestoEngine
