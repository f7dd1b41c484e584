// Colour gradients: colour keys and alpha keys over 0..1, each blended linearly between its keys
// and held past the ends. Authored as {"colorKeys": [[time, r, g, b], ...],
// "alphaKeys": [[time, a], ...]}; keys may come in any order.
#pragma once

#include <vector>

#include "kesto/base/color/Color.h"
#include "kesto/base/objects/Fields.h"

namespace KestoEngine {

struct GradientColorKey {
  Color color;
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

class Gradient {
 public:
  Gradient() = default;
  // Keys are sorted by time. With no colour keys the colour is white; with no alpha keys, 1.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& ColorKeys() const noexcept { return colorKeys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const noexcept { return alphaKeys_; }
  Color Evaluate(float time) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

template <>
struct FieldCodecFor<Gradient> : FieldCodec {
  FieldKind Kind() const override { return FieldKind::Record; }
  std::string TypeName() const override { return "Gradient"; }
  void Read(void* v, FieldReader& in) const override;
  void Copy(void* d, const void* s, const CloneMap&) const override {
    *static_cast<Gradient*>(d) = *static_cast<const Gradient*>(s);
  }
  std::string Text(const void* v) const override;
};

}  // namespace KestoEngine
