// The process's physics world on Bullet: colliders join it while they take part; the frame
// loop steps it once a fixed step; queries first bring moved colliders up to date. Internal to
// kesto/physics: the engine's API is Physics, the colliders, Rigidbody and CharacterController.
#pragma once

#include <vector>

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace KestoEngine {

class Collider;
class Rigidbody;

class PhysicsWorld {
 public:
  static btDiscreteDynamicsWorld& World();
  static void Add(Collider* c);
  static void Remove(Collider* c);
  static void AddBody(Rigidbody* b);
  static void RemoveBody(Rigidbody* b);
  // Moves every collider to its transform; bounding boxes follow.
  static void SyncTransforms();
  // One fixed step: sync, step the bodies, write them back to their transforms.
  static void Step(float dt);
  static Collider* ColliderOf(const btCollisionObject* o);
  // The layer matrix (layers 0 to 31, checked by the caller).
  static void SetIgnore(int a, int b, bool ignore);
  static bool Ignores(int a, int b);
  static const std::vector<Collider*>& Colliders();
  static void Reset();
};

}  // namespace KestoEngine
