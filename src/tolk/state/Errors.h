// The runtime's error paths for wrappers: the argument-count check, the raise with traceback
// for a wrapper's own errors, and the exception reporter that turns a host exception into a
// Lua error in one place.
//
// The guard of every wrapper has this shape (Lua errors pass through untouched, since they
// are not std::exception; never catch (...)):
//
//   int Wrap(lua_State* L) {
//     try {
//       ... return results;
//     } catch (const std::exception& e) {
//       tolk::ReportException(L, e);
//     }
//     return tolk::RaiseReported(L);
//   }
#pragma once

#include <lua.hpp>

#include <exception>
#include <string>

namespace tolk {

// Raises "no overload for method takes 'N' arguments" (a Lua error) unless the stack holds
// exactly `count` values.
void CheckArgCount(lua_State* L, int count);
// The traceback of the current Lua call, one frame a line.
std::string CurrentTraceback(lua_State* L);
// Throws LuaScriptException whose message is `message`, a newline and the current traceback.
[[noreturn]] void ThrowWithTraceback(lua_State* L, const std::string& message);
// Keeps `e` as the state's last error and pushes the message the Lua error will carry. For
// variables pass the index of their object and their nil-object message: that message is used
// instead when the object is nil or destroyed. `member` ("Corvath.GridFindWay.FindWay") leads an
// argument range error, and stands in for the message of an exception that is not the engine's:
// a C++ library's own text means nothing to a script.
void ReportException(lua_State* L, const std::exception& e, int objectIndex = 0,
                     const char* nilObjectMessage = nullptr, const char* member = nullptr);
// The message a script sees for `e` raised inside `member` (which may be null).
std::string ScriptMessage(const std::exception& e, const char* member);
// Raises the message ReportException pushed. Call it after the catch block has closed.
int RaiseReported(lua_State* L);
// The full text of the last host exception reported on the state of `L` ("" when none).
std::string LastError(lua_State* L);

}  // namespace tolk
