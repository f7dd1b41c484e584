/*
 * Bounds-checked access, search, removal and sorting over one vector of strings. Members that take
 * a callback reject an empty one first, then walk a copy, so the callback may edit the list while
 * it runs. RemoveAll and the comparison sort then overwrite the list with their own result,
 * dropping such edits.
 */
#include "tolk/StringList.h"

#include <algorithm>

#include "kesto/base/Exceptions.h"

namespace tolk {

KESTO_DEFINE_TYPE(StringList)

void StringList::Check(int index, int limit) const {
  if (index < 0 || index >= limit)
    throw KestoEngine::ArgumentOutOfRangeException(
        "Index was out of range. Must be non-negative and less than the size of the "
        "collection.");
}

// The reference points into the vector, so a later change to the list can invalidate it.
const std::string& StringList::Get(int index) const {
  Check(index, Count());
  return items_[static_cast<size_t>(index)];
}

void StringList::Set(int index, std::string value) {
  Check(index, Count());
  items_[static_cast<size_t>(index)] = std::move(value);
}

bool StringList::Contains(const std::string& value) const {
  return std::find(items_.begin(), items_.end(), value) != items_.end();
}

bool StringList::Exists(const Predicate& match) const {
  if (!match) throw KestoEngine::ArgumentNullException("match");
  const std::vector<std::string> items = items_;  // the predicate may change the list
  for (const std::string& s : items)
    if (match(s)) return true;
  return false;
}

std::string StringList::Find(const Predicate& match) const {
  if (!match) throw KestoEngine::ArgumentNullException("match");
  const std::vector<std::string> items = items_;
  for (const std::string& s : items)
    if (match(s)) return s;
  // An empty result can also mean that an empty string matched; Exists tells the two apart.
  return {};
}

void StringList::Insert(int index, std::string value) {
  // The limit is one higher here so that index == Count() appends: with 3 items, 3 passes and 4
  // throws.
  Check(index, Count() + 1);
  items_.insert(items_.begin() + index, std::move(value));
}

bool StringList::Remove(const std::string& value) {
  auto it = std::find(items_.begin(), items_.end(), value);
  if (it == items_.end()) return false;
  items_.erase(it);
  return true;
}

int StringList::RemoveAll(const Predicate& match) {
  if (!match) throw KestoEngine::ArgumentNullException("match");
  std::vector<std::string> kept;
  int removed = 0;
  // The temporary copy lives until the loop ends, which keeps `s` valid if the predicate edits
  // items_.
  for (const std::string& s : std::vector<std::string>(items_)) {
    if (match(s))
      ++removed;
    else
      kept.push_back(s);
  }
  items_ = std::move(kept);
  return removed;
}

void StringList::RemoveAt(int index) {
  Check(index, Count());
  items_.erase(items_.begin() + index);
}

void StringList::Sort() { std::stable_sort(items_.begin(), items_.end()); }

void StringList::Sort(const Comparison& comparison) {
  if (!comparison) throw KestoEngine::ArgumentNullException("comparison");
  // Sorted on a copy, so that a comparison that edits the list cannot break the sort.
  std::vector<std::string> items = items_;
  std::stable_sort(items.begin(), items.end(), [&](const std::string& a, const std::string& b) {
    return comparison(a, b) < 0;
  });
  items_ = std::move(items);
}

void StringList::Sort(int index, int count) {
  // Subtracting avoids the overflow that index + count could hit. With 5 items, index 3 and count
  // 2 pass (3 > 3 is false), while count 3 throws (3 > 2).
  if (index < 0 || count < 0 || index > Count() - count)
    throw KestoEngine::ArgumentException("Offset and length were out of bounds for the array.");
  std::stable_sort(items_.begin() + index, items_.begin() + index + count);
}

}  // namespace tolk
