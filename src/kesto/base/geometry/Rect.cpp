/*
 * Tests points against a rectangle, hashes its four floats by bit pattern and formats it as text.
 */
#include "kesto/base/geometry/Rect.h"

#include <bit>
#include <cstdint>

#include "kesto/base/NumberFormat.h"

namespace KestoEngine {

bool Rect::Contains(Vector2 p, bool allowInverse) const {
  float x0 = x, x1 = x + width, y0 = y, y1 = y + height;
  if (allowInverse) {
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
  }
  // Half-open, so a point on an edge shared by two neighbours belongs to one. With allowInverse, x
  // = 10 and width = -4 cover 6 up to, but excluding, 10.
  return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
}

int32_t Rect::HashCode() const {
  const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  const uint32_t h = bits(x) ^ (bits(width) << 2) ^ (bits(y) >> 2) ^ (bits(height) >> 1);
  return static_cast<int32_t>(h);
}

std::string Rect::ToString(const std::string& format) const {
  const auto f = [&](float v) { return FormatNumber(v, format); };
  return "(x:" + f(x) + ", y:" + f(y) + ", width:" + f(width) + ", height:" + f(height) + ")";
}

}  // namespace KestoEngine
