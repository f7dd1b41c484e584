// The name table of a UI template: the template's widgets by name, so that a screen script
// finds them without knowing the hierarchy. The authored pairs become a lookup on first use and
// are released then.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kesto/base/Handle.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/SceneObject.h"

namespace Corvath {

class UINameTable : public KestoEngine::ScriptComponent {
  KESTO_TYPE(UINameTable, KestoEngine::ScriptComponent)

 public:
  struct BindPair {
    static constexpr const char* kRecordName = "BindPair";
    std::string Name;
    KestoEngine::Handle<KestoEngine::SceneObject> Widget;
    static void Describe(KestoEngine::Fields<BindPair>& fields);
  };
  // Ordinal, case-sensitive.
  using LookupMap =
      std::map<std::string, KestoEngine::Handle<KestoEngine::SceneObject>, std::less<>>;

  UINameTable() = default;
  static void Describe(KestoEngine::Fields<UINameTable>& fields);

  // Null when the name is not in the table.
  KestoEngine::SceneObject* Find(std::string_view key);
  // False when the name is there already.
  bool Add(const std::string& key, KestoEngine::SceneObject* obj);
  // The authored pairs; both read the list, which is gone once the lookup is built.
  int GetCount() const;
  BindPair GetBindPair(int index) const;
  // Built on first use. A repeated name throws ArgumentException, and the lookup keeps the
  // names added before it.
  LookupMap& Lookup();

 private:
  std::vector<BindPair> binds_;  // authored; released when the lookup is built
  std::unique_ptr<LookupMap> lookup_;
  bool released_ = false;
};

}  // namespace Corvath
