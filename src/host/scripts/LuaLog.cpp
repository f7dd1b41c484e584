/*
 * Turns Lua arguments into one line of text and writes it to the engine log. The print functions
 * are instances of one template that differ in log level alone, and the text comes from
 * FormatPrint and the recursive PrintVariable. A standard C++ exception raised on the way is
 * caught in the template and leaves as a Lua error.
 */
#include "host/scripts/LuaLog.h"

#include <fmt/format.h>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Log.h"
#include "tolk/state/Errors.h"

namespace Corvath {

void LuaLog::OpenLibs(lua_State* L) {
  const luaL_Reg functions[] = {{"print_log", PrintLog},
                                {"print_warning", PrintWarning},
                                {"print_error", PrintError},
                                {"c_print", CPrint}};
  for (const auto& f : functions) {
    lua_pushcfunction(L, f.func);
    lua_setglobal(L, f.name);
  }
}

std::string LuaLog::FormatPrint(lua_State* L) {
  std::string out;
  out.reserve(256);
  const int top = lua_gettop(L);
  for (int i = 1; i <= top; ++i) {
    if (i > 1) out += "    ";
    PrintVariable(L, i, 0, out);
  }
  return out;
}

void LuaLog::PrintVariable(lua_State* L, int index, int depth, std::string& out) {
  // Makes a relative index absolute, since the pushes below would shift what it points at: with 5
  // slots in use, -2 becomes 4. Pseudo-indices, at or below LUA_REGISTRYINDEX, stay as they are.
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  if (lua_isstring(L, index)) {
    // A copy: turning a number into text in place would disturb a table traversal.
    lua_pushvalue(L, index);
    size_t n = 0;
    const char* s = lua_tolstring(L, -1, &n);
    out.append(s, n);
    lua_pop(L, 1);
    return;
  }
  switch (lua_type(L, index)) {
    case LUA_TNIL:
    case LUA_TNONE:
      out += "nil";
      return;
    case LUA_TBOOLEAN:
      out += lua_toboolean(L, index) ? "true" : "false";
      return;
    case LUA_TTABLE: {
      // Depth starts at 0, so four nested tables are opened and a fifth is cut short. This also
      // ends the recursion for a table that contains itself.
      if (depth >= 4) {
        out += "{...}";
        return;
      }
      if (!lua_checkstack(L, 4)) throw KestoEngine::InvalidOperationException("stack overflow");
      out += "{";
      bool first = true;
      lua_pushnil(L);
      while (lua_next(L, index) != 0) {
        if (!first) out += ", ";
        first = false;
        PrintVariable(L, -2, depth + 1, out);
        out += " = ";
        PrintVariable(L, -1, depth + 1, out);
        // Drops the value but leaves the key, which lua_next needs to find the next pair.
        lua_pop(L, 1);
      }
      out += "}";
      return;
    }
    default:
      break;
  }
  if (const void* p = lua_topointer(L, index)) {
    out += fmt::format("{}:0x{:X}", lua_typename(L, lua_type(L, index)),
                       reinterpret_cast<uintptr_t>(p));
    return;
  }
  out += "nil";
}

namespace {

template <KestoEngine::LogLevel Level>
int Print(lua_State* L) {
  try {
    KestoEngine::Log::Write(Level, LuaLog::FormatPrint(L));
    return 0;
  } catch (const std::exception& e) {
    tolk::ReportException(L, e);
  }
  // Raised after the handler has ended, so the caught exception is already destroyed when control
  // leaves through Lua.
  return tolk::RaiseReported(L);
}

}  // namespace

int LuaLog::PrintLog(lua_State* L) { return Print<KestoEngine::LogLevel::Info>(L); }
int LuaLog::PrintWarning(lua_State* L) { return Print<KestoEngine::LogLevel::Warning>(L); }
int LuaLog::PrintError(lua_State* L) { return Print<KestoEngine::LogLevel::Error>(L); }
int LuaLog::CPrint(lua_State* L) { return Print<KestoEngine::LogLevel::Info>(L); }

}  // namespace Corvath
