// An axis-aligned rectangle by its lower-left corner and its size, in UI and screen space (Y up).
// A negative size is kept as given: such a rectangle contains nothing unless a test allows it.
#pragma once

#include <string>

#include "kesto/base/maths/Vector.h"

namespace KestoEngine {

struct Rect {
  // Scripts hold rectangles by value, under this name.
  static constexpr const char* kScriptValue = "Rect";
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr Rect(Vector2 position, Vector2 size) : Rect(position.x, position.y, size.x, size.y) {}
  static constexpr Rect Zero() { return {}; }
  static Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  void Set(float x_, float y_, float w, float h) { *this = Rect(x_, y_, w, h); }
  Vector2 Position() const { return {x, y}; }
  void SetPosition(Vector2 p) { x = p.x, y = p.y; }
  Vector2 Size() const { return {width, height}; }
  void SetSize(Vector2 s) { width = s.x, height = s.y; }
  Vector2 Center() const { return {x + width / 2, y + height / 2}; }
  void SetCenter(Vector2 c) { x = c.x - width / 2, y = c.y - height / 2; }
  Vector2 Min() const { return {x, y}; }
  // Moves the lower-left corner and keeps the upper-right one.
  void SetMin(Vector2 m) { width += x - m.x, height += y - m.y, x = m.x, y = m.y; }
  Vector2 Max() const { return {x + width, y + height}; }
  void SetMax(Vector2 m) { width = m.x - x, height = m.y - y; }
  float XMax() const { return x + width; }
  float YMax() const { return y + height; }

  // Inside or on the lower and left edges; with `allowInverse` a negative size counts too.
  bool Contains(Vector2 p, bool allowInverse = false) const;
  bool Contains(Vector3 p, bool allowInverse = false) const {
    return Contains(Vector2(p.x, p.y), allowInverse);
  }
  int32_t HashCode() const;
  // "(x:0.00, y:0.00, width:0.00, height:0.00)", or each number in a numeric format
  // (FormatNumber); an unknown format throws FormatException.
  std::string ToString(const std::string& format = {}) const;

  friend bool operator==(const Rect& a, const Rect& b) = default;
};

// Rect fields, authored as [x, y, width, height].
template <>
struct FieldCodecFor<Rect> : FieldCodec {
  FieldKind Kind() const override { return FieldKind::Vector; }
  std::string TypeName() const override { return "Rect"; }
  void Read(void* v, FieldReader& in) const override {
    float f[4];
    detail::ReadFloats(in, f, 4, "Rect");
    *static_cast<Rect*>(v) = Rect(f[0], f[1], f[2], f[3]);
  }
  void Copy(void* d, const void* s, const CloneMap&) const override {
    *static_cast<Rect*>(d) = *static_cast<const Rect*>(s);
  }
  std::string Text(const void* v) const override {
    const auto& r = *static_cast<const Rect*>(v);
    const float f[4] = {r.x, r.y, r.width, r.height};
    return detail::FloatsText(f, 4);
  }
};

}  // namespace KestoEngine
