/*
 * Reads a colour at a point by scanning the keys in order and blending the two around it.
 */
#include "kesto/particles/ColorGradient.h"

namespace KestoEngine {

void GradientKey::Describe(Fields<GradientKey>& fields) {
  fields.Add("time", &GradientKey::time, "where the key sits, 0-1")
      .Add("color", &GradientKey::color, "the colour at that point");
}

void ColorGradient::Describe(Fields<ColorGradient>& fields) {
  fields.Add("keys", &ColorGradient::keys, "the colour keys, in time order; none: white");
}

Color ColorGradient::Evaluate(float t) const {
  if (keys.empty()) return Color::White();
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    const GradientKey& b = keys[i];
    if (t > b.time) continue;
    const GradientKey& a = keys[i - 1];
    const float span = b.time - a.time;
    // The skipped keys leave a.time < t <= b.time, so the factor is above 0 and at most 1: keys at
    // 0.2 and 0.6 read at 0.3 give 0.1 / 0.4 = 0.25.
    return span > 0 ? Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
  }
  return keys.back().color;
}

}  // namespace KestoEngine
