// Colliders: the shapes physics queries hit and bodies collide with, on a scene object's
// transform (position, rotation and scale) and in its layer. A collider takes part while it is
// enabled on an active object. Triggers are hit by queries that ask for them and never block
// bodies or character controllers.
#pragma once

#include <memory>

#include "kesto/assets/Asset.h"
#include "kesto/base/geometry/Bounds.h"
#include "kesto/base/geometry/Ray.h"
#include "kesto/scene/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace KestoEngine {

class Collider;
class Mesh;
class Rigidbody;

// Surface values for contacts; both 0..1.
// How the values of two touching materials make one; of two different modes the later one in
// Average, Minimum, Multiply, Maximum wins.
enum class PhysicMaterialCombine : int32_t { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

class PhysicMaterial final : public Asset {
  KESTO_TYPE(PhysicMaterial, Asset)

 public:
  PhysicMaterial() = default;
  static void Describe(Fields<PhysicMaterial>& fields);
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  // The friction and bounce of a contact between two materials (null: the default material).
  static float CombinedFriction(const PhysicMaterial* a, const PhysicMaterial* b);
  static float CombinedBounce(const PhysicMaterial* a, const PhysicMaterial* b);
};

struct PhysicsHit {
  Vector3 point{0};
  Vector3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
};

class Collider : public Behaviour {
  KESTO_TYPE(Collider, Behaviour)

 public:
  static void Describe(Fields<Collider>& fields);
  ~Collider() override;

  bool isTrigger = false;
  Vector3 center{0};
  // Its contacts reach Physics::ContactModifyEvent before the solver answers them.
  bool hasModifiableContacts = false;

  // The world box around the shape (empty while the collider takes no part).
  Bounds GetBounds();
  // The point of the shape nearest to `position` (the position itself when inside).
  Vector3 ClosestPoint(Vector3 position);
  // This collider alone; hits within maxDistance.
  bool Raycast(const Ray& ray, PhysicsHit& hit, float maxDistance);

  Ref<PhysicMaterial> sharedMaterial;
  // The collider's own copy of the material, made from the shared one on first use.
  PhysicMaterial* Material();
  void SetMaterial(PhysicMaterial* material);

  Rigidbody* AttachedRigidbody() const noexcept { return body_; }

  // Implementation: the world and bodies reach the Bullet side through these.
  btCollisionObject* Object() const noexcept { return object_.get(); }
  // Brings the Bullet object to the transform; true when it moved.
  bool Sync();
  // Makes the shape again after its settings changed.
  void Rebuild();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Collider();
  // The shape in the collider's own space, scale not applied. A collider of no kind (one a
  // script made alone) has none, and takes no part in the world.
  virtual std::unique_ptr<btCollisionShape> MakeShape();

 private:
  friend class Rigidbody;
  void Join();
  void Leave();
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;
  Rigidbody* body_ = nullptr;
  bool inWorld_ = false;
  float synced_[16] = {};
  bool everSynced_ = false;
};

class BoxCollider final : public Collider {
  KESTO_TYPE(BoxCollider, Collider)

 public:
  BoxCollider() = default;
  static void Describe(Fields<BoxCollider>& fields);
  Vector3 size{1, 1, 1};

 protected:
  std::unique_ptr<btCollisionShape> MakeShape() override;
};

class SphereCollider final : public Collider {
  KESTO_TYPE(SphereCollider, Collider)

 public:
  SphereCollider() = default;
  static void Describe(Fields<SphereCollider>& fields);
  float radius = 0.5f;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape() override;
};

// Upright along `direction` (0 x, 1 y, 2 z); `height` counts the caps.
class CapsuleCollider : public Collider {
  KESTO_TYPE(CapsuleCollider, Collider)

 public:
  CapsuleCollider() = default;
  static void Describe(Fields<CapsuleCollider>& fields);
  float radius = 0.5f;
  float height = 2;
  int32_t direction = 1;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape() override;
};

// A triangle mesh: the given mesh, or the mesh of the object's mesh filter.
class MeshCollider final : public Collider {
  KESTO_TYPE(MeshCollider, Collider)

 public:
  MeshCollider() = default;
  static void Describe(Fields<MeshCollider>& fields);
  Ref<Mesh> sharedMesh;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape() override;

 private:
  std::shared_ptr<void> triangles_;  // the Bullet triangle store the shape reads
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::PhysicMaterialCombine, {"Average", 0}, {"Multiply", 1},
                 {"Minimum", 2}, {"Maximum", 3})
