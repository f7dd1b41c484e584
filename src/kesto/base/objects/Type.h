// Run-time type descriptions of engine objects: name, base, factory and the authored fields.
// Scene search by type, content loading, cloning and the script binder all read them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace KestoEngine {

class Object;
class FieldTable;

struct TypeInfo {
  const char* name;      // the short name, as content and scripts spell it
  const TypeInfo* base;  // null for Object itself
  Object* (*create)();   // null for abstract types and types content may not make
  // Fills the type's own authored fields (not its bases'); null when it has none.
  void (*describe)(FieldTable&);
  // Bits of the hooks the type overrides, and its order inside a phase (see Component).
  uint32_t hooks = 0;
  int priority = 0;

  bool IsA(const TypeInfo& other) const noexcept {
    for (const TypeInfo* t = this; t; t = t->base)
      if (t == &other) return true;
    return false;
  }
  // All authored fields, bases first. Built on first use.
  const FieldTable& Fields() const;
};

// Every registered type, by name, for content loading. Registration happens at static
// initialisation; lookups happen after main starts.
class TypeRegistry {
 public:
  static void Add(const TypeInfo& type);
  static const TypeInfo* Find(std::string_view name);
  static const std::vector<const TypeInfo*>& All();
};

template <class T>
const TypeInfo& TypeOf() {
  return T::StaticType();
}

}  // namespace KestoEngine
