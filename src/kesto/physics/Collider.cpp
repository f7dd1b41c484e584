/*
 * Gives each enabled collider a Bullet shape and collision object, keeps them on the scene
 * transform, and answers queries about that one collider. The kinds of collider differ only in
 * MakeShape; the base class does the rest. Join builds the shape and enters the world, Sync copies
 * position, rotation, scale and layer, and Leave undoes Join. Queries sync the world first, so
 * they see transforms changed since the last step. The material functions reduce two surfaces to
 * one friction and one bounce value for a contact.
 */
#include "kesto/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/physics/Physics.h"
#include "kesto/physics/PhysicsWorld.h"
#include "kesto/physics/Rigidbody.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(PhysicMaterial)
KESTO_DEFINE_TYPE(Collider)
KESTO_DEFINE_TYPE(BoxCollider)
KESTO_DEFINE_TYPE(SphereCollider)
KESTO_DEFINE_TYPE(CapsuleCollider)
KESTO_DEFINE_TYPE(MeshCollider)

namespace {

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 Gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// A ray test that keeps the nearest hit on one object only.
struct SingleHit : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;
};

}  // namespace

void PhysicMaterial::Describe(Fields<PhysicMaterial>& fields) {
  fields.Add("dynamicFriction", &PhysicMaterial::dynamicFriction,
             "friction while sliding, 0 and up");
  fields.Add("staticFriction", &PhysicMaterial::staticFriction, "friction at rest, 0 and up");
  fields.Add("bounciness", &PhysicMaterial::bounciness,
             "0 for no bounce, 1 for a bounce without loss");
  fields.Add("frictionCombine", &PhysicMaterial::frictionCombine,
             "how the frictions of two touching colliders combine");
  fields.Add("bounceCombine", &PhysicMaterial::bounceCombine,
             "how the bounciness of two touching colliders combines");
}

namespace {
// Precedence when two modes differ. The enum's own numbers can't serve, since there Multiply is 1
// and Minimum is 2, the reverse of their rank.
int Rank(PhysicMaterialCombine c) {
  switch (c) {
    case PhysicMaterialCombine::Average:
      return 0;
    case PhysicMaterialCombine::Minimum:
      return 1;
    case PhysicMaterialCombine::Multiply:
      return 2;
    case PhysicMaterialCombine::Maximum:
      return 3;
  }
  return 0;
}
// The higher-ranked mode decides, so swapping the two sides changes nothing: Average against
// Maximum with 0.2 and 0.6 gives 0.6.
float Combine(PhysicMaterialCombine a, PhysicMaterialCombine b, float x, float y) {
  switch (Rank(a) >= Rank(b) ? a : b) {
    case PhysicMaterialCombine::Average:
      return (x + y) / 2;
    case PhysicMaterialCombine::Minimum:
      return std::min(x, y);
    case PhysicMaterialCombine::Multiply:
      return x * y;
    case PhysicMaterialCombine::Maximum:
      return std::max(x, y);
  }
  return (x + y) / 2;
}
// The fallback is made on first use and never deleted, so references to it stay valid until the
// process ends.
const PhysicMaterial& OrDefault(const PhysicMaterial* m) {
  static const PhysicMaterial* fallback = new PhysicMaterial();
  return m ? *m : *fallback;
}
}  // namespace

// A missing material takes part with default values: null against a friction of 0.2, both
// averaging, gives (0.6 + 0.2) / 2 = 0.4.
float PhysicMaterial::CombinedFriction(const PhysicMaterial* a, const PhysicMaterial* b) {
  const PhysicMaterial &x = OrDefault(a), &y = OrDefault(b);
  return Combine(x.frictionCombine, y.frictionCombine, x.dynamicFriction, y.dynamicFriction);
}
float PhysicMaterial::CombinedBounce(const PhysicMaterial* a, const PhysicMaterial* b) {
  const PhysicMaterial &x = OrDefault(a), &y = OrDefault(b);
  return Combine(x.bounceCombine, y.bounceCombine, x.bounciness, y.bounciness);
}

void Collider::Describe(Fields<Collider>& fields) {
  fields.Add("isTrigger", &Collider::isTrigger, "reports overlaps and does not collide");
  fields.Add("center", &Collider::center, "the shape's centre in the object's space");
  fields.Add("sharedMaterial", &Collider::sharedMaterial,
             "friction and bounce; none: the defaults");
}

void BoxCollider::Describe(Fields<BoxCollider>& fields) {
  fields.Add("size", &BoxCollider::size, "the box's size in the object's space");
}
void SphereCollider::Describe(Fields<SphereCollider>& fields) {
  fields.Add("radius", &SphereCollider::radius, "radius in the object's space");
}
void CapsuleCollider::Describe(Fields<CapsuleCollider>& fields) {
  fields.Add("radius", &CapsuleCollider::radius, "radius in the object's space");
  fields.Add("height", &CapsuleCollider::height, "total height including both caps");
  fields.Add("direction", &CapsuleCollider::direction, "the capsule's axis: 0 X, 1 Y, 2 Z");
}
void MeshCollider::Describe(Fields<MeshCollider>& fields) {
  fields.Add("sharedMesh", &MeshCollider::sharedMesh, "the mesh whose triangles make the shape");
}

Collider::Collider() = default;
// Leave does nothing the second time, so disabling, destroying and the destructor may all call it.
Collider::~Collider() { Leave(); }

void Collider::OnEnable() { Join(); }
void Collider::OnDisable() { Leave(); }
void Collider::OnDestroy() { Leave(); }

// Without a shape the collider stays out of the world with inWorld_ false, and a later Rebuild can
// try again.
void Collider::Join() {
  if (inWorld_) return;
  shape_ = MakeShape();
  if (!shape_) return;
  object_ = std::make_unique<btCollisionObject>();
  object_->setCollisionShape(shape_.get());
  object_->setUserPointer(this);
  // Contacts take their friction and bounce from the two materials (see PhysicsWorld).
  object_->setCollisionFlags(btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                             (isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  // The new Bullet object has no placement yet, so Sync must write it even if the transform equals
  // the one last copied.
  everSynced_ = false;
  // Set before Sync, which returns at once for a collider outside the world.
  inWorld_ = true;
  PhysicsWorld::Add(this);
  // Placed before it is added, so the broadphase starts with a box in the right position.
  Sync();
  const int layer = GetSceneObject()->GetLayer();
  // The layer becomes one bit, layer 3 giving group 8, and the mask -1 accepts all groups.
  PhysicsWorld::World().addCollisionObject(object_.get(), static_cast<int>(1u << layer), -1);
  if (Rigidbody* b = GetSceneObject()->GetComponent<Rigidbody>()) b->ColliderChanged();
}

void Collider::Leave() {
  if (!inWorld_) return;
  // Cleared before the body is told, so a nested Leave or Sync returns at once.
  inWorld_ = false;
  if (body_) body_->ColliderChanged(this);
  // The world holds a plain pointer to the object, and the object one to the shape, so they are
  // released in that order: world, object, shape.
  PhysicsWorld::World().removeCollisionObject(object_.get());
  PhysicsWorld::Remove(this);
  object_.reset();
  shape_.reset();
}

// Needed after changes to size, radius or isTrigger, which are read only on joining. A new center
// needs it too, because Sync compares the matrix and layer and would see no change.
void Collider::Rebuild() {
  Leave();
  if (IsActiveAndEnabled()) Join();
}

// Returns true when it wrote a new state, and false when the collider is out of the world, has no
// transform or is unchanged.
bool Collider::Sync() {
  if (!inWorld_) return false;
  Transform* t = OwnerOrNull() ? GetTransform() : nullptr;
  if (!t) return false;
  const glm::mat4& m = t->LocalToWorld();
  const int layer = GetSceneObject()->GetLayer();
  // Bit for bit: any change at all (also -0 for 0) syncs the body again.
  // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
  if (everSynced_ && std::memcmp(synced_, glm::value_ptr(m), sizeof synced_) == 0 &&
      object_->getBroadphaseHandle() &&
      object_->getBroadphaseHandle()->m_collisionFilterGroup == static_cast<int>(1u << layer))
    return false;
  std::memcpy(synced_, glm::value_ptr(m), sizeof synced_);
  everSynced_ = true;
  const Vector3 scale = t->LossyScale();
  const Rotation r = t->WorldRotation();
  // The shape was made unscaled, so the scale goes in here. Its sign is dropped for the extents
  // and matters only in the centre offset below.
  shape_->setLocalScaling(Bt(glm::abs(scale)));
  btTransform w;
  // The centre is scaled, then rotated, then moved: center (0, 1, 0) at scale 2 without rotation
  // lies 2 units above the object.
  w.setOrigin(Bt(t->Position() + r * (center * scale)));
  w.setRotation(btQuaternion(r.q.x, r.q.y, r.q.z, r.q.w));
  object_->setWorldTransform(w);
  // During Join there is no handle yet, and addCollisionObject receives the group instead.
  if (auto* h = object_->getBroadphaseHandle())
    h->m_collisionFilterGroup = static_cast<int>(1u << layer);
  return true;
}

Bounds Collider::GetBounds() {
  if (!inWorld_) return Bounds();
  PhysicsWorld::SyncTransforms();
  btVector3 lo, hi;
  shape_->getAabb(object_->getWorldTransform(), lo, hi);
  const Vector3 a = Gl(lo), b = Gl(hi);
  return Bounds((a + b) * 0.5f, b - a);
}

// Outside the world there is no shape to measure against, and the position comes back unchanged.
Vector3 Collider::ClosestPoint(Vector3 position) {
  if (!inWorld_) return position;
  PhysicsWorld::SyncTransforms();
  // Into the shape's space, clamp to its box of support points, and back.
  const btTransform& w = object_->getWorldTransform();
  // The object's transform has no scale and the shape's box already includes it, so lengths here
  // are in world units.
  const btVector3 local = w.invXform(Bt(position));
  btVector3 lo, hi;
  btTransform id;
  id.setIdentity();
  shape_->getAabb(id, lo, hi);
  btVector3 p = local;
  p.setMax(lo);
  p.setMin(hi);
  // A box clamp would leave a sphere's surface: for radius 0.5 and the local point (1, 1, 0) it
  // gives (0.5, 0.5, 0), while scaling to the radius gives about (0.354, 0.354, 0).
  if (shape_->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    const float radius = (hi.x() - lo.x()) / 2;
    if (local.length() > radius)
      p = local.normalized() * radius;
    else
      p = local;
  }
  return Gl(w(p));
}

// Tests this object directly, without the world's filters, so triggers and any layer can be hit.
// The hit is written only on success.
bool Collider::Raycast(const Ray& ray, PhysicsHit& hit, float maxDistance) {
  if (!inWorld_ || glm::length(ray.direction) == 0 || maxDistance <= 0) return false;
  PhysicsWorld::SyncTransforms();
  // The test needs a finite end point, so an infinite distance is cut to a million units.
  const float reach = std::isinf(maxDistance) ? 1e6f : maxDistance;
  const btVector3 from = Bt(ray.origin), to = Bt(ray.GetPoint(reach));
  btTransform f, t;
  f.setIdentity();
  t.setIdentity();
  f.setOrigin(from);
  t.setOrigin(to);
  SingleHit result(from, to);
  btCollisionWorld::rayTestSingle(f, t, object_.get(), shape_.get(), object_->getWorldTransform(),
                                  result);
  if (!result.hasHit()) return false;
  hit.point = Gl(result.m_hitPointWorld);
  hit.normal = Gl(result.m_hitNormalWorld.normalized());
  // The fraction runs from 0 at the origin to 1 at the end point: 0.25 with a reach of 20 is 5.
  hit.distance = result.m_closestHitFraction * reach;
  hit.collider = this;
  return true;
}

// The name's suffix marks a copy already made: "Ice" is replaced by "Ice (Instance)", and the next
// call returns that same copy. Changing it leaves the material it was copied from alone.
PhysicMaterial* Collider::Material() {
  if (!sharedMaterial || sharedMaterial->GetName().rfind(" (Instance)") == std::string::npos) {
    Ref<PhysicMaterial> own(new PhysicMaterial());
    if (sharedMaterial) {
      // Copied field by field, so a value added to PhysicMaterial must be added here too or the
      // copy falls back to its default.
      own->dynamicFriction = sharedMaterial->dynamicFriction;
      own->staticFriction = sharedMaterial->staticFriction;
      own->bounciness = sharedMaterial->bounciness;
      own->frictionCombine = sharedMaterial->frictionCombine;
      own->bounceCombine = sharedMaterial->bounceCombine;
      own->SetName(sharedMaterial->GetName() + " (Instance)");
    } else {
      own->SetName("Default (Instance)");
    }
    sharedMaterial = own;
  }
  return sharedMaterial.get();
}

void Collider::SetMaterial(PhysicMaterial* material) {
  sharedMaterial = Ref<PhysicMaterial>(material);
}

std::unique_ptr<btCollisionShape> Collider::MakeShape() { return nullptr; }

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape() {
  // Bullet takes half extents: size (2, 1, 1) becomes (1, 0.5, 0.5), and a negative size counts by
  // its magnitude.
  return std::make_unique<btBoxShape>(Bt(glm::abs(size) * 0.5f));
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape() {
  return std::make_unique<btSphereShape>(std::max(0.0f, radius));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape() {
  const float r = std::max(0.0f, radius);
  // Bullet's height leaves out the caps: height 2 with radius 0.5 gives 1, and height 0.8 gives 0.
  const float body = std::max(0.0f, height - 2 * r);  // a short capsule is a sphere
  if (direction == 0) return std::make_unique<btCapsuleShapeX>(r, body);
  if (direction == 2) return std::make_unique<btCapsuleShapeZ>(r, body);
  // Any direction other than 0 or 2 ends up here, along Y.
  return std::make_unique<btCapsuleShape>(r, body);
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape() {
  Mesh* mesh = sharedMesh.get();
  if (!mesh) {
    if (auto* filter = GetSceneObject()->GetComponent<MeshFilter>()) mesh = filter->mesh.get();
  }
  // Returning null keeps the collider out of the world, here and when no usable triangle is found
  // below.
  if (!mesh || mesh->vertices.empty()) return nullptr;
  auto store = std::make_shared<btTriangleMesh>();
  const auto& v = mesh->vertices;
  for (int sub = 0; sub < mesh->SubMeshCount(); ++sub) {
    const auto& idx = mesh->GetIndices(sub);
    // Whole triples only: seven indices give two triangles and the last index is ignored.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      // A triangle that names a vertex beyond the array is skipped, as reading it would run past
      // the end.
      if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
      store->addTriangle(Bt(v[idx[i]]), Bt(v[idx[i + 1]]), Bt(v[idx[i + 2]]));
    }
  }
  if (store->getNumTriangles() == 0) return nullptr;
  // The Bullet shape refers to the store without owning it, so the collider must hold it for as
  // long as the shape is in use.
  triangles_ = store;
  return std::make_unique<btBvhTriangleMeshShape>(store.get(), true);
}

}  // namespace KestoEngine
