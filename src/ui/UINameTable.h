// The name table of a UI template: the template's widgets by name, so that a screen script
// finds them without knowing the hierarchy. The authored pairs become a lookup on first use and
// are released then. The lookup is the dictionary scripts hold: what they add to it, the table
// finds.
#pragma once

#include <string>
#include <vector>

#include "kesto/base/objects/Handle.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/SceneObject.h"
#include "tolk/Collections.h"

namespace Corvath {

class UINameTable : public KestoEngine::ScriptComponent {
  KESTO_TYPE(UINameTable, KestoEngine::ScriptComponent)

 public:
  // One named widget; scripts hold copies of it.
  struct BindPair {
    static constexpr const char* kRecordName = "BindPair";
    static constexpr const char* kScriptValue = "BindPair";
    std::string Name;
    KestoEngine::Handle<KestoEngine::SceneObject> Widget;
    static void Describe(KestoEngine::Fields<BindPair>& fields);
  };

  UINameTable() = default;
  static void Describe(KestoEngine::Fields<UINameTable>& fields);

  // Null when the name is not in the table, or names no live scene object. Names compare
  // ordinally, with case.
  KestoEngine::SceneObject* Find(std::string_view key);
  // False when the name is there already.
  bool Add(const std::string& key, KestoEngine::SceneObject* obj);
  // The authored pairs; both read the list, which is gone once the lookup is built.
  int GetCount() const;
  BindPair GetBindPair(int index) const;
  // Names to widgets, built on first use. A repeated name throws ArgumentException, and the
  // lookup keeps the names added before it.
  tolk::ScriptDictionary& Lookup();

 private:
  std::vector<BindPair> binds_;  // authored; released when the lookup is built
  KestoEngine::Ref<tolk::ScriptDictionary> lookup_;
  bool released_ = false;
};

}  // namespace Corvath
