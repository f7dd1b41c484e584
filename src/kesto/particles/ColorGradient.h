// Colours over a range of 0..1 (a particle's life, a trail's length): keys with a time and a
// colour, joined linearly, holding the end keys' colours outside them. No keys reads white.
//
// Authored as {"keys": [{"time": 0, "color": "#FFFFFFFF"}, {"time": 1, "color": [1, 1, 1, 0]}]}.
#pragma once

#include <vector>

#include "kesto/base/color/Color.h"
#include "kesto/base/objects/Fields.h"

namespace KestoEngine {

struct GradientKey {
  static constexpr const char* kRecordName = "GradientKey";
  float time = 0;  // 0..1
  Color color = Color::White();
  static void Describe(Fields<GradientKey>& fields);
};

struct ColorGradient {
  static constexpr const char* kRecordName = "ColorGradient";
  std::vector<GradientKey> keys;  // in time order
  static void Describe(Fields<ColorGradient>& fields);

  bool Empty() const noexcept { return keys.empty(); }
  Color Evaluate(float t) const;
};

}  // namespace KestoEngine
