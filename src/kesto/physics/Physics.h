// Physics queries: rays, sphere sweeps and overlaps against the colliders that take part, in
// the layers of a mask. Every query sees colliders where their transforms are now.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kesto/base/geometry/Ray.h"
#include "kesto/physics/Collider.h"
#include "kesto/physics/ContactModify.h"

namespace KestoEngine {

enum class QueryTriggerInteraction : int32_t { UseGlobal = 0, Ignore = 1, Collide = 2 };

class Physics {
 public:
  static constexpr int32_t kAllLayers = -1;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static Vector3 gravity;
  // Whether queries hit triggers when they don't say.
  static bool queriesHitTriggers;
  // Whether the world steps by itself each fixed step.
  static bool autoSimulation;
  // Called once a step, before the solver, with the contacts of colliders that ask for it.
  static ContactModifyHandler ContactModifyEvent;

  // The nearest hit within maxDistance.
  static bool Raycast(const Ray& ray, PhysicsHit* hit = nullptr, float maxDistance = kInfinity,
                      int32_t layerMask = kAllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit, one per collider, nearest first.
  static std::vector<PhysicsHit> RaycastAll(
      const Ray& ray, float maxDistance = kInfinity, int32_t layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // As RaycastAll into the caller's buffer, which it never grows; answers how many it filled.
  static int RaycastNonAlloc(const Ray& ray, std::span<PhysicsHit> hits,
                             float maxDistance = kInfinity, int32_t layerMask = kAllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Brings every collider to its transform now (queries do this by themselves).
  static void SyncTransforms();

  // The layer matrix: colliders of two ignoring layers pass through each other and raise no
  // trigger notices. Queries are not affected.
  static void IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int32_t layer1, int32_t layer2);
};

}  // namespace KestoEngine
