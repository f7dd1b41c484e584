// A JSON object: members keyed by text (compared byte by byte, so case-sensitive), enumerated
// in the order they were added as long as none was removed.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/json/JsonElement.h"

namespace Json::Analysis {

class JsonObject final : public JsonElement {
 public:
  static constexpr JsonKind kKind = JsonKind::Object;
  using Member = std::pair<std::string, ElementRef>;

  JsonKind Kind() const noexcept override { return kKind; }
  std::size_t GetHashCode() const noexcept override;
  // "{", then "\"key\":value" for every member joined by ",", then "}".
  std::string ToString() const override;

  // Walks a key path through nested objects: the value of the last key, whatever its kind (a
  // JsonNull is returned as such), or null when a key is missing, a value before the last one
  // is not an object, or the path is empty.
  JsonElement* GetValue(std::span<const std::string_view> keys) const;
  JsonElement* GetValue(std::initializer_list<std::string_view> keys) const {
    return GetValue(std::span<const std::string_view>(keys.begin(), keys.size()));
  }

  // The value under the key, or null when it is missing.
  JsonElement* operator[](std::string_view key) const;
  // Adds the key or replaces its value.
  void Set(std::string key, ElementRef value);
  bool ContainsKey(std::string_view key) const;
  // A key already present throws KestoEngine::ArgumentException.
  void Add(std::string key, ElementRef value);
  bool TryGetValue(std::string_view key, ElementRef& value) const;
  int Count() const noexcept { return static_cast<int>(members_.size()); }
  bool IsReadOnly() const noexcept { return false; }
  void Clear() noexcept;
  // The key is present with an equal value.
  bool Contains(const Member& pair) const;
  // Removes the member with the pair's key, whatever its value.
  bool Remove(const Member& pair) { return Remove(pair.first); }
  bool Remove(std::string_view key);

  auto begin() const noexcept { return members_.begin(); }
  auto end() const noexcept { return members_.end(); }

 protected:
  bool EqualsSameKind(const JsonElement& other) const noexcept override;

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
      return std::hash<std::string_view>()(s);
    }
  };
  const ElementRef* Find(std::string_view key) const;

  std::vector<Member> members_;
  std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index_;
};

}  // namespace Json::Analysis
