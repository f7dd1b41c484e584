/*
 * Turns one 128-bit state into random bits, floats, integers and points. Seeding expands the seed
 * through SplitMix and stores it with SetState; NextBits advances the state, and the other draws
 * reach it directly or by way of Value. The bounded integer draw and the shape draws may reject
 * values, so one call can use up several outputs and shift whatever is drawn after it.
 */
#include "kesto/base/maths/Random.h"

#include <cmath>

namespace KestoEngine {
namespace {

// Spreads a 32-bit seed over the state so that near seeds give unrelated sequences.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must stay within 1 to 31, because k of 0 would shift by 32, which is undefined.
uint32_t RotateLeft(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void RandomGenerator::Seed(uint32_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix(x), b = SplitMix(x);
  SetState({static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
            static_cast<uint32_t>(b >> 32)});
}

void RandomGenerator::SetState(const State& state) {
  state_ = state;
  // An all-zero state would only ever give zeros.
  if (state_[0] == 0 && state_[1] == 0 && state_[2] == 0 && state_[3] == 0) state_[0] = 1;
}

uint32_t RandomGenerator::NextBits() {
  // xoshiro128**
  uint32_t* s = state_.data();
  uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
  uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = RotateLeft(s[3], 11);
  return result;
}

float RandomGenerator::Value() {
  // 24 bits fit a float exactly, so the largest result is 16777215/16777216 and never rounds up to
  // 1.
  return static_cast<float>(NextBits() >> 8) * (1.0f / 16777216.0f);
}

float RandomGenerator::Range(float min, float max) { return min + (max - min) * Value(); }

int32_t RandomGenerator::Range(int32_t min, int32_t max) {
  if (max <= min) return min;
  // Subtracting in 64 bits keeps wide ranges from overflowing: from -2^31 to 2^31-1, span is
  // 2^32-1.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  // Multiply-shift with rejection of the short end of the range.
  uint64_t m = static_cast<uint64_t>(NextBits()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    // This is 2^32 mod span. With span 6 it is 4, so products with a low half of 0 to 3 are
    // redrawn, leaving each result equally many inputs.
    uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<uint64_t>(NextBits()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

Vector2 RandomGenerator::InsideUnitCircle() {
  for (;;) {
    Vector2 p(Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f);
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

Vector3 RandomGenerator::InsideUnitSphere() {
  for (;;) {
    Vector3 p(Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f);
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

Vector3 RandomGenerator::OnUnitSphere() {
  for (;;) {
    Vector3 p = InsideUnitSphere();
    float squared = p.x * p.x + p.y * p.y + p.z * p.z;
    // Points within 0.01 of the centre are redrawn, which keeps the divisor well away from zero.
    if (squared > 1e-4f) return p / std::sqrt(squared);
  }
}

RandomGenerator& Random::Shared() {
  static RandomGenerator generator(0);
  return generator;
}

}  // namespace KestoEngine
