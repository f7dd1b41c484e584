#include "kesto/physics/Physics.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>

#include "kesto/physics/PhysicsWorld.h"

namespace KestoEngine {

Vector3 Physics::gravity{0, -9.81f, 0};
bool Physics::queriesHitTriggers = true;
bool Physics::autoSimulation = true;

namespace {

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 Gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Rays past this length are cut to it: Bullet works in finite segments.
constexpr float kFar = 1e6f;

bool Wanted(const btCollisionObject* o, int32_t mask, QueryTriggerInteraction triggers) {
  Collider* c = PhysicsWorld::ColliderOf(o);
  if (!c || c->IsDestroyed()) return false;
  const bool hitTriggers =
      triggers == QueryTriggerInteraction::Collide ||
      (triggers == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
  if (c->isTrigger && !hitTriggers) return false;
  const int group = o->getBroadphaseHandle() ? o->getBroadphaseHandle()->m_collisionFilterGroup : 0;
  return (group & mask) != 0;
}

struct AllHits : btCollisionWorld::RayResultCallback {
  AllHits(int32_t mask, QueryTriggerInteraction t) : mask_(mask), triggers_(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_, triggers_);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    Hit h;
    h.object = r.m_collisionObject;
    h.fraction = r.m_hitFraction;
    h.normal = normalInWorld
                   ? r.m_hitNormalLocal
                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // One hit a collider: its nearest.
    for (Hit& old : hits) {
      if (old.object == h.object) {
        if (h.fraction < old.fraction) old = h;
        return m_closestHitFraction;
      }
    }
    hits.push_back(h);
    return m_closestHitFraction;
  }
  struct Hit {
    const btCollisionObject* object;
    float fraction;
    btVector3 normal;
  };
  std::vector<Hit> hits;

 private:
  int32_t mask_;
  QueryTriggerInteraction triggers_;
};

std::vector<PhysicsHit> Cast(const Ray& ray, float maxDistance, int32_t mask,
                             QueryTriggerInteraction triggers) {
  std::vector<PhysicsHit> out;
  if (glm::length(ray.direction) == 0 || !(maxDistance > 0)) return out;
  PhysicsWorld::SyncTransforms();
  const float reach = std::min(maxDistance, kFar);
  const btVector3 from = Bt(ray.origin), to = Bt(ray.GetPoint(reach));
  AllHits cb(mask, triggers);
  PhysicsWorld::World().rayTest(from, to, cb);
  for (const auto& h : cb.hits) {
    PhysicsHit hit;
    hit.distance = h.fraction * reach;
    hit.point = ray.GetPoint(hit.distance);
    hit.normal = glm::normalize(Gl(h.normal));
    hit.collider = PhysicsWorld::ColliderOf(h.object);
    out.push_back(hit);
  }
  std::sort(out.begin(), out.end(),
            [](const PhysicsHit& a, const PhysicsHit& b) { return a.distance < b.distance; });
  return out;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, PhysicsHit* hit, float maxDistance, int32_t mask,
                      QueryTriggerInteraction triggers) {
  const auto hits = Cast(ray, maxDistance, mask, triggers);
  if (hits.empty()) return false;
  if (hit) *hit = hits.front();
  return true;
}

std::vector<PhysicsHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t mask,
                                            QueryTriggerInteraction triggers) {
  return Cast(ray, maxDistance, mask, triggers);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<PhysicsHit> hits, float maxDistance,
                             int32_t mask, QueryTriggerInteraction triggers) {
  const auto all = Cast(ray, maxDistance, mask, triggers);
  const size_t n = std::min(all.size(), hits.size());
  std::copy_n(all.begin(), n, hits.begin());
  return static_cast<int>(n);
}

bool Physics::SphereCast(const Ray& ray, float radius, PhysicsHit* hit, float maxDistance,
                         int32_t mask, QueryTriggerInteraction triggers) {
  if (glm::length(ray.direction) == 0 || !(maxDistance > 0) || radius <= 0) return false;
  SyncTransforms();
  const float reach = std::min(maxDistance, kFar);
  btSphereShape sphere(radius);
  btTransform from, to;
  from.setIdentity();
  to.setIdentity();
  from.setOrigin(Bt(ray.origin));
  to.setOrigin(Bt(ray.GetPoint(reach)));
  struct Closest : btCollisionWorld::ClosestConvexResultCallback {
    Closest(const btVector3& a, const btVector3& b, int32_t m, QueryTriggerInteraction t)
        : ClosestConvexResultCallback(a, b), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return Wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    int32_t mask;
    QueryTriggerInteraction triggers;
  } cb(from.getOrigin(), to.getOrigin(), mask, triggers);
  PhysicsWorld::World().convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    hit->distance = cb.m_closestHitFraction * reach;
    hit->point = Gl(cb.m_hitPointWorld);
    hit->normal = glm::normalize(Gl(cb.m_hitNormalWorld));
    hit->collider = PhysicsWorld::ColliderOf(cb.m_hitCollisionObject);
  }
  return true;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int32_t mask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  if (radius < 0) return out;
  SyncTransforms();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  btTransform at;
  at.setIdentity();
  at.setOrigin(Bt(position));
  probe.setWorldTransform(at);
  struct Touching : btCollisionWorld::ContactResultCallback {
    Touching(int32_t m, QueryTriggerInteraction t) : mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return Wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* other, int, int) override {
      if (p.getDistance() > 0) return 0;
      Collider* c = PhysicsWorld::ColliderOf(other->getCollisionObject());
      if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
      return 0;
    }
    int32_t mask;
    QueryTriggerInteraction triggers;
    std::vector<Collider*> found;
  } cb(mask, triggers);
  PhysicsWorld::World().contactTest(&probe, cb);
  return cb.found;
}

void Physics::SyncTransforms() { PhysicsWorld::SyncTransforms(); }

}  // namespace KestoEngine
