// How tween paths cross to scripts.
#pragma once

#include "kesto/tween/TweenerCore.h"
#include "tolk/binding/BindArgs.h"

// A path reaches scripts as an array of 3-vectors (a Lua sequence).
template <>
struct tolk::bind::Arg<KestoEngine::TweenPath> {
  static KestoEngine::TweenPath Check(lua_State* L, int i) {
    // A negative index counts from the top of the stack and would point elsewhere once elements
    // are pushed, so it is made absolute first: with five values on the stack, -1 becomes 5 - 1 +
    // 1 = 5.
    if (i < 0) i = lua_gettop(L) + i + 1;
    if (!lua_istable(L, i)) luaL_typerror(L, i, "Vector3[]");
    KestoEngine::TweenPath path;
    const size_t n = lua_objlen(L, i);
    if (!lua_checkstack(L, 2)) luaL_error(L, "[tolk] Lua stack overflow");
    for (size_t k = 1; k <= n; ++k) {
      lua_rawgeti(L, i, static_cast<int>(k));
      path.points.push_back(Arg<KestoEngine::Vector3>::Check(L, lua_gettop(L)));
      lua_pop(L, 1);
    }
    return path;
  }
  // Looks only at the outer type; wrong elements are found later, in Check.
  static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
  static void Push(lua_State* L, const KestoEngine::TweenPath& path) {
    lua_createtable(L, static_cast<int>(path.points.size()), 0);
    for (size_t k = 0; k < path.points.size(); ++k) {
      Arg<KestoEngine::Vector3>::Push(L, path.points[k]);
      // Lua sequences start at 1, and this call also pops the vector.
      lua_rawseti(L, -2, static_cast<int>(k + 1));
    }
  }
  static const char* Name() { return "Vector3[]"; }
};
