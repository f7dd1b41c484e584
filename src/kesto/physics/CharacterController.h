// A capsule that moves only when told to, sliding along what it meets instead of passing
// through: walls turn a move into a slide, floors stop the fall and mark it grounded. It is
// itself a collider that rays hit, and it ignores triggers.
#pragma once

#include "kesto/physics/Collider.h"

namespace KestoEngine {

// Where a move touched something, as bits.
struct CollisionFlags {
  static constexpr int32_t None = 0, Sides = 1, Above = 2, Below = 4;
};

class CharacterController final : public CapsuleCollider {
  KESTO_TYPE(CharacterController, CapsuleCollider)

 public:
  CharacterController() = default;
  static void Describe(Fields<CharacterController>& fields);

  // Moves by `motion` (world units) as far as the world lets it; the flags say where it touched.
  int32_t Move(Vector3 motion);
  // Units a second of the last move.
  Vector3 Velocity() const noexcept { return velocity_; }
  bool IsGrounded() const noexcept { return (flags_ & CollisionFlags::Below) != 0; }
  int32_t LastFlags() const noexcept { return flags_; }

  float slopeLimit = 45;    // degrees: steeper ground counts as a wall
  float skinWidth = 0.01f;  // kept between the capsule and what it touches

 private:
  Vector3 velocity_{0};
  int32_t flags_ = 0;
};

}  // namespace KestoEngine
