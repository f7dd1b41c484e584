/*
 * Implements the interpolation, easing, wrapping and vector helpers that need more than an inline
 * line. The angle helpers and PingPong reduce to Repeat, which handles negative inputs, and the
 * vector functions build on Magnitude and Normalize. Nothing is kept between calls: SmoothDamp's
 * state is the velocity reference, which the caller must pass back on the next step.
 */
#include "kesto/base/maths/Mathf.h"

#include <algorithm>

namespace KestoEngine::Mathf {

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  // Also works for a descending range: from 10 to 0, value 7.5 gives -2.5 / -10 = 0.25.
  return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

namespace {

// The spring's decay over one step: a cheap, close fit of exp(-omega * dt).
float SpringDecay(float omega, float deltaTime) {
  float x = omega * deltaTime;
  // At x = 1 this gives 1 / 2.715 = 0.3683, against 0.3679 for exp(-1).
  return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  // Written as a negated test so that a NaN step also returns early, leaving velocity untouched.
  if (!(deltaTime > 0.0f)) return current;
  // The floor keeps omega finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float decay = SpringDecay(omega, deltaTime);
  float maxChange = maxSpeed * smoothTime;
  // Limiting the gap limits the speed. The spring then chases a nearer, temporary target, while
  // goal keeps the real one for the arrival check.
  float change = Clamp(current - target, -maxChange, maxChange);
  float goal = target;
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  // From 0 to 10 at rest, with smoothTime 1, deltaTime 0.5 and no speed limit: omega 2, decay
  // 0.3683, change and temp both -10, so out = 10 - 20 * 0.3683 = 2.63.
  float out = target + (change + temp) * decay;
  // Never overshoot the goal: arriving stops the spring there.
  if ((goal - current > 0.0f) == (out > goal)) {
    out = goal;
    velocity = 0.0f;
  }
  return out;
}

bool Approximately(float a, float b) {
  float scale = std::max(std::fabs(a), std::fabs(b));
  // The tolerance is relative, about 0.001 at 1000, with a fixed floor that takes over when both
  // magnitudes are below roughly 0.95.
  return std::fabs(b - a) < std::max(1e-6f * scale, Epsilon * 8.0f);
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  // floor rather than truncation makes negatives wrap upward: t = -1 with length 3 gives -1 + 3 =
  // 2.
  float r = t - std::floor(t / length) * length;
  // Rounding can land exactly on length (a tiny negative t); that is the start of the range.
  return r >= length || r < 0.0f ? 0.0f : r;
}

float PingPong(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  t = Repeat(t, length * 2.0f);
  // One period is up and back, twice the length: t = 2.5 with length 2 gives 2 - 0.5 = 1.5.
  return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
  return d > 180.0f ? d - 360.0f : d;
}

float WrapDegrees(float degrees) {
  float r = Repeat(degrees, 360.0f);
  return r == 0.0f ? 0.0f : r;  // no -0
}

float Magnitude(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float Magnitude(const Vector2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Vector3 Normalize(const Vector3& v) {
  float m = Magnitude(v);
  return m > 1e-5f ? v / m : Vector3(0.0f);
}

Vector2 Normalize(const Vector2& v) {
  float m = Magnitude(v);
  return m > 1e-5f ? v / m : Vector2(0.0f);
}

float Distance(const Vector3& a, const Vector3& b) { return Magnitude(b - a); }
float Distance(const Vector2& a, const Vector2& b) { return Magnitude(b - a); }

float Angle(const Vector3& from, const Vector3& to) {
  float denominator = std::sqrt((from.x * from.x + from.y * from.y + from.z * from.z) *
                                (to.x * to.x + to.y * to.y + to.z * to.z));
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos returns NaN.
  float cosine = Clamp((from.x * to.x + from.y * to.y + from.z * to.z) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Rad2Deg;
}

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
  t = Clamp01(t);
  float lengthA = Magnitude(a), lengthB = Magnitude(b);
  // A vector this short has no usable direction, so the blend is linear.
  if (lengthA < 1e-6f || lengthB < 1e-6f) return LerpUnclamped(a, b, t);
  Vector3 da = a / lengthA, db = b / lengthB;
  float length = lengthA + (lengthB - lengthA) * t;
  float cosine = Clamp(da.x * db.x + da.y * db.y + da.z * db.z, -1.0f, 1.0f);
  // Nearly parallel directions leave almost nothing perpendicular to normalise, and a renormalised
  // linear blend is very close to the arc.
  if (cosine > 0.9995f) return Normalize(LerpUnclamped(da, db, t)) * length;
  float angle = std::acos(cosine);
  Vector3 across;
  if (cosine < -0.9995f) {
    // Opposite directions: any perpendicular plane will do; take one that is stable.
    across = std::fabs(da.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    // Removes the part along da. The axis chosen above is never close to parallel with da, so
    // enough remains to normalise.
    across = Normalize(across - da * (da.x * across.x + da.y * across.y + da.z * across.z));
  } else {
    across = Normalize(db - da * cosine);
  }
  float turned = angle * t;
  // da and across are perpendicular unit vectors spanning the turn. From (1, 0, 0) to (0, 3, 0) at
  // t = 0.5, the turn is 45 degrees and the length 2, giving about (1.41, 1.41, 0).
  return (da * std::cos(turned) + across * std::sin(turned)) * length;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
  Vector3 d = target - current;
  float distance = Magnitude(d);
  // The zero test matters for a negative maxDistance, which would otherwise let 0 / 0 through.
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + d / distance * maxDistance;
}

Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistance) {
  Vector2 d = target - current;
  float distance = Magnitude(d);
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + d / distance * maxDistance;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float maxSpeed, float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float decay = SpringDecay(omega, deltaTime);
  // Limited by length rather than per axis, so the direction toward the target is kept.
  Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  Vector3 goal = target;
  Vector3 moved = current - change;
  Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vector3 out = moved + (change + temp) * decay;
  Vector3 toGoal = goal - current, past = out - goal;
  // A positive dot product means out lies beyond the goal in the direction of travel.
  if (toGoal.x * past.x + toGoal.y * past.y + toGoal.z * past.z > 0.0f) {
    out = goal;
    velocity = Vector3(0.0f);
  }
  return out;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  float m = Magnitude(v);
  // (3, 4, 0) limited to 2 is scaled by 2 / 5 to (1.2, 1.6, 0).
  return m > maxLength && m > 0.0f ? v * (maxLength / m) : v;
}

}  // namespace KestoEngine::Mathf
