#include "kesto/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <set>
#include <utility>

#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/physics/Collider.h"
#include "kesto/physics/Physics.h"
#include "kesto/physics/Rigidbody.h"
#include "kesto/physics/TriggerReceiver.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameLoop.h"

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
  int poseWork = -1;
  // Bit b of ignore[a]: layers a and b pass through each other.
  uint32_t ignore[32] = {};
  // Trigger pairs overlapping after the last step, the trigger first.
  std::set<std::pair<Collider*, Collider*>> touching;
};

State& S() {
  static State s;
  return s;
}

int LayerOf(const btBroadphaseProxy* p) {
  const auto group = static_cast<uint32_t>(p->m_collisionFilterGroup);
  return group ? std::countr_zero(group) : 0;
}

// A collider without a body that is not a trigger: nothing in a step moves it, and its contacts
// with another such collider reach no one.
bool Inert(const btBroadphaseProxy* p) {
  const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
  if (!o || btRigidBody::upcast(o)) return false;
  const Collider* c = PhysicsWorld::ColliderOf(o);
  return c && !c->isTrigger;
}

// Pairs of layers that the matrix keeps apart never become contacts, and neither do two inert
// colliders (a rock sunk into the ground would cost a penetration solve every step).
struct LayerFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    if (Inert(a) && Inert(b)) return false;
    return !(S().ignore[LayerOf(a)] >> LayerOf(b) & 1u);
  }
};

// The world, with the contacts of a step handed to Physics::ContactModifyEvent between finding
// them and solving them.
class ModifyingWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void solveConstraints(btContactSolverInfo& info) override {
    if (Physics::ContactModifyEvent) {
      btDispatcher* d = getDispatcher();
      std::vector<btPersistentManifold*> manifolds;
      manifolds.reserve(static_cast<size_t>(d->getNumManifolds()));
      for (int i = 0; i < d->getNumManifolds(); ++i)
        manifolds.push_back(d->getManifoldByIndexInternal(i));
      ModifyContacts(Physics::ContactModifyEvent, manifolds);
    }
    btDiscreteDynamicsWorld::solveConstraints(info);
  }
};

// Friction and bounce of a new contact from the two colliders' materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                      const btCollisionObjectWrapper* b, int, int) {
  Collider* ca = PhysicsWorld::ColliderOf(a->getCollisionObject());
  Collider* cb = PhysicsWorld::ColliderOf(b->getCollisionObject());
  const PhysicMaterial* ma = ca ? ca->sharedMaterial.get() : nullptr;
  const PhysicMaterial* mb = cb ? cb->sharedMaterial.get() : nullptr;
  cp.m_combinedFriction = PhysicMaterial::CombinedFriction(ma, mb);
  cp.m_combinedRestitution = PhysicMaterial::CombinedBounce(ma, mb);
  return true;
}

// Every trigger pair whose shapes overlap now: contact points at or below zero distance.
std::set<std::pair<Collider*, Collider*>> Overlaps() {
  std::set<std::pair<Collider*, Collider*>> now;
  btDispatcher* d = S().world->getDispatcher();
  for (int i = 0; i < d->getNumManifolds(); ++i) {
    const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
    Collider* a = PhysicsWorld::ColliderOf(m->getBody0());
    Collider* b = PhysicsWorld::ColliderOf(m->getBody1());
    if (!a || !b || (!a->isTrigger && !b->isTrigger)) continue;
    bool overlap = false;
    for (int p = 0; p < m->getNumContacts() && !overlap; ++p)
      overlap = m->getContactPoint(p).getDistance() <= 0;
    if (!overlap) continue;
    if (!a->isTrigger) std::swap(a, b);
    now.emplace(a, b);
  }
  return now;
}

// Tells both colliders' objects; a receiver destroyed by an earlier one hears nothing.
void Notify(Collider* trigger, Collider* other, bool enter) {
  std::vector<Ref<Component>> receivers;
  for (Collider* side : {trigger, other}) {
    SceneObject* o = side->OwnerOrNull();
    if (!o) continue;
    std::vector<Component*> all;
    o->GetComponents(TypeOf<Component>(), all);
    for (Component* c : all)
      if (dynamic_cast<TriggerReceiver*>(c)) receivers.emplace_back(c);
  }
  for (const Ref<Component>& c : receivers) {
    if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
    auto* r = dynamic_cast<TriggerReceiver*>(c.get());
    Collider* heard = c->OwnerOrNull() == trigger->OwnerOrNull() ? other : trigger;
    if (enter)
      r->OnTriggerEnter(heard);
    else
      r->OnTriggerExit(heard);
  }
}

void RaiseTriggerNotices() {
  auto& s = S();
  std::set<std::pair<Collider*, Collider*>> now = Overlaps();
  const auto old = std::exchange(s.touching, now);
  auto alive = [&](Collider* c) {
    return std::find(s.colliders.begin(), s.colliders.end(), c) != s.colliders.end();
  };
  for (const auto& pair : old)
    if (!now.contains(pair) && alive(pair.first) && alive(pair.second))
      Notify(pair.first, pair.second, false);
  for (const auto& pair : now)
    if (!old.contains(pair) && alive(pair.first) && alive(pair.second))
      Notify(pair.first, pair.second, true);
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
  s.world = std::make_unique<ModifyingWorld>(s.dispatcher.get(), s.broadphase.get(), s.solver.get(),
                                             s.config.get());
  const Vector3 g = Physics::gravity;
  s.world->setGravity(btVector3(g.x, g.y, g.z));
  static LayerFilter filter;
  s.world->getPairCache()->setOverlapFilterCallback(&filter);
  gContactAddedCallback = &CombineMaterials;
  s.work = FrameLoop::AddWork(FramePhase::FixedStep, 0, [] {
    if (Physics::autoSimulation) PhysicsWorld::Step(Time::FixedDeltaTime());
  });
  s.poseWork = FrameLoop::AddWork(FramePhase::AfterFixedSteps, 0, [] {
    const std::vector<Rigidbody*> bodies = S().bodies;
    for (Rigidbody* b : bodies) b->ShowPose();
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
  RaiseTriggerNotices();
}

void PhysicsWorld::SetIgnore(int a, int b, bool ignore) {
  auto& s = S();
  if (ignore) {
    s.ignore[a] |= 1u << b;
    s.ignore[b] |= 1u << a;
  } else {
    s.ignore[a] &= ~(1u << b);
    s.ignore[b] &= ~(1u << a);
  }
  if (!s.world || !ignore) return;
  // Pairs that already touch are dropped now, not when they part.
  struct Drop : btOverlapCallback {
    bool processOverlap(btBroadphasePair& pair) override {
      return !LayerFilter().needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
    }
  } drop;
  s.world->getPairCache()->processAllOverlappingPairs(&drop, s.dispatcher.get());
}

bool PhysicsWorld::Ignores(int a, int b) { return S().ignore[a] >> b & 1u; }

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
  s.touching.clear();
  std::fill(std::begin(s.ignore), std::end(s.ignore), 0u);
  s.poseWork = -1;
  s.world.reset();
  s.solver.reset();
  s.broadphase.reset();
  s.dispatcher.reset();
  s.config.reset();
  s.work = -1;
  Physics::gravity = Vector3(0, -9.81f, 0);
  Physics::queriesHitTriggers = true;
  Physics::autoSimulation = true;
  Physics::ContactModifyEvent = {};
  PhysicsScene::Invalidate();
}

}  // namespace KestoEngine
