// Contact modification: before the solver answers a step's contacts, code can look at the
// contact points of pairs whose colliders ask for it (`Collider::hasModifiableContacts`) and
// drop some of them, so that those bodies pass through each other there (a one-way platform,
// a ghost that walks through walls). Physics::ContactModifyEvent hears each step's pairs.
#pragma once

#include <vector>

#include "kesto/base/Callback.h"
#include "kesto/base/maths/Vector.h"
#include "kesto/base/objects/Object.h"

class btPersistentManifold;

namespace KestoEngine {

class Collider;

// The world a step runs in. The process has one, valid while physics is open.
class PhysicsScene final : public Object {
  KESTO_TYPE(PhysicsScene, Object)

 public:
  PhysicsScene() = default;
  bool IsValid() const noexcept { return valid_; }

  // The process's physics scene.
  static PhysicsScene* Default();
  static void Invalidate();

 private:
  bool valid_ = true;
};

// The contact points between two colliders in one step.
class ModifiableContactPair {
 public:
  ModifiableContactPair(Collider* a, Collider* b, btPersistentManifold* manifold);
  Collider* GetCollider() const noexcept { return a_; }
  Collider* GetOtherCollider() const noexcept { return b_; }
  int ContactCount() const noexcept { return static_cast<int>(ignored_.size()); }
  // World position of point i on the first collider's surface; throws
  // ArgumentOutOfRangeException outside 0 .. ContactCount() - 1.
  Vector3 GetPoint(int i) const;
  // From the other collider towards the first, unit length.
  Vector3 GetNormal(int i) const;
  // Negative: how far the shapes overlap there.
  float GetSeparation(int i) const;
  // The solver leaves the point alone: the bodies do not push each other apart there.
  void IgnoreContact(int i);
  bool IsIgnored(int i) const;

  // Drops the ignored points from the step's contacts.
  void Apply();

 private:
  void Check(int i) const;
  Collider* a_;
  Collider* b_;
  btPersistentManifold* manifold_;
  std::vector<bool> ignored_;
};

// The pairs of one step, open only while the event that receives them runs: afterwards they
// belong to a finished step, and every access throws InvalidOperationException.
class ModifiableContactPairs final : public Object {
  KESTO_TYPE(ModifiableContactPairs, Object)

 public:
  ModifiableContactPairs() = default;
  int Length() const;
  ModifiableContactPair& At(int i);
  bool IsOpen() const noexcept { return open_; }

  std::vector<ModifiableContactPair>& Pairs() noexcept { return pairs_; }
  void Close() noexcept { open_ = false; }

 private:
  std::vector<ModifiableContactPair> pairs_;
  bool open_ = true;
};

using ContactModifyHandler = ActionOf<PhysicsScene*, ModifiableContactPairs*>;

// Gathers the manifolds of pairs that ask for modification, calls the handler and applies what
// it dropped. Run by the physics world before each solve.
void ModifyContacts(const ContactModifyHandler& handler,
                    const std::vector<btPersistentManifold*>& manifolds);

}  // namespace KestoEngine
