/*
 * Answers ray queries against the Bullet world and guards the layer matrix. The three raycasts
 * share Cast, which syncs moved colliders, clips the ray to the world's box, runs Bullet's ray
 * test through AllHits and hands each hit to a callback. Wanted decides which colliders count,
 * before their shapes are tested. Cast gives no order, so the callers that return several hits
 * sort them by distance themselves.
 */
#include "kesto/physics/Physics.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>
#include <string>

#include "kesto/base/Exceptions.h"
#include "kesto/physics/PhysicsWorld.h"

namespace KestoEngine {

// PhysicsWorld::Reset assigns these same starting values again, so a default changed here must be
// changed there as well.
Vector3 Physics::gravity{0, -9.81f, 0};
bool Physics::queriesHitTriggers = true;
bool Physics::autoSimulation = true;
ContactModifyHandler Physics::ContactModifyEvent;

namespace {

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 Gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Rays past this length are cut to it: Bullet works in finite segments.
constexpr float kFar = 1e6f;

// An explicit Ignore or Collide overrides the global trigger setting; only UseGlobal reads it. The
// group is one bit for the collider's layer, so layer 3 has group 8 and passes a mask with that
// bit set. An object with no broadphase handle gets group 0, which no mask matches.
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

// Collects every hit, one a collider (its nearest), into a buffer it never grows past `cap`
// when one is given, else into its own vector.
struct AllHits : btCollisionWorld::RayResultCallback {
  struct Hit {
    const btCollisionObject* object;
    float fraction;
    btVector3 normal;
  };
  AllHits(int32_t mask, QueryTriggerInteraction t, bool nearestOnly)
      : mask_(mask), triggers_(t), nearestOnly_(nearestOnly) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_, triggers_);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const Hit h{r.m_collisionObject, r.m_hitFraction,
                normalInWorld
                    ? r.m_hitNormalLocal
                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal};
    // Returning the shrunken fraction lets Bullet skip whatever lies farther. The other mode
    // leaves m_closestHitFraction alone, so a near hit does not hide those behind it.
    if (nearestOnly_) {
      if (count == 0 || h.fraction < fixed[0].fraction) fixed[0] = h;
      count = 1;
      m_closestHitFraction = fixed[0].fraction;
      return m_closestHitFraction;
    }
    // Bullet can report one object more than once, for instance for several triangles of a mesh;
    // the nearest report wins and the count stays put.
    for (int i = 0; i < count; ++i)
      if (At(i).object == h.object) {
        if (h.fraction < At(i).fraction) At(i) = h;
        return m_closestHitFraction;
      }
    if (count < kFixed) {
      fixed[count] = h;
    } else {
      // The 17th hit copies the first 16 over, so that At can read every index from the vector. At
      // switches on count, which is raised only after the push.
      if (count == kFixed) more.assign(fixed, fixed + kFixed);
      more.push_back(h);
    }
    ++count;
    return m_closestHitFraction;
  }
  Hit& At(int i) { return count > kFixed ? more[i] : fixed[i]; }

  static constexpr int kFixed = 16;
  Hit fixed[kFixed];
  std::vector<Hit> more;  // only past kFixed hits
  int count = 0;

 private:
  int32_t mask_;
  QueryTriggerInteraction triggers_;
  bool nearestOnly_;
};

// The part of a ray inside the world's box, within maxDistance: an infinite ray, or one from far
// above, is cast only where there is something to hit, so that its hits keep the precision of
// the numbers near them. False when the ray misses the box.
bool Clip(const Ray& ray, float maxDistance, float& enter, float& leave) {
  btVector3 lo, hi;
  PhysicsWorld::World().getBroadphase()->getBroadphaseAabb(lo, hi);
  enter = 0;
  leave = std::min(maxDistance, kFar);
  // Narrows the range axis by axis, with the box widened by 1 on each side. For a box from 0 to 10
  // in y and a ray straight down from y = 100, the crossings are 101 and 89, swapped to enter = 89
  // and leave = 101.
  for (int axis = 0; axis < 3; ++axis) {
    const float o = ray.origin[axis], d = ray.direction[axis];
    const float a = lo[axis] - 1, b = hi[axis] + 1;
    // A ray parallel to these two faces never crosses them, and dividing by d would blow up: it
    // either lies between them for its whole length or misses.
    if (std::abs(d) < 1e-12f) {
      if (o < a || o > b) return false;
      continue;
    }
    float t0 = (a - o) / d, t1 = (b - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  // A box wholly behind the origin makes leave negative while enter stays at 0 or more, so it
  // counts as a miss.
  return enter < leave;
}

// Casts and calls `each` with every hit, in no order; answers how many there were.
template <class F>
int Cast(const Ray& ray, float maxDistance, int32_t mask, QueryTriggerInteraction triggers,
         bool nearestOnly, F&& each) {
  // A zero direction cannot be normalized, and the negated comparison also turns away a NaN
  // distance.
  if (glm::length(ray.direction) == 0 || !(maxDistance > 0)) return 0;
  // Must come before Clip, which reads the broadphase's box; a collider that has just moved could
  // otherwise lie outside the clipped segment.
  PhysicsWorld::SyncTransforms();
  const Ray unit(ray.origin, glm::normalize(ray.direction));
  float enter, leave;
  if (!Clip(unit, maxDistance, enter, leave)) return 0;
  const btVector3 from = Bt(unit.GetPoint(enter)), to = Bt(unit.GetPoint(leave));
  AllHits cb(mask, triggers, nearestOnly);
  PhysicsWorld::World().rayTest(from, to, cb);
  for (int i = 0; i < cb.count; ++i) {
    const AllHits::Hit& h = cb.At(i);
    PhysicsHit hit;
    hit.collider = PhysicsWorld::ColliderOf(h.object);
    hit.point = Gl(from.lerp(to, h.fraction));
    // The fraction runs along the clipped segment, not the caller's ray, so enter is added back.
    // With enter = 89, leave = 101 and a fraction of 0.5, the distance is 95.
    hit.distance = enter + h.fraction * (leave - enter);
    hit.normal = glm::normalize(Gl(h.normal));
    each(hit);
  }
  return cb.count;
}

bool Nearer(const PhysicsHit& a, const PhysicsHit& b) { return a.distance < b.distance; }

}  // namespace

bool Physics::Raycast(const Ray& ray, PhysicsHit* hit, float maxDistance, int32_t mask,
                      QueryTriggerInteraction triggers) {
  PhysicsHit found;
  const int n =
      Cast(ray, maxDistance, mask, triggers, true, [&](const PhysicsHit& h) { found = h; });
  // On a miss the caller's hit is left as it was.
  if (n && hit) *hit = found;
  return n > 0;
}

std::vector<PhysicsHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t mask,
                                            QueryTriggerInteraction triggers) {
  std::vector<PhysicsHit> out;
  Cast(ray, maxDistance, mask, triggers, false, [&](const PhysicsHit& h) { out.push_back(h); });
  std::sort(out.begin(), out.end(), Nearer);
  return out;
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<PhysicsHit> hits, float maxDistance,
                             int32_t mask, QueryTriggerInteraction triggers) {
  // The buffer keeps the nearest hits when there are more than it holds.
  size_t n = 0;
  Cast(ray, maxDistance, mask, triggers, false, [&](const PhysicsHit& h) {
    if (n < hits.size()) {
      hits[n++] = h;
    } else if (!hits.empty()) {
      // A full buffer gives up its farthest hit for a nearer one. With room for two, distances 5,
      // 9, 3 end as 3 and 5. An empty buffer takes nothing and the answer is 0.
      auto far = std::max_element(hits.begin(), hits.end(), Nearer);
      if (h.distance < far->distance) *far = h;
    }
  });
  // Sorts only the filled part; the entries past n still hold whatever the caller had there.
  std::sort(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(n), Nearer);
  return static_cast<int>(n);
}

void Physics::SyncTransforms() { PhysicsWorld::SyncTransforms(); }

namespace {
// PhysicsWorld uses the layer unchecked, as an index into a 32-entry array and as a shift of a
// 32-bit value, so both numbers must be checked before they reach it.
void CheckLayer(int32_t layer) {
  if (layer < 0 || layer > 31)
    throw ArgumentException("layer numbers must be in the range 0 to 31, not " +
                            std::to_string(layer));
}
}  // namespace

// The matrix is set in both directions, so the order of the layers does not matter. Ignoring also
// drops pairs that already overlap.
void Physics::IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore) {
  CheckLayer(layer1);
  CheckLayer(layer2);
  PhysicsWorld::SetIgnore(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) {
  CheckLayer(layer1);
  CheckLayer(layer2);
  return PhysicsWorld::Ignores(layer1, layer2);
}

}  // namespace KestoEngine
