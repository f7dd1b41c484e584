/*
 * Converts colours between floats, 8-bit channels and hex text, blends them, and reads them from
 * authored fields. Hex text passes through Color32 in both directions, and the field reader hands
 * strings to ParseHex(), so both accept the same spellings.
 */
#include "kesto/base/color/Color.h"

#include <fmt/format.h>

#include "kesto/base/maths/Mathf.h"

namespace KestoEngine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Clamping comes first so that the result fits a byte: 0.2 gives 51, and 2.0 gives 255 instead of
// wrapping.
uint8_t To8Bit(float channel) {
  return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

}  // namespace

std::optional<Color> Color::ParseHex(std::string_view text) {
  // Only lengths 7 and 9 pass, so the loop below always finds its digits in pairs. "#FF8000" gives
  // 255, 128, 0 and keeps the preset alpha of 255.
  if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  uint8_t channels[4] = {0, 0, 0, 255};
  for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[c] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return Color32(channels[0], channels[1], channels[2], channels[3]).ToColor();
}

std::string Color::ToHex() const {
  Color32 c = To32();
  return fmt::format("#{:02X}{:02X}{:02X}{:02X}", c.r, c.g, c.b, c.a);
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Color32 Color::To32() const { return {To8Bit(r), To8Bit(g), To8Bit(b), To8Bit(a)}; }

void FieldCodecFor<Color>::Read(void* v, FieldReader& in) const {
  Color& out = *static_cast<Color*>(v);
  if (in.IsString()) {
    std::string text = in.ReadString();
    auto parsed = Color::ParseHex(text);
    if (!parsed) in.Fail("expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
    out = *parsed;
    return;
  }
  // Anything that is not an array counts as size 0, so it meets the same error as an array of the
  // wrong length.
  size_t n = in.IsArray() ? in.ArraySize() : 0;
  if (n != 3 && n != 4)
    in.Fail("expected a colour as \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1");
  // Alpha starts at 1, so an array of three numbers gives an opaque colour.
  float c[4] = {0, 0, 0, 1};
  detail::ReadFloats(in, c, n, "Color");
  out = Color(c[0], c[1], c[2], c[3]);
}

}  // namespace KestoEngine
