// Records: plain Lua tables that stand for a host value type with named fields, such as a render
// texture's descriptor, {width = 256, height = 128, depthBufferBits = 24}. A record carries no
// metatable, so the Lua-side value kinds (vectors, colours) never read as one.
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "kesto/base/objects/Object.h"

namespace tolk {

// A table without a metatable.
bool IsRecord(lua_State* L, int index) noexcept;

// Reads the fields of one record. Every failure throws ArgumentException naming the record's
// kind and the field, so a script learns which key to fix.
class RecordReader {
 public:
  // The value must be a record whose keys are all among `keys`.
  RecordReader(lua_State* L, int index, const char* kind, std::initializer_list<const char*> keys);

  // Each reads nothing (nullopt) for a missing field; a field of another kind throws.
  std::optional<double> Number(const char* key) const;
  // A number, truncated towards zero as integer arguments are.
  std::optional<int32_t> Int(const char* key) const;
  std::optional<bool> Boolean(const char* key) const;
  std::optional<std::string> String(const char* key) const;
  // A host object of `type` (or derived), or null.
  KestoEngine::Object* Object(const char* key, const KestoEngine::TypeInfo& type) const;
  // An enumeration value of `type`, or a number for one.
  std::optional<int32_t> Enum(const char* key, const KestoEngine::TypeInfo& type) const;
  // Pushes the field's value (nil when missing), for fields that hold nested values.
  void Push(const char* key) const;

  [[noreturn]] void Fail(const char* key, const std::string& what) const;

 private:
  lua_State* L_;
  int index_;
  const char* kind_;
};

}  // namespace tolk
