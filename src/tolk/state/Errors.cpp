#include "tolk/state/Errors.h"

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

void ReportException(lua_State* L, const std::exception& e, int objectIndex,
                     const char* nilObjectMessage) {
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
  lua_pushstring(L, e.what());
}

int RaiseReported(lua_State* L) { return lua_error(L); }

std::string LastError(lua_State* L) {
  StateData* d = DataOf(L);
  return d ? d->lastError : std::string();
}

}  // namespace tolk
