// Shader property values: names turned into ids once, and the small sheets of values that
// materials, property blocks and the global table hold. Integers are kept as exact 32-bit
// values, never passed through a float.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kesto/base/color/Color.h"
#include "kesto/base/objects/Ref.h"
#include "kesto/gfx/textures/Texture.h"

namespace KestoEngine {

class PropertyIds {
 public:
  // The same id for the same name, for the life of the process; ids start at 0.
  static int32_t Get(std::string_view name);
  // The name of an id; throws ArgumentOutOfRangeException for an unknown one.
  static const std::string& Name(int32_t id);
};

enum class PropertyType : uint8_t { Float, Int, Vector, Matrix, Texture, VectorArray, MatrixArray };

struct PropertyValue {
  int32_t id = -1;
  PropertyType type = PropertyType::Float;
  int32_t integer = 0;              // Int
  glm::vec4 vector{0};              // Float (x), Vector, Color
  glm::mat4 matrix{1};              // Matrix
  Ref<Texture> texture;             // Texture; may be null
  std::vector<glm::vec4> vectors;   // VectorArray
  std::vector<glm::mat4> matrices;  // MatrixArray
};

// A flat list of values, found by id. Small by nature (a material has a dozen).
class PropertySheet {
 public:
  void SetFloat(int32_t id, float v);
  void SetInt(int32_t id, int32_t v);
  void SetVector(int32_t id, const glm::vec4& v);
  void SetColor(int32_t id, const Color& c) { SetVector(id, {c.r, c.g, c.b, c.a}); }
  void SetMatrix(int32_t id, const glm::mat4& m);
  void SetTexture(int32_t id, Ref<Texture> t);
  // Arrays keep their storage between sets of the same length, so a frame that sets them
  // again allocates nothing.
  void SetVectorArray(int32_t id, std::span<const glm::vec4> v);
  void SetMatrixArray(int32_t id, std::span<const glm::mat4> v);

  // Null when absent.
  const PropertyValue* Find(int32_t id) const noexcept;
  bool Has(int32_t id) const noexcept { return Find(id) != nullptr; }
  // Read with conversion between float and int; `fallback` when absent or not a number.
  float GetFloat(int32_t id, float fallback = 0) const noexcept;
  int32_t GetInt(int32_t id, int32_t fallback = 0) const noexcept;
  glm::vec4 GetVector(int32_t id, const glm::vec4& fallback = glm::vec4(0)) const noexcept;
  Texture* GetTexture(int32_t id) const noexcept;

  void Clear() {
    values_.clear();
    ++version_;
  }
  // Counts changes: a reader that saw this version has seen every value.
  uint32_t Version() const noexcept { return version_; }
  bool Empty() const noexcept { return values_.empty(); }
  const std::vector<PropertyValue>& All() const noexcept { return values_; }

 private:
  PropertyValue& Slot(int32_t id, PropertyType type);
  std::vector<PropertyValue> values_;
  uint32_t version_ = 0;
};

// A set of keyword names (material keywords or the global ones). Sorted; cheap to test.
class KeywordSet {
 public:
  void Enable(std::string_view keyword);
  void Disable(std::string_view keyword);
  bool IsEnabled(std::string_view keyword) const noexcept;
  const std::vector<std::string>& All() const noexcept { return names_; }
  void Clear() { names_.clear(); }

 private:
  std::vector<std::string> names_;
  // Strings of disabled keywords, kept so that switching one on again allocates nothing.
  std::vector<std::string> spare_;
};

// The global values and keywords every shader sees where a material and its draw set nothing.
class ShaderGlobals {
 public:
  static PropertySheet& Values();
  static KeywordSet& Keywords();
  // Forgets every global value and keyword.
  static void Reset();
};

}  // namespace KestoEngine
