// Four whole-number insets of a rectangle: padding of layout groups, borders of sliced images.
#pragma once

#include <cstdint>
#include <string>

#include "kesto/base/geometry/Rect.h"
#include "kesto/base/objects/Fields.h"
#include "kesto/base/objects/Object.h"

namespace KestoEngine {

class RectOffset final : public Object {
  KESTO_TYPE(RectOffset, Object)

 public:
  RectOffset() = default;
  RectOffset(int32_t l, int32_t r, int32_t t, int32_t b) : left(l), right(r), top(t), bottom(b) {}
  static void Describe(Fields<RectOffset>& fields);

  int32_t Horizontal() const noexcept { return left + right; }
  int32_t Vertical() const noexcept { return top + bottom; }
  // The rectangle grown by the insets, and shrunk by them.
  Rect Add(const Rect& r) const;
  Rect Remove(const Rect& r) const;
  // "RectOffset (l:0 r:0 t:0 b:0)", or each number in a numeric format (FormatNumber).
  std::string ToString() const override { return ToString(std::string()); }
  std::string ToString(const std::string& format) const;

  int32_t left = 0;
  int32_t right = 0;
  int32_t top = 0;
  int32_t bottom = 0;
};

}  // namespace KestoEngine
