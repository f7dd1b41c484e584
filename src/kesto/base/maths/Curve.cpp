/*
 * Stores keyframes in time order, evaluates the cubic between neighbouring keys, and reads and
 * writes curves as authored text. Evaluate first maps the time into the key range with WrapTime,
 * then EvaluateInside finds the segment by binary search. That search needs sorted keys, which the
 * constructor and AddKey maintain, and reading builds its result through the same constructor.
 */
#include "kesto/base/maths/Curve.h"

#include <algorithm>
#include <cmath>

#include "kesto/base/Exceptions.h"
#include "kesto/base/maths/Mathf.h"

namespace KestoEngine {
namespace {

bool EarlierTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), EarlierTime);
}

Curve Curve::Constant(float start, float end, float value) {
  return Curve({{start, value, 0.0f, 0.0f}, {end, value, 0.0f, 0.0f}});
}

Curve Curve::Linear(float start, float from, float end, float to) {
  // Equal times would divide by zero. The outer tangents are left at 0 because evaluation reads
  // only a segment's out slope at its start and in slope at its end.
  float slope = end == start ? 0.0f : (to - from) / (end - start);
  return Curve({{start, from, 0.0f, slope}, {end, to, slope, 0.0f}});
}

size_t Curve::AddKey(const Keyframe& key) {
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierTime);
  // The index is taken before the insert, which may reallocate and invalidate the iterator.
  size_t index = static_cast<size_t>(at - keys_.begin());
  keys_.insert(at, key);
  return index;
}

void Curve::RemoveKey(size_t index) {
  if (index >= keys_.size())
    throw ArgumentOutOfRangeException("curve key index " + std::to_string(index) +
                                      " is past the last of " + std::to_string(keys_.size()));
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (keys_.size() == 1) return keys_[0].value;
  return EvaluateInside(WrapTime(time));
}

float Curve::WrapTime(float time) const {
  float start = StartTime(), end = EndTime(), length = end - start;
  // The wrap modes apply strictly outside the range, so a looping curve sampled exactly at its end
  // gives the last key rather than the first.
  CurveWrap mode = time < start ? preWrap : time > end ? postWrap : CurveWrap::Clamp;
  // Keys all at one time leave no range to repeat.
  if (length <= 0.0f) mode = CurveWrap::Clamp;
  switch (mode) {
    case CurveWrap::Loop:
      // With keys from 1 to 3, time 3.5 loops to 1 + 0.5 = 1.5; ping-pong gives 1 + 1.5 = 2.5.
      return start + Mathf::Repeat(time - start, length);
    case CurveWrap::PingPong:
      return start + Mathf::PingPong(time - start, length);
    case CurveWrap::Clamp:
      break;
  }
  return Mathf::Clamp(time, start, end);
}

float Curve::EvaluateInside(float time) const {
  // The segment whose end is the first key later than time.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time, 0, 0, 0}, EarlierTime);
  // Reached when time equals the last key's, as no key is later.
  if (next == keys_.end()) return keys_.back().value;
  if (next == keys_.begin()) return keys_.front().value;
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  float span = b.time - a.time;
  // An infinite slope on either side of the segment makes it a step that holds a's value until b's
  // time; putting it in the cubic would give infinity or NaN.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  float s = (time - a.time) / span;  // span > 0: upper_bound skips keys at equal times
  // The Hermite basis in factored form: each factor keeps its sign over [0, 1], so a segment
  // that falls flat onto a key of 0 reaches it from above instead of dipping a rounding error
  // below it (the expanded 2s³ - 3s² + 1 gives -1.2e-7 just before s = 1).
  const float r = 1 - s;
  const float h00 = r * r * (1 + 2 * s), h10 = s * r * r, h01 = s * s * (3 - 2 * s),
              h11 = -s * s * r;
  // Slopes are per unit of time, so span scales them to the segment. From (0, 0) to (2, 4) with
  // both slopes 2, time 1 gives s = 0.5 and 0 + 0.5 + 2 - 0.5 = 2.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

namespace {

Keyframe ReadKey(FieldReader& in) {
  // Anything but an array counts as length 0 and fails the same check, which also keeps the writes
  // to k within its four slots.
  size_t n = in.IsArray() ? in.ArraySize() : 0;
  if (n != 2 && n != 4) in.Fail("expected a curve key as [time, value, inTangent, outTangent]");
  // The zeros give a two-number key flat tangents.
  float k[4] = {0, 0, 0, 0};
  in.ForEachElement([&](size_t i, FieldReader& e) { k[i] = static_cast<float>(e.ReadNumber()); });
  return {k[0], k[1], k[2], k[3]};
}

}  // namespace

void FieldCodecFor<Curve>::Read(void* v, FieldReader& in) const {
  if (!in.IsObject()) in.Fail("expected a curve as {\"keys\": [[time, value, in, out], ...]}");
  std::vector<Keyframe> keys;
  // A wrap that is not authored keeps Clamp.
  CurveWrap pre = CurveWrap::Clamp, post = CurveWrap::Clamp;
  in.ForEachMember([&](std::string_view name, FieldReader& member) {
    if (name == "keys") {
      if (!member.IsArray()) member.Fail("expected the curve's keys as an array");
      member.ForEachElement([&](size_t, FieldReader& k) { keys.push_back(ReadKey(k)); });
    } else if (name == "preWrap") {
      CodecOf<CurveWrap>().Read(&pre, member);
    } else if (name == "postWrap") {
      CodecOf<CurveWrap>().Read(&post, member);
    } else {
      member.Fail("unknown curve member '" + std::string(name) +
                  "' (one of: keys, preWrap, postWrap)");
    }
  });
  // The wraps are set after construction, so members may come in any order.
  Curve curve(std::move(keys));
  curve.preWrap = pre;
  curve.postWrap = post;
  *static_cast<Curve*>(v) = std::move(curve);
}

// Writes four numbers for each key and both wraps, even where they hold defaults.
std::string FieldCodecFor<Curve>::Text(const void* v) const {
  const auto& curve = *static_cast<const Curve*>(v);
  std::string out = "{\"keys\":[";
  for (const Keyframe& k : curve.Keys()) {
    const float f[4] = {k.time, k.value, k.inTangent, k.outTangent};
    out += (out.back() == '[' ? "" : ",") + detail::FloatsText(f, 4);
  }
  return out + "],\"preWrap\":" + CodecOf<CurveWrap>().Text(&curve.preWrap) +
         ",\"postWrap\":" + CodecOf<CurveWrap>().Text(&curve.postWrap) + "}";
}

}  // namespace KestoEngine
