// The runtime's list of strings: a host list that scripts index from 0 (`list[0]`), search and
// sort with their own predicates and comparisons.
#pragma once

#include <string>
#include <vector>

#include "kesto/base/Callback.h"
#include "kesto/base/objects/Object.h"

namespace tolk {

class StringList final : public KestoEngine::Object {
  KESTO_TYPE(StringList, KestoEngine::Object)

 public:
  using Predicate = KestoEngine::Predicate<std::string>;
  using Comparison = KestoEngine::Comparison<std::string>;

  StringList() = default;
  explicit StringList(std::vector<std::string> items) : items_(std::move(items)) {}

  // Throws ArgumentOutOfRangeException outside 0 .. Count() - 1.
  const std::string& Get(int index) const;
  void Set(int index, std::string value);
  void Add(std::string value) { items_.push_back(std::move(value)); }
  void Clear() { items_.clear(); }
  bool Contains(const std::string& value) const;
  bool Exists(const Predicate& match) const;
  // The first match, or an empty string.
  std::string Find(const Predicate& match) const;
  // Throws ArgumentOutOfRangeException outside 0 .. Count().
  void Insert(int index, std::string value);
  // Removes the first equal item; false when there is none.
  bool Remove(const std::string& value);
  int RemoveAll(const Predicate& match);
  void RemoveAt(int index);
  // Ordinal order, or the comparison's; `index` and `count` pick a range.
  void Sort();
  void Sort(const Comparison& comparison);
  void Sort(int index, int count);
  int Count() const noexcept { return static_cast<int>(items_.size()); }
  const std::vector<std::string>& Items() const noexcept { return items_; }

 private:
  void Check(int index, int limit) const;
  std::vector<std::string> items_;
};

}  // namespace tolk
