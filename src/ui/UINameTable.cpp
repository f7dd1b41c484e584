#include "ui/UINameTable.h"

#include "kesto/base/Exceptions.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(UINameTable)

void UINameTable::BindPair::Describe(Fields<BindPair>& fields) {
  fields.Add("Name", &BindPair::Name, "the name scripts use")
      .Add("Widget", &BindPair::Widget, "the object it names");
}

void UINameTable::Describe(Fields<UINameTable>& fields) {
  fields.Add("binds", &UINameTable::binds_, "names for the objects scripts reach");
}

int UINameTable::GetCount() const {
  if (released_)
    throw NullReferenceException();
  return static_cast<int>(binds_.size());
}

UINameTable::BindPair UINameTable::GetBindPair(int index) const {
  if (released_)
    throw NullReferenceException();
  if (index < 0 || index >= static_cast<int>(binds_.size()))
    throw ArgumentOutOfRangeException(
        "Index was out of range. Must be non-negative and less than the size of the collection.");
  return binds_[static_cast<size_t>(index)];
}

UINameTable::LookupMap& UINameTable::Lookup() {
  if (lookup_) return *lookup_;
  lookup_ = std::make_unique<LookupMap>();
  if (released_) return *lookup_;
  // A repeated name stops the build there; the names before it stay, the pairs are kept.
  for (const BindPair& p : binds_) {
    if (lookup_->count(p.Name))
      throw ArgumentException("An item with the same key has already been added. Key: " + p.Name);
    lookup_->emplace(p.Name, p.Widget);
  }
  binds_.clear();
  binds_.shrink_to_fit();
  released_ = true;
  return *lookup_;
}

SceneObject* UINameTable::Find(std::string_view key) {
  LookupMap& m = Lookup();
  auto it = m.find(key);
  return it == m.end() ? nullptr : it->second.TryGet();
}

bool UINameTable::Add(const std::string& key, SceneObject* obj) {
  LookupMap& m = Lookup();
  if (m.count(key)) return false;
  m.emplace(key, obj);
  return true;
}

}  // namespace Corvath
