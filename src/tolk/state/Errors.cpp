#include "tolk/state/Errors.h"

#include <new>
#include <stdexcept>

#include "kesto/base/ArgumentRange.h"
#include "kesto/base/Exceptions.h"
#include "tolk/state/LuaException.h"
#include "tolk/state/StateData.h"
#include "tolk/values/Values.h"

namespace tolk {

void CheckArgCount(lua_State* L, int count) {
  const int n = lua_gettop(L);
  if (n != count) luaL_error(L, "no overload for method takes '%d' arguments", n);
}

std::string CurrentTraceback(lua_State* L) {
  luaL_traceback(L, L, nullptr, 1);
  size_t len = 0;
  const char* s = lua_tolstring(L, -1, &len);
  std::string text(s ? s : "", s ? len : 0);
  lua_pop(L, 1);
  return text;
}

void ThrowWithTraceback(lua_State* L, const std::string& message) {
  throw LuaScriptException(message + "\n" + CurrentTraceback(L));
}

std::string ScriptMessage(const std::exception& e, const char* member) {
  const std::string who = member && *member ? member : "the host";
  if (dynamic_cast<const KestoEngine::ArgumentRangeException*>(&e))
    return member && *member ? who + ": " + e.what() : std::string(e.what());
  if (dynamic_cast<const KestoEngine::Exception*>(&e)) return e.what();
  // A C++ library's exception: its text names library internals, so the script gets what went
  // wrong in its own terms; the log keeps the original (LastError).
  if (dynamic_cast<const std::bad_alloc*>(&e) || dynamic_cast<const std::length_error*>(&e))
    return who + " ran out of memory: an argument asks for more than it can hold";
  if (dynamic_cast<const std::out_of_range*>(&e))
    return who + " was given an index or size outside what it holds";
  return who + " failed inside the host";
}

void ReportException(lua_State* L, const std::exception& e, int objectIndex,
                     const char* nilObjectMessage, const char* member) {
  if (StateData* d = DataOf(L)) d->lastError = KestoEngine::DescribeException(e);
  // "Nothing" is what the plain object reader gives: nil, or any value that is no object. A
  // component on no scene object reads as nothing where it failed for the want of one.
  KestoEngine::Object* o = objectIndex != 0 ? ToObject(L, objectIndex) : nullptr;
  const bool nothing =
      !o || o->IsDestroyed() ||
      (IsGone(o) && dynamic_cast<const KestoEngine::DestroyedObjectException*>(&e));
  if (nilObjectMessage && objectIndex != 0 && nothing) {
    lua_pushstring(L, nilObjectMessage);
    return;
  }
  // Errors that wrappers raise themselves already carry their text and traceback.
  if (dynamic_cast<const LuaScriptException*>(&e)) {
    lua_pushstring(L, e.what());
    return;
  }
  const std::string message = ScriptMessage(e, member);
  lua_pushlstring(L, message.data(), message.size());
}

int RaiseReported(lua_State* L) { return lua_error(L); }

std::string LastError(lua_State* L) {
  StateData* d = DataOf(L);
  return d ? d->lastError : std::string();
}

}  // namespace tolk
