// The engine's vector types: 32-bit float glm vectors, with the axis directions of engine space
// (left-handed, Y up, +Z forward) and their authored form, a JSON array of numbers.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "kesto/base/objects/Fields.h"

namespace KestoEngine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;

namespace Axis {
inline constexpr Vector3 Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Forward{0.0f, 0.0f, 1.0f};
}  // namespace Axis

namespace detail {
// Reads an array of exactly `count` numbers into out; fails on any other shape.
void ReadFloats(FieldReader& in, float* out, size_t count, const char* type);
}  // namespace detail

// Vector2, Vector3 and Vector4 fields, authored as [x, y], [x, y, z] and [x, y, z, w].
template <glm::length_t N>
struct FieldCodecFor<glm::vec<N, float, glm::defaultp>> : FieldCodec {
  using V = glm::vec<N, float, glm::defaultp>;
  static constexpr const char* kName = N == 2 ? "Vector2" : N == 3 ? "Vector3" : "Vector4";
  FieldKind Kind() const override { return FieldKind::Vector; }
  std::string TypeName() const override { return kName; }
  void Read(void* v, FieldReader& in) const override {
    V value;
    detail::ReadFloats(in, &value[0], N, kName);
    *static_cast<V*>(v) = value;
  }
  void Copy(void* d, const void* s, const CloneMap&) const override {
    *static_cast<V*>(d) = *static_cast<const V*>(s);
  }
  std::string Text(const void* v) const override {
    return detail::FloatsText(&(*static_cast<const V*>(v))[0], N);
  }
};

}  // namespace KestoEngine
