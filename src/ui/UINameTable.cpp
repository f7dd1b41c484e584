/*
 * Finds a template's widgets by name through a dictionary built from the authored pairs on demand.
 * Find and Add both go through Lookup, which fills the dictionary, then empties the list and sets
 * released_. After that GetCount and GetBindPair throw, so the pairs have to be read before the
 * first access by name.
 */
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
  if (released_) throw NullReferenceException();
  return static_cast<int>(binds_.size());
}

UINameTable::BindPair UINameTable::GetBindPair(int index) const {
  if (released_) throw NullReferenceException();
  // With three pairs, 0 to 2 pass; -1 and 3 throw.
  if (index < 0 || index >= static_cast<int>(binds_.size()))
    throw ArgumentOutOfRangeException(
        "Index was out of range. Must be non-negative and less than the size of the collection.");
  return binds_[static_cast<size_t>(index)];
}

namespace {
// The entry of a name, or null; keys a script put in that are no text never match.
tolk::Variant* Entry(tolk::ScriptDictionary& d, std::string_view key) {
  for (auto& [k, v] : d.Entries())
    if (k.kind == tolk::Variant::Kind::String && k.text == key) return &v;
  return nullptr;
}
}  // namespace

tolk::ScriptDictionary& UINameTable::Lookup() {
  if (lookup_) return *lookup_;
  // Stored before the loop, so after a repeated name has thrown, the next call returns this partly
  // filled dictionary and does not build again.
  lookup_ = MakeRef<tolk::ScriptDictionary>();
  if (released_) return *lookup_;
  // A repeated name stops the build there; the names before it stay, the pairs are kept.
  for (const BindPair& p : binds_) {
    if (Entry(*lookup_, p.Name))
      throw ArgumentException("An item with the same key has already been added. Key: " + p.Name);
    lookup_->Add(tolk::Variant(p.Name), tolk::Variant(p.Widget.TryGet()));
  }
  binds_.clear();
  // clear() alone keeps the vector's capacity; this asks for the memory back.
  binds_.shrink_to_fit();
  released_ = true;
  return *lookup_;
}

SceneObject* UINameTable::Find(std::string_view key) {
  tolk::Variant* v = Entry(Lookup(), key);
  auto* o = v ? As<SceneObject>(v->object.get()) : nullptr;
  return Alive(o) ? o : nullptr;
}

bool UINameTable::Add(const std::string& key, SceneObject* obj) {
  tolk::ScriptDictionary& d = Lookup();
  // Compares the key only, so a name whose widget was destroyed still counts as taken, although
  // Find returns null for it.
  if (Entry(d, key)) return false;
  d.Add(tolk::Variant(key), tolk::Variant(obj));
  return true;
}

}  // namespace Corvath
