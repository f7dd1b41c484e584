// The scripts' binary packing library: sizing, packing and unpacking with any format string and
// any bytes gives values or a Lua error. Format and data are split at a zero byte.
#include <cstdint>

#include "fuzz/support/FuzzInput.h"
#include "tolk/state/LuaState.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

lua_State* State() {
  static lua_State* L = [] {
    lua_State* s = luaL_newstate();
    luaL_openlibs(s);
    tolk::OpenStruct(s);
    lua_settop(s, 0);
    return s;
  }();
  return L;
}

// Calls struct.NAME(format, data) and returns whether it raised no error.
bool Call(lua_State* L, const char* name, std::string_view format, std::string_view data) {
  lua_getglobal(L, "struct");
  lua_getfield(L, -1, name);
  lua_remove(L, -2);
  lua_pushlstring(L, format.data(), format.size());
  lua_pushlstring(L, data.data(), data.size());
  return lua_pcall(L, 2, LUA_MULTRET, 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  corvath_fuzz::FuzzInput in(data, size);
  const std::string_view format = in.Until0(64);
  const std::string_view bytes = in.RestText();
  lua_State* L = State();
  Call(L, "unpack", format, bytes);
  lua_settop(L, 0);
  // size(format) and pack(format, ...) with the data as the only value.
  lua_getglobal(L, "struct");
  lua_getfield(L, -1, "size");
  lua_pushlstring(L, format.data(), format.size());
  lua_pcall(L, 1, 1, 0);
  lua_settop(L, 0);
  Call(L, "pack", format, bytes);
  lua_settop(L, 0);
  return 0;
}
