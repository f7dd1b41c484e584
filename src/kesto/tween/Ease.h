// The easing curves of the tween library: one table of functions from elapsed time to progress.
// Progress runs from 0 at the start to 1 at the end; overshooting curves (back, elastic) leave
// that range on the way.
#pragma once

#include <cstdint>

namespace KestoEngine {

enum class Ease : int32_t {
  Unset,
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
  InternalZero,    // always 0: a tween of zero duration
  InternalCustom,  // the tween's own function or curve
};

// Progress of `ease` after `time` of `duration` seconds. `overshoot` is the back curves'
// overshoot and the elastic curves' amplitude; `period` the elastic curves' period (0 picks one)
// and, for the flash curves, their power. A duration of 0 gives 1.
float Evaluate(Ease ease, float time, float duration, float overshoot, float period);

// One curve of the table: (x = time / duration in [0, 1], duration, overshoot, period) ->
// progress.
using EaseCurve = float (*)(float x, float duration, float overshoot, float period);
// The curve Evaluate uses for `ease`, for callers that ease many times with one curve; null for
// the tween's own function or curve and for a value outside the table.
EaseCurve CurveOf(Ease ease) noexcept;

// The default overshoot of the back curves.
inline constexpr float kDefaultOvershoot = 1.70158f;

namespace ease {

template <Ease... Ks>
struct EaseList {};

// The polynomial curves, which need neither the duration nor the shape's settings: the table
// above uses these, and a running tween's step inlines them (x = time / duration, in [0, 1]).
using Polynomials = EaseList<Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
                             Ease::InCubic, Ease::OutCubic, Ease::InOutCubic>;

template <Ease... Ks>
inline constexpr bool Among(Ease ease, EaseList<Ks...>) noexcept {
  return ((ease == Ks) || ...);
}

inline constexpr bool IsPolynomial(Ease ease) noexcept { return Among(ease, Polynomials{}); }

template <Ease K>
inline float Polynomial(float x) noexcept {
  static_assert(IsPolynomial(K));
  const auto in = [](float v) noexcept {
    if constexpr (K >= Ease::InCubic) return v * v * v;
    return v * v;
  };
  if constexpr (K == Ease::Linear) return x;
  if constexpr (K == Ease::InQuad || K == Ease::InCubic) return in(x);
  if constexpr (K == Ease::OutQuad || K == Ease::OutCubic) return 1 - in(1 - x);
  if constexpr (K == Ease::InOutQuad || K == Ease::InOutCubic)
    return x < 0.5f ? in(2 * x) / 2 : 1 - in(2 - 2 * x) / 2;
}

}  // namespace ease

}  // namespace KestoEngine
