// The engine's physics tables: the queries, colliders, and the preloaded character controller
// and capsule collider.
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "kesto/physics/CharacterController.h"
#include "kesto/physics/Physics.h"
#include "kesto/physics/PhysicsWorld.h"
#include "script/registry/Wraps.h"
#include "tolk/binding/Binder.h"
#include "tolk/values/ValueKinds.h"

using namespace KestoEngine;

namespace Corvath {

namespace {

// The four values go in by position, so their order has to match that of tolk::RaycastHit's
// members.
tolk::RaycastHit ToScript(const PhysicsHit& h) {
  return {h.point, h.normal, h.distance, h.collider};
}

// Each shape of RaycastAll ends here with the gaps already filled: kInf for the distance, -1 for
// the mask (all 32 bits set) and 0 for the trigger setting. Hits stay in the order the engine
// gives them, and a ray that meets nothing gives an empty list.
std::vector<tolk::RaycastHit> All(const Ray& ray, float max, int32_t mask, int32_t triggers) {
  std::vector<tolk::RaycastHit> out;
  for (const PhysicsHit& h :
       Physics::RaycastAll(ray, max, mask, static_cast<QueryTriggerInteraction>(triggers)))
    out.push_back(ToScript(h));
  return out;
}

constexpr float kInf = Physics::kInfinity;

// The collider table's New(): a collider of no kind on no scene object (see
// Component::Exists), which has no shape and takes no part in the world.
struct AloneCollider final : Collider {};

}  // namespace

void KestoEngine_PhysicsWrap::Register(tolk::Binder& b) {
  // Shapes with the same argument count are told apart by type: two arguments may be a ray and a
  // distance, or an origin and a direction, which are joined into a Ray before the query.
  b.Static<Physics>("Physics", "KestoEngine.Physics")
      .Function<[](Ray r) { return All(r, kInf, -1, 0); },
                [](Ray r, float max) { return All(r, max, -1, 0); },
                [](Ray r, float max, int32_t mask) { return All(r, max, mask, 0); },
                [](Ray r, float max, int32_t mask, int32_t t) { return All(r, max, mask, t); },
                [](Vector3 o, Vector3 d) { return All(Ray(o, d), kInf, -1, 0); },
                [](Vector3 o, Vector3 d, float max) { return All(Ray(o, d), max, -1, 0); },
                [](Vector3 o, Vector3 d, float max, int32_t mask) {
                  return All(Ray(o, d), max, mask, 0);
                },
                [](Vector3 o, Vector3 d, float max, int32_t mask, int32_t t) {
                  return All(Ray(o, d), max, mask, t);
                }>("RaycastAll", {"ray", "maxDistance", "layerMask", "queryTriggerInteraction"})
      .Function<&Physics::SyncTransforms>("SyncTransforms")
      .Variable<&Physics::autoSimulation>("autoSimulation");
}

// Both material properties write through SetMaterial and differ only in what they read:
// sharedMaterial gives the stored field, material gives what Material() returns.
void KestoEngine_ColliderWrap::Register(tolk::Binder& b) {
  using C = Collider;
  b.Class<C, Component>("Collider", "KestoEngine.Collider")
      .Constructor<[]() -> Ref<C> { return MakeRef<AloneCollider>(); }>()
      .Function<[](C& c, Vector3 p) { return c.ClosestPoint(p); }>("ClosestPoint", {"position"})
      .Function<[](C& c, Ray ray, std::optional<tolk::RaycastHit>& hit, float max) {
        PhysicsHit h;
        const bool found = c.Raycast(ray, h, max);
        // Only a hit fills the out value. On a miss it stays as the caller passed it, so the
        // returned flag has to be looked at first.
        if (found) hit = ToScript(h);
        return found;
      }>("Raycast", {"ray", "hitInfo", "maxDistance"})
      .Equality()
      .Variable<&C::IsEnabled, &C::SetEnabled>("enabled")
      .Variable<[](C& c) { return c.GetBounds(); }>("bounds")
      .Variable<[](C& c) { return c.sharedMaterial; },
                [](C& c, PhysicMaterial* m) { c.SetMaterial(m); }>("sharedMaterial")
      .Variable<[](C& c) { return c.Material(); },
                [](C& c, PhysicMaterial* m) { c.SetMaterial(m); }>("material");
}

namespace {
// A shape setting of a collider: read as stored, written with the shape made again.
template <auto Field, class C>
auto ShapeGet(C& c) {
  return c.*Field;
}
// The decltype of the field expression is a reference; stripping it makes the setter take a plain
// value of the field's own type.
template <auto Field, class C>
void ShapeSet(C& c, std::remove_cvref_t<decltype(std::declval<C&>().*Field)> v) {
  c.*Field = v;
  // The store has to come first, so that the shape is rebuilt with the new value.
  c.Rebuild();
}
}  // namespace

// The preloaded tables: registered by their openers on first require or first object.
void KestoEngine_CharacterControllerWrap::Register(tolk::Binder& b) {
  using C = CharacterController;
  // C is spelled out in each ShapeGet and ShapeSet because taking a template's address offers no
  // call argument to deduce it from. Velocity is bound with a getter alone.
  b.Class<C, Collider>("CharacterController", "KestoEngine.CharacterController")
      .Constructor<&tolk::bind::New<C>>()
      .Function<&C::Move>("Move", {"motion"})
      .Equality()
      .Variable<&C::Velocity>("velocity")
      .Variable<&ShapeGet<&C::radius, C>, &ShapeSet<&C::radius, C>>("radius")
      .Variable<&ShapeGet<&C::height, C>, &ShapeSet<&C::height, C>>("height")
      .Variable<&ShapeGet<&C::center, C>, &ShapeSet<&C::center, C>>("center");
}

void KestoEngine_CapsuleColliderWrap::Register(tolk::Binder& b) {
  using C = CapsuleCollider;
  // Each of these writes rebuilds the shape, so a script that sets center, radius, height and
  // direction in turn rebuilds it four times.
  b.Class<C, Collider>("CapsuleCollider", "KestoEngine.CapsuleCollider")
      .Constructor<&tolk::bind::New<C>>()
      .Equality()
      .Variable<&ShapeGet<&C::center, C>, &ShapeSet<&C::center, C>>("center")
      .Variable<&ShapeGet<&C::radius, C>, &ShapeSet<&C::radius, C>>("radius")
      .Variable<&ShapeGet<&C::height, C>, &ShapeSet<&C::height, C>>("height")
      .Variable<&ShapeGet<&C::direction, C>, &ShapeSet<&C::direction, C>>("direction");
}

}  // namespace Corvath
