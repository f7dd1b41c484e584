// How scripts hold an asset reference: the value has no table of its own and reaches them as a
// plain table {bundleName = "...", assetName = "..."}, a copy; a missing name reads as empty.
#pragma once

#include <string>

#include "core/AssetID.h"
#include "kesto/base/Exceptions.h"
#include "tolk/binding/BindArgs.h"

namespace tolk::bind {

template <>
struct Arg<Corvath::AssetID> {
  static Corvath::AssetID Check(lua_State* L, int i) {
    if (!lua_istable(L, i))
      throw KestoEngine::ArgumentException(
          "an asset reference is a table {bundleName = ..., assetName = ...}");
    return {Name(L, i, "bundleName"), Name(L, i, "assetName")};
  }
  static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
  static void Push(lua_State* L, const Corvath::AssetID& v) {
    lua_createtable(L, 0, 2);
    PushString(L, v.bundleName);
    lua_setfield(L, -2, "bundleName");
    PushString(L, v.assetName);
    lua_setfield(L, -2, "assetName");
  }
  static const char* Name() { return "table"; }  // an AssetID record

 private:
  static std::string Name(lua_State* L, int table, const char* key) {
    lua_getfield(L, table, key);
    std::string name = lua_isnil(L, -1) ? std::string() : CheckStdString(L, lua_gettop(L));
    lua_pop(L, 1);
    return name;
  }
};

}  // namespace tolk::bind
