// How the UI effects compare and store their settings: colours and vectors are the same within
// the engine's vector equality (squared distance below 1e-10), everything else by ==; a setter
// stores a changed value and then refreshes, and an unchanged one costs nothing.
#pragma once

#include <type_traits>
#include <utility>

#include "kesto/base/color/Color.h"
#include "kesto/base/maths/Vector.h"

namespace Corvath::EffectValues {

inline bool Near(const KestoEngine::Color& a, const KestoEngine::Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

inline bool Near(KestoEngine::Vector2 a, KestoEngine::Vector2 b) {
  const KestoEngine::Vector2 d = a - b;
  return d.x * d.x + d.y * d.y < 1e-10f;
}

template <class V>
bool Same(const V& a, const V& b) {
  if constexpr (std::is_same_v<V, KestoEngine::Color> || std::is_same_v<V, KestoEngine::Vector2>)
    return Near(a, b);
  else
    return a == b;
}

template <class V, class F>
void SetChanged(V& field, const std::type_identity_t<V>& value, F&& then) {
  if (Same(field, value)) return;
  field = value;
  std::forward<F>(then)();
}

}  // namespace Corvath::EffectValues
