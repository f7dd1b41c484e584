#include "kesto/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>

namespace KestoEngine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2;

// The curves read x = time / duration, in [0, 1].
float Bounce(float x) {
  constexpr float n = 7.5625f, k = 2.75f;
  if (x < 1 / k) return n * x * x;
  if (x < 2 / k) return n * (x - 1.5f / k) * (x - 1.5f / k) + 0.75f;
  if (x < 2.5f / k) return n * (x - 2.25f / k) * (x - 2.25f / k) + 0.9375f;
  return n * (x - 2.625f / k) * (x - 2.625f / k) + 0.984375f;
}

// Elastic curves: `a` is the amplitude (at least 1), `p` the period in seconds, 0 for a share
// of the duration; answers the period and the phase shift as shares of the duration.
void ElasticShape(float a, float p, float d, float defaultShare, float& period, float& shift,
                  float& amp) {
  period = p == 0 ? defaultShare : p / d;
  amp = a < 1 ? 1 : a;
  shift = a < 1 ? period / 4 : period / (2 * kPi) * std::asin(1 / amp);
}

float InElastic(float x, float d, float a, float p) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  float period, shift, amp;
  ElasticShape(a, p, d, 0.3f, period, shift, amp);
  const float y = x - 1;
  return -(amp * std::pow(2.0f, 10 * y) * std::sin((y - shift) * (2 * kPi) / period));
}

float OutElastic(float x, float d, float a, float p) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  float period, shift, amp;
  ElasticShape(a, p, d, 0.3f, period, shift, amp);
  return amp * std::pow(2.0f, -10 * x) * std::sin((x - shift) * (2 * kPi) / period) + 1;
}

float InOutElastic(float x, float d, float a, float p) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  float period, shift, amp;
  ElasticShape(a, p, d, 0.45f, period, shift, amp);
  const float y = 2 * x - 1;
  const float wave = std::sin((y - shift) * (2 * kPi) / period);
  if (y < 0) return -0.5f * amp * std::pow(2.0f, 10 * y) * wave;
  return 0.5f * amp * std::pow(2.0f, -10 * y) * wave + 1;
}

float InOut(float (*in)(float), float x) {
  return x < 0.5f ? in(2 * x) / 2 : 1 - in(2 - 2 * x) / 2;
}
float Pow4(float x) { return x * x * x * x; }
float Pow5(float x) { return x * x * x * x * x; }
float Expo(float x) { return x <= 0 ? 0 : std::pow(2.0f, 10 * (x - 1)); }
float Circ(float x) { return 1 - std::sqrt(std::max(0.0f, 1 - x * x)); }

// Flash: the value goes back and forth between start and end `steps` times (an even count ends
// at the start). A positive power makes the flashes grow toward the end, a negative one fade;
// what they lose follows the plain linear progress. `shape` 0 is linear, 1 in, 2 out, 3 in-out.
float Flash(float x, float steps, float power, int shape) {
  steps = std::max(1.0f, std::round(steps));
  const float phase = x * steps;
  const auto index = static_cast<int64_t>(std::floor(phase));
  const float f = phase - static_cast<float>(index);
  float v = index % 2 == 0 ? f : 1 - f;
  if (shape == 1) v = v * v;
  if (shape == 2) v = 1 - (1 - v) * (1 - v);
  if (shape == 3) v = v < 0.5f ? 2 * v * v : 1 - 2 * (1 - v) * (1 - v);
  if (power == 0) return v;
  const float amp = power > 0 ? std::pow(x, power) : std::pow(1 - x, -power);
  return v * amp + x * (1 - amp);
}

// x = time / duration; d = duration; s = overshoot or amplitude; p = period.
const EaseCurve kCurves[] = {
    /* Unset */ [](float x, float, float, float) { return ease::Polynomial<Ease::OutQuad>(x); },
    /* Linear */ [](float x, float, float, float) { return ease::Polynomial<Ease::Linear>(x); },
    /* InSine */ [](float x, float, float, float) { return 1 - std::cos(x * kHalfPi); },
    /* OutSine */ [](float x, float, float, float) { return std::sin(x * kHalfPi); },
    /* InOutSine */ [](float x, float, float, float) { return -0.5f * (std::cos(kPi * x) - 1); },
    /* InQuad */ [](float x, float, float, float) { return ease::Polynomial<Ease::InQuad>(x); },
    /* OutQuad */ [](float x, float, float, float) { return ease::Polynomial<Ease::OutQuad>(x); },
    /* InOutQuad */
    [](float x, float, float, float) { return ease::Polynomial<Ease::InOutQuad>(x); },
    /* InCubic */ [](float x, float, float, float) { return ease::Polynomial<Ease::InCubic>(x); },
    /* OutCubic */ [](float x, float, float, float) { return ease::Polynomial<Ease::OutCubic>(x); },
    /* InOutCubic */
    [](float x, float, float, float) { return ease::Polynomial<Ease::InOutCubic>(x); },
    /* InQuart */ [](float x, float, float, float) { return Pow4(x); },
    /* OutQuart */ [](float x, float, float, float) { return 1 - Pow4(1 - x); },
    /* InOutQuart */ [](float x, float, float, float) { return InOut(Pow4, x); },
    /* InQuint */ [](float x, float, float, float) { return Pow5(x); },
    /* OutQuint */ [](float x, float, float, float) { return 1 - Pow5(1 - x); },
    /* InOutQuint */ [](float x, float, float, float) { return InOut(Pow5, x); },
    /* InExpo */ [](float x, float, float, float) { return Expo(x); },
    /* OutExpo */ [](float x, float, float, float) { return x >= 1 ? 1.0f : 1 - Expo(1 - x); },
    /* InOutExpo */
    [](float x, float, float, float) { return x >= 1 ? 1.0f : InOut(Expo, x); },
    /* InCirc */ [](float x, float, float, float) { return Circ(x); },
    /* OutCirc */ [](float x, float, float, float) { return 1 - Circ(1 - x); },
    /* InOutCirc */ [](float x, float, float, float) { return InOut(Circ, x); },
    /* InElastic */ InElastic,
    /* OutElastic */ OutElastic,
    /* InOutElastic */ InOutElastic,
    /* InBack */ [](float x, float, float s, float) { return x * x * ((s + 1) * x - s); },
    /* OutBack */
    [](float x, float, float s, float) {
      const float y = x - 1;
      return y * y * ((s + 1) * y + s) + 1;
    },
    /* InOutBack */
    [](float x, float, float s, float) {
      s *= 1.525f;
      if (x < 0.5f) return 2 * x * x * ((s + 1) * 2 * x - s);
      const float y = 2 * x - 2;
      return 0.5f * (y * y * ((s + 1) * y + s) + 2);
    },
    /* InBounce */ [](float x, float, float, float) { return 1 - Bounce(1 - x); },
    /* OutBounce */ [](float x, float, float, float) { return Bounce(x); },
    /* InOutBounce */
    [](float x, float, float, float) {
      return x < 0.5f ? (1 - Bounce(1 - 2 * x)) / 2 : (1 + Bounce(2 * x - 1)) / 2;
    },
    /* Flash */ [](float x, float, float s, float p) { return Flash(x, s, p, 0); },
    /* InFlash */ [](float x, float, float s, float p) { return Flash(x, s, p, 1); },
    /* OutFlash */ [](float x, float, float s, float p) { return Flash(x, s, p, 2); },
    /* InOutFlash */ [](float x, float, float s, float p) { return Flash(x, s, p, 3); },
    /* InternalZero */ [](float, float, float, float) { return 1.0f; },
    /* InternalCustom */ [](float x, float, float, float) { return x; },
};

static_assert(std::size(kCurves) == static_cast<size_t>(Ease::InternalCustom) + 1);

}  // namespace

float Evaluate(Ease ease, float time, float duration, float overshoot, float period) {
  if (duration <= 0) return 1;
  const auto i = static_cast<size_t>(ease);
  if (i >= std::size(kCurves)) return time / duration;
  const float x = std::clamp(time / duration, 0.0f, 1.0f);
  return kCurves[i](x, duration, overshoot, period);
}

EaseCurve CurveOf(Ease ease) noexcept {
  const auto i = static_cast<size_t>(ease);
  if (i >= std::size(kCurves) || ease == Ease::InternalCustom) return nullptr;
  return kCurves[i];
}

}  // namespace KestoEngine
