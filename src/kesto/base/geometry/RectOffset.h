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

  // Sums that wrap around past the 32-bit range, as the insets' own arithmetic does elsewhere.
  int32_t Horizontal() const noexcept { return WrappingSum(left, right); }
  int32_t Vertical() const noexcept { return WrappingSum(top, bottom); }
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

 private:
  static int32_t WrappingSum(int32_t a, int32_t b) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  }
};

}  // namespace KestoEngine
