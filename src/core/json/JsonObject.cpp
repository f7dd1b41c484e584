#include "core/json/JsonObject.h"

#include "kesto/base/Exceptions.h"

namespace Json::Analysis {

std::size_t JsonObject::GetHashCode() const noexcept {
  std::size_t hash = 0;
  for (const auto& [key, value] : members_)
    hash ^= KeyHash()(key) ^ (value ? value->GetHashCode() : 0);
  return hash;
}

std::string JsonObject::ToString() const {
  std::string text = "{";
  bool first = true;
  for (const auto& [key, value] : members_) {
    if (!first) text += ',';
    first = false;
    text += '"';
    text += key;
    text += "\":";
    if (value) text += value->ToString();
  }
  text += '}';
  return text;
}

JsonElement* JsonObject::GetValue(std::span<const std::string_view> keys) const {
  const JsonObject* current = this;
  JsonElement* value = nullptr;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!current) return nullptr;
    const ElementRef* found = current->Find(keys[i]);
    if (!found) return nullptr;
    value = found->get();
    current = value ? value->As<JsonObject>() : nullptr;
  }
  return value;
}

const ElementRef* JsonObject::Find(std::string_view key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &members_[it->second].second;
}

JsonElement* JsonObject::operator[](std::string_view key) const {
  const ElementRef* found = Find(key);
  return found ? found->get() : nullptr;
}

void JsonObject::Set(std::string key, ElementRef value) {
  auto it = index_.find(key);
  if (it != index_.end()) {
    members_[it->second].second = std::move(value);
    return;
  }
  index_.emplace(key, members_.size());
  members_.emplace_back(std::move(key), std::move(value));
}

bool JsonObject::ContainsKey(std::string_view key) const { return Find(key) != nullptr; }

void JsonObject::Add(std::string key, ElementRef value) {
  if (ContainsKey(key))
    throw KestoEngine::ArgumentException("An item with the same key has already been added. Key: " +
                                         key);
  Set(std::move(key), std::move(value));
}

bool JsonObject::TryGetValue(std::string_view key, ElementRef& value) const {
  const ElementRef* found = Find(key);
  value = found ? *found : nullptr;
  return found != nullptr;
}

void JsonObject::Clear() noexcept {
  members_.clear();
  index_.clear();
}

bool JsonObject::Contains(const Member& pair) const {
  const ElementRef* found = Find(pair.first);
  if (!found) return false;
  if (!*found) return !pair.second;
  return (*found)->Equals(pair.second.get());
}

bool JsonObject::Remove(std::string_view key) {
  auto it = index_.find(key);
  if (it == index_.end()) return false;
  const std::size_t at = it->second;
  index_.erase(it);
  members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(at));
  for (auto& [k, i] : index_)
    if (i > at) --i;
  return true;
}

bool JsonObject::EqualsSameKind(const JsonElement& other) const noexcept {
  const auto& that = static_cast<const JsonObject&>(other);
  if (that.Count() != Count()) return false;
  for (const auto& [key, value] : members_) {
    const ElementRef* theirs = that.Find(key);
    if (!theirs) return false;
    if (!*theirs || !value) {
      if (*theirs || value) return false;
      continue;
    }
    if (!(*theirs)->Equals(value.get())) return false;
  }
  return true;
}

}  // namespace Json::Analysis
