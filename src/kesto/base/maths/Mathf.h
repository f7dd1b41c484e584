// Scalar and vector helpers that scripts and components share: clamping, interpolation, easing
// toward a target, angle arithmetic, and the one float-to-int conversion and the one
// half-to-even rounding of the engine. All of it is 32-bit float unless a signature says double.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

#include "kesto/base/maths/Vector.h"

namespace KestoEngine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = std::numeric_limits<float>::epsilon();

// ---- conversion and rounding ---------------------------------------------------------------

// The float-to-int conversion: truncates toward zero and saturates. NaN gives 0, +inf and values
// past the top give the largest I, -inf and values past the bottom the smallest.
template <std::integral I = int32_t>
constexpr I ToInt(double x) {
  if (x != x) return 0;
  if (x >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
  if (x <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
  return static_cast<I>(x);
}

// The half-to-even rounding: to the nearest whole number, and a tie to the even one
// (0.5 -> 0, 1.5 -> 2, -2.5 -> -2). NaN and infinities come back unchanged. It does not depend on
// the floating-point environment's rounding mode.
template <std::floating_point F>
F RoundHalfEven(F x) {
  F below = std::floor(x);
  F fraction = x - below;  // exact for any float: both share its exponent range
  if (fraction > F(0.5)) return below + F(1);
  if (fraction < F(0.5)) return below;
  return std::fmod(below, F(2)) == F(0) ? below : below + F(1);
}

inline int32_t RoundToInt(float x) { return ToInt(RoundHalfEven(x)); }
inline int32_t FloorToInt(float x) { return ToInt(std::floor(x)); }
inline int32_t CeilToInt(float x) { return ToInt(std::ceil(x)); }

// ---- scalars -------------------------------------------------------------------------------

inline float Clamp(float value, float min, float max) {
  return value < min ? min : value > max ? max : value;
}
inline int32_t Clamp(int32_t value, int32_t min, int32_t max) {
  return value < min ? min : value > max ? max : value;
}
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

// From a to b by t, t clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where value lies between a and b, in [0, 1]; 0 when a equals b.
float InverseLerp(float a, float b, float value);

// Moves current toward target by at most maxDelta; a negative maxDelta moves away.
float MoveTowards(float current, float target, float maxDelta);

// Eases current toward target like a critically damped spring that reaches it in about
// smoothTime seconds, at no more than maxSpeed units a second. velocity is the caller's state
// (units a second) and is updated. A deltaTime of 0 or less leaves both unchanged.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime) {
  return SmoothDamp(current, target, velocity, smoothTime, std::numeric_limits<float>::infinity(),
                    deltaTime);
}

// Equal within a few float steps of the larger magnitude (and near zero, of epsilon).
bool Approximately(float a, float b);

// t wrapped into [0, length); 0 when length is not positive.
float Repeat(float t, float length);
// t bounced between 0 and length: up, down, up... 0 when length is not positive.
float PingPong(float t, float length);
// The shortest signed difference from current to target, degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// An angle in degrees brought into [0, 360).
float WrapDegrees(float degrees);

// ---- vectors -------------------------------------------------------------------------------

float Magnitude(const Vector3& v);
float Magnitude(const Vector2& v);
// v scaled to length 1; the zero vector (and anything too short to scale) gives zero.
Vector3 Normalize(const Vector3& v);
Vector2 Normalize(const Vector2& v);
float Distance(const Vector3& a, const Vector3& b);
float Distance(const Vector2& a, const Vector2& b);
// The unsigned angle between two directions, degrees in [0, 180]; 0 when either is zero.
float Angle(const Vector3& from, const Vector3& to);

inline Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * t;
}

// Spherical interpolation of two vectors: the direction turns along the great arc and the length
// goes linearly from |a| to |b|; t clamped to [0, 1].
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistance);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float maxSpeed, float deltaTime);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);

}  // namespace KestoEngine::Mathf
