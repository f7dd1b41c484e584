// A JSON array: a growable list of elements. Searches use the elements' Equals.
#pragma once

#include <utility>
#include <vector>

#include "core/json/JsonElement.h"

namespace Json::Analysis {

class JsonArray final : public JsonElement {
 public:
  static constexpr JsonKind kKind = JsonKind::Array;

  JsonKind Kind() const noexcept override { return kKind; }
  std::size_t GetHashCode() const noexcept override;
  // "[", the elements' texts joined by ",", "]".
  std::string ToString() const override;

  // Index errors throw KestoEngine::ArgumentOutOfRangeException.
  JsonElement* operator[](int index) const { return elements_[Check(index, Count())].get(); }
  void Set(int index, ElementRef item) { elements_[Check(index, Count())] = std::move(item); }
  int IndexOf(const JsonElement* item) const noexcept;
  void Insert(int index, ElementRef item);
  void RemoveAt(int index);
  int Count() const noexcept { return static_cast<int>(elements_.size()); }
  bool IsReadOnly() const noexcept { return false; }
  void Add(ElementRef item) { elements_.push_back(std::move(item)); }
  void Clear() noexcept { elements_.clear(); }
  bool Contains(const JsonElement* item) const noexcept { return IndexOf(item) >= 0; }
  // Removes the first equal element.
  bool Remove(const JsonElement* item);

  auto begin() const noexcept { return elements_.begin(); }
  auto end() const noexcept { return elements_.end(); }

 protected:
  bool EqualsSameKind(const JsonElement& other) const noexcept override;

 private:
  // index when 0 <= index < limit, else throws.
  static std::size_t Check(int index, int limit);

  std::vector<ElementRef> elements_;
};

}  // namespace Json::Analysis
