// The scripts' four logging globals: print_log, print_warning, print_error and c_print. Each
// formats any Lua values, tables included, into one line for the engine log.
#pragma once

#include <lua.hpp>

#include <string>

namespace Corvath {

class LuaLog {
 public:
  // Sets the four globals on L.
  static void OpenLibs(lua_State* L);
  // Every argument as text, joined by four spaces.
  static std::string FormatPrint(lua_State* L);
  static std::string FormatCPrint(lua_State* L) { return FormatPrint(L); }
  // One value as text; tables nest to a depth of 4, then read "{...}".
  static void PrintVariable(lua_State* L, int index, int depth, std::string& out);

  static int PrintLog(lua_State* L);
  static int PrintWarning(lua_State* L);
  static int PrintError(lua_State* L);
  static int CPrint(lua_State* L);
};

}  // namespace Corvath
