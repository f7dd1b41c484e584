#include "kesto/base/objects/Type.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "kesto/base/objects/Fields.h"

namespace KestoEngine {
namespace {

struct Registry {
  std::vector<const TypeInfo*> all;
  std::unordered_map<std::string_view, const TypeInfo*> byName;
  std::unordered_map<const TypeInfo*, std::unique_ptr<FieldTable>> fields;
  std::mutex fieldsMutex;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void TypeRegistry::Add(const TypeInfo& type) {
  auto& r = TheRegistry();
  if (r.byName.emplace(type.name, &type).second) r.all.push_back(&type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& r = TheRegistry();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

const std::vector<const TypeInfo*>& TypeRegistry::All() { return TheRegistry().all; }

const FieldTable& TypeInfo::Fields() const {
  auto& r = TheRegistry();
  std::lock_guard lock(r.fieldsMutex);
  auto& slot = r.fields[this];
  if (!slot) {
    slot = std::make_unique<FieldTable>(*this);
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::reverse(chain.begin(), chain.end());
    for (const TypeInfo* t : chain)
      if (t->describe) t->describe(*slot);
  }
  return *slot;
}

}  // namespace KestoEngine
