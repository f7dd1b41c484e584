/*
 * Describes four integer insets as fields, applies them to a rectangle outward or inward, and
 * formats them as text.
 */
#include "kesto/base/geometry/RectOffset.h"

#include <fmt/format.h>

#include "kesto/base/NumberFormat.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(RectOffset)

void RectOffset::Describe(Fields<RectOffset>& fields) {
  fields.Add("left", &RectOffset::left, "pixels inside the left edge");
  fields.Add("right", &RectOffset::right, "pixels inside the right edge");
  fields.Add("top", &RectOffset::top, "pixels inside the top edge");
  fields.Add("bottom", &RectOffset::bottom, "pixels inside the bottom edge");
}

// With Y up, the origin moves by left and bottom, while top and right only affect the size. Insets
// l2 r3 t4 b1 turn (10, 10, 100, 50) into (8, 9, 105, 55).
Rect RectOffset::Add(const Rect& r) const {
  return {r.x - float(left), r.y - float(bottom), r.width + float(Horizontal()),
          r.height + float(Vertical())};
}

// The size is not clamped, so insets larger than the rectangle leave a negative width or height.
Rect RectOffset::Remove(const Rect& r) const {
  return {r.x + float(left), r.y + float(bottom), r.width - float(Horizontal()),
          r.height - float(Vertical())};
}

std::string RectOffset::ToString(const std::string& format) const {
  if (format.empty())
    return fmt::format("RectOffset (l:{} r:{} t:{} b:{})", left, right, top, bottom);
  const auto f = [&](int32_t v) { return FormatNumber(static_cast<double>(v), format); };
  return "RectOffset (l:" + f(left) + " r:" + f(right) + " t:" + f(top) + " b:" + f(bottom) + ")";
}

}  // namespace KestoEngine
