/*
 * Implements the array's searches, edits, comparison, hash and text over its vector of counted
 * elements. Positions pass through Check before they touch the vector, and searches and equality
 * share Same, which allows for entries that are null pointers.
 */
#include "core/json/JsonArray.h"

#include "kesto/base/Exceptions.h"

namespace Json::Analysis {
namespace {

// A null a matches only a null b. Otherwise a's Equals decides, and it may be handed a null b.
bool Same(const JsonElement* a, const JsonElement* b) noexcept {
  return a ? a->Equals(b) : b == nullptr;
}

}  // namespace

std::size_t JsonArray::GetHashCode() const noexcept {
  std::size_t hash = 0;
  // XOR ignores order, so [1,2] and [2,1] hash alike and two equal elements cancel out. Unequal
  // arrays may therefore collide, and EqualsSameKind has to settle it.
  for (const auto& e : elements_) hash ^= e ? e->GetHashCode() : 0;
  return hash;
}

std::string JsonArray::ToString() const {
  std::string text = "[";
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    if (i) text += ',';
    if (elements_[i]) text += elements_[i]->ToString();
  }
  text += ']';
  return text;
}

std::size_t JsonArray::Check(int index, int limit) {
  if (index < 0 || index >= limit)
    throw KestoEngine::ArgumentOutOfRangeException(
        "Index was out of range. Must be non-negative and less than the size of the collection. "
        "(Parameter 'index')");
  return static_cast<std::size_t>(index);
}

int JsonArray::IndexOf(const JsonElement* item) const noexcept {
  for (std::size_t i = 0; i < elements_.size(); ++i)
    if (Same(elements_[i].get(), item)) return static_cast<int>(i);
  return -1;
}

void JsonArray::Insert(int index, ElementRef item) {
  // The limit is one more than the count so that an index equal to it appends: with 3 elements, 3
  // is accepted and 4 throws.
  elements_.insert(elements_.begin() + static_cast<std::ptrdiff_t>(Check(index, Count() + 1)),
                   std::move(item));
}

void JsonArray::RemoveAt(int index) {
  elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(Check(index, Count())));
}

bool JsonArray::Remove(const JsonElement* item) {
  const int at = IndexOf(item);
  if (at < 0) return false;
  RemoveAt(at);
  return true;
}

bool JsonArray::EqualsSameKind(const JsonElement& other) const noexcept {
  // The cast is unchecked, so other must already be known to be a JsonArray.
  const auto& that = static_cast<const JsonArray&>(other);
  if (that.Count() != Count()) return false;
  for (std::size_t i = 0; i < elements_.size(); ++i)
    if (!Same(elements_[i].get(), that.elements_[i].get())) return false;
  return true;
}

}  // namespace Json::Analysis
