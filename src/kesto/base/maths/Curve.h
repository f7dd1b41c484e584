// Curves of one float over time: keys with a value and in and out slopes, joined by cubic Hermite
// segments, and a wrap mode for times before the first key and after the last. With no keys a
// curve reads 0 everywhere; with one, that key's value.
//
// Authored as {"keys": [[time, value, inTangent, outTangent], ...], "preWrap": "Clamp",
// "postWrap": "Loop"}; a key may be [time, value] (flat), both wraps default to Clamp, and keys
// may come in any order.
#pragma once

#include <span>
#include <vector>

#include "kesto/base/objects/Fields.h"

namespace KestoEngine {

// What a curve does outside its keys' time range.
enum class CurveWrap {
  Clamp,    // holds the end key's value
  Loop,     // repeats the range
  PingPong  // repeats it forward, then backward
};

struct Keyframe {
  float time = 0.0f;  // seconds, or whatever unit the curve's user reads it in
  float value = 0.0f;
  float inTangent = 0.0f;   // slope (value a unit of time) arriving at the key
  float outTangent = 0.0f;  // slope leaving it; an infinite one holds the value until the next key
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys);

  // A flat line at value from start to end.
  static Curve Constant(float start, float end, float value);
  // A straight line from (start, from) to (end, to).
  static Curve Linear(float start, float from, float end, float to);

  float Evaluate(float time) const;

  // Adds a key in time order (after any key at the same time); returns its index.
  size_t AddKey(const Keyframe& key);
  void RemoveKey(size_t index);
  std::span<const Keyframe> Keys() const { return keys_; }
  size_t KeyCount() const { return keys_.size(); }
  // The time of the first and last key; 0 with no keys.
  float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
  float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  CurveWrap preWrap = CurveWrap::Clamp;
  CurveWrap postWrap = CurveWrap::Clamp;

 private:
  float WrapTime(float time) const;
  float EvaluateInside(float time) const;
  std::vector<Keyframe> keys_;  // sorted by time; equal times keep their insertion order
};

template <>
struct FieldCodecFor<Curve> : FieldCodec {
  FieldKind Kind() const override { return FieldKind::Curve; }
  std::string TypeName() const override { return "Curve"; }
  void Read(void* v, FieldReader& in) const override;
  void Copy(void* d, const void* s, const CloneMap&) const override {
    *static_cast<Curve*>(d) = *static_cast<const Curve*>(s);
  }
  std::string Text(const void* v) const override;
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::CurveWrap, {"Clamp", 0}, {"Loop", 1}, {"PingPong", 2})
