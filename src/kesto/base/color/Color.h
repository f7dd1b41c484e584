// Colours: RGBA in floats (0..1 in normal use, not clamped) and the 8-bit form that pixels and
// vertex colours use. Authored as "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] (alpha may be left out).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kesto/base/maths/Vector.h"
#include "kesto/base/objects/Fields.h"

namespace KestoEngine {

struct Color32;

struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f)
      : r(red), g(green), b(blue), a(alpha) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  // "#RRGGBB" or "#RRGGBBAA", hex digits in either case; nullopt for anything else.
  static std::optional<Color> ParseHex(std::string_view text);
  // "#RRGGBBAA" in capitals, each channel clamped to 0..1 and rounded to 8 bits.
  std::string ToHex() const;

  // From a to b by t, t clamped to [0, 1].
  static Color Lerp(const Color& a, const Color& b, float t);

  Vector4 ToVector() const { return {r, g, b, a}; }
  Color32 To32() const;

  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  bool operator==(const Color& o) const = default;
};

// An 8-bit-a-channel colour.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;

  constexpr Color32() = default;
  constexpr Color32(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
      : r(red), g(green), b(blue), a(alpha) {}

  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  bool operator==(const Color32& o) const = default;
};

template <>
struct FieldCodecFor<Color> : FieldCodec {
  FieldKind Kind() const override { return FieldKind::Color; }
  std::string TypeName() const override { return "Color"; }
  void Read(void* v, FieldReader& in) const override;
  void Copy(void* d, const void* s, const CloneMap&) const override {
    *static_cast<Color*>(d) = *static_cast<const Color*>(s);
  }
  std::string Text(const void* v) const override {
    const auto& c = *static_cast<const Color*>(v);
    const float f[4] = {c.r, c.g, c.b, c.a};
    return detail::FloatsText(f, 4);
  }
};

}  // namespace KestoEngine
