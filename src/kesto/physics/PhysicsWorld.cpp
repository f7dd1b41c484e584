#include "kesto/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>

#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/physics/Collider.h"
#include "kesto/physics/Physics.h"
#include "kesto/physics/Rigidbody.h"
#include "kesto/scene/FrameLoop.h"

namespace KestoEngine {

namespace {

struct State {
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  int work = -1;
};

State& S() {
  static State s;
  return s;
}

void Open() {
  auto& s = S();
  if (s.world) return;
  static bool registered = false;
  if (!registered) {
    registered = true;
    Shutdown::Register([] { PhysicsWorld::Reset(); });
  }
  s.config = std::make_unique<btDefaultCollisionConfiguration>();
  s.dispatcher = std::make_unique<btCollisionDispatcher>(s.config.get());
  s.broadphase = std::make_unique<btDbvtBroadphase>();
  s.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  s.world = std::make_unique<btDiscreteDynamicsWorld>(s.dispatcher.get(), s.broadphase.get(),
                                                      s.solver.get(), s.config.get());
  const Vector3 g = Physics::gravity;
  s.world->setGravity(btVector3(g.x, g.y, g.z));
  s.work = FrameLoop::AddWork(FramePhase::FixedStep, 0, [] {
    if (Physics::autoSimulation) PhysicsWorld::Step(Time::FixedDeltaTime());
  });
}

}  // namespace

btDiscreteDynamicsWorld& PhysicsWorld::World() {
  Open();
  return *S().world;
}

void PhysicsWorld::Add(Collider* c) {
  Open();
  auto& s = S();
  s.colliders.push_back(c);
}

void PhysicsWorld::Remove(Collider* c) { std::erase(S().colliders, c); }
void PhysicsWorld::AddBody(Rigidbody* b) {
  Open();
  S().bodies.push_back(b);
}
void PhysicsWorld::RemoveBody(Rigidbody* b) { std::erase(S().bodies, b); }

void PhysicsWorld::SyncTransforms() {
  auto& s = S();
  if (!s.world) return;
  bool moved = false;
  for (Collider* c : s.colliders) moved = c->Sync() || moved;
  // Rays miss a moved object until the broadphase knows where it went.
  if (moved) s.world->updateAabbs();
}

void PhysicsWorld::Step(float dt) {
  auto& s = S();
  if (!s.world || dt <= 0) return;
  SyncTransforms();
  for (Rigidbody* b : s.bodies) b->BeforeStep();
  s.world->stepSimulation(dt, 0);
  const std::vector<Rigidbody*> bodies = s.bodies;
  for (Rigidbody* b : bodies) b->AfterStep();
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o) {
  return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

const std::vector<Collider*>& PhysicsWorld::Colliders() { return S().colliders; }

void PhysicsWorld::Reset() {
  auto& s = S();
  // Colliders still alive leave first, so none points into a freed world.
  const std::vector<Collider*> colliders = s.colliders;
  for (Collider* c : colliders) c->OnDisable();
  s.colliders.clear();
  s.bodies.clear();
  s.world.reset();
  s.solver.reset();
  s.broadphase.reset();
  s.dispatcher.reset();
  s.config.reset();
  s.work = -1;
  Physics::gravity = Vector3(0, -9.81f, 0);
  Physics::queriesHitTriggers = true;
  Physics::autoSimulation = true;
}

}  // namespace KestoEngine
