// Seeded pseudo-random numbers. RandomGenerator is a small, fast generator whose sequence depends
// only on its seed (the same on every machine and build); Random is the engine's one shared
// generator, which scripts and components draw from, so a run with a fixed seed repeats.
#pragma once

#include <array>
#include <cstdint>

#include "kesto/base/maths/Vector.h"

namespace KestoEngine {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint32_t seed = 0) { Seed(seed); }

  void Seed(uint32_t seed);
  // The next 32 random bits.
  uint32_t NextBits();

  // Uniform in [0, 1), in steps of 2^-24.
  float Value();
  // Uniform between min and max (either may be the larger); float rounding can reach max.
  float Range(float min, float max);
  // Uniform over the integers min to max - 1, without bias; min when max <= min.
  int32_t Range(int32_t min, int32_t max);
  // Uniform inside (or on) the unit disc, the unit ball; uniform on the unit sphere.
  Vector2 InsideUnitCircle();
  Vector3 InsideUnitSphere();
  Vector3 OnUnitSphere();

  // The whole generator state, to save and restore a sequence.
  using State = std::array<uint32_t, 4>;
  State GetState() const { return state_; }
  void SetState(const State& state);

 private:
  State state_{};
};

// The engine's shared generator. Seeded with 0 at start-up and by Reset(); the app seeds it.
class Random {
 public:
  static RandomGenerator& Shared();
  static void Seed(uint32_t seed) { Shared().Seed(seed); }
  static float Value() { return Shared().Value(); }
  static float Range(float min, float max) { return Shared().Range(min, max); }
  static int32_t Range(int32_t min, int32_t max) { return Shared().Range(min, max); }
  static Vector2 InsideUnitCircle() { return Shared().InsideUnitCircle(); }
  static Vector3 InsideUnitSphere() { return Shared().InsideUnitSphere(); }
  static Vector3 OnUnitSphere() { return Shared().OnUnitSphere(); }
  // Back to the start-up seed; kesto's shutdown calls it.
  static void Reset() { Shared().Seed(0); }
};

}  // namespace KestoEngine
