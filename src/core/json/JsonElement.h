// The elements of a JSON tree read by JsonConvert, and the scalar kinds. Elements are counted;
// a tree is owned by whoever holds its root, and elements own their children.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "kesto/base/objects/Ref.h"

namespace Json::Analysis {

enum class JsonKind { Object, Array, String, Number, Boolean, Null };

class JsonElement : public KestoEngine::RefCounted {
 public:
  virtual JsonKind Kind() const noexcept = 0;

  // False for null and for another kind, true for the same element, otherwise the kind's own
  // test. Strings are equal only to themselves.
  bool Equals(const JsonElement* other) const noexcept {
    if (!other) return false;
    if (other == this) return true;
    return other->Kind() == Kind() && EqualsSameKind(*other);
  }
  // Consistent with Equals.
  virtual std::size_t GetHashCode() const noexcept = 0;
  // Strings print raw, without quotes, so the text of a tree holding strings is not JSON.
  virtual std::string ToString() const = 0;

  // This element as T, or null when it is of another kind.
  template <class T>
  T* As() noexcept {
    return Kind() == T::kKind ? static_cast<T*>(this) : nullptr;
  }
  template <class T>
  const T* As() const noexcept {
    return Kind() == T::kKind ? static_cast<const T*>(this) : nullptr;
  }

 protected:
  virtual bool EqualsSameKind(const JsonElement& other) const noexcept = 0;
};

using ElementRef = KestoEngine::Ref<JsonElement>;

// A string as written between its quotes: escapes are kept, not decoded.
class JsonString final : public JsonElement {
 public:
  static constexpr JsonKind kKind = JsonKind::String;
  explicit JsonString(std::string value = {}) : Value(std::move(value)) {}
  JsonKind Kind() const noexcept override { return kKind; }
  std::size_t GetHashCode() const noexcept override;
  std::string ToString() const override { return Value; }

  std::string Value;

 protected:
  bool EqualsSameKind(const JsonElement&) const noexcept override { return false; }
};

class JsonNumber final : public JsonElement {
 public:
  static constexpr JsonKind kKind = JsonKind::Number;
  explicit JsonNumber(double value = 0) : Value(value) {}
  JsonKind Kind() const noexcept override { return kKind; }
  std::size_t GetHashCode() const noexcept override;
  // The shortest text that reads back as the same number; integral values print as digits.
  std::string ToString() const override;

  double Value;

 protected:
  // Equal values; a not-a-number value equals itself.
  bool EqualsSameKind(const JsonElement& other) const noexcept override;
};

class JsonBoolean final : public JsonElement {
 public:
  static constexpr JsonKind kKind = JsonKind::Boolean;
  explicit JsonBoolean(bool value = false) : Value(value) {}
  JsonKind Kind() const noexcept override { return kKind; }
  std::size_t GetHashCode() const noexcept override { return Value ? 1 : 0; }
  std::string ToString() const override { return Value ? "true" : "false"; }

  bool Value;

 protected:
  bool EqualsSameKind(const JsonElement& other) const noexcept override {
    return static_cast<const JsonBoolean&>(other).Value == Value;
  }
};

// Every two nulls are equal.
class JsonNull final : public JsonElement {
 public:
  static constexpr JsonKind kKind = JsonKind::Null;
  JsonKind Kind() const noexcept override { return kKind; }
  std::size_t GetHashCode() const noexcept override;
  std::string ToString() const override { return "null"; }

 protected:
  bool EqualsSameKind(const JsonElement&) const noexcept override { return true; }
};

}  // namespace Json::Analysis
