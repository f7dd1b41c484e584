// The runtime's own tables, registered when a state is made: the plain object table
// ("HostObject", every host object) and the engine object table ("KestoEngine.Object",
// objects that can be destroyed), plus the native modules the host opens.

#include "kesto/base/objects/EngineObject.h"
#include "kesto/scene/Lifecycle.h"
#include "tolk/Collections.h"
#include "tolk/state/Errors.h"
#include "tolk/state/LuaState.h"
#include "tolk/state/StateData.h"
#include "tolk/values/Values.h"

// The openers of the Lua C modules linked in (their headers pull in Lua 5.1's own headers).
extern "C" {
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
int luaopen_mime_core(lua_State* L);
}

namespace tolk {
using KestoEngine::EngineObject;
using KestoEngine::Object;

namespace {

// Two objects are equal when they are the same object; two gone ones count as equal.
int ObjectEq(lua_State* L) {
  const bool goneA = IsNullOrGone(L, 1), goneB = IsNullOrGone(L, 2);
  lua_pushboolean(L, (goneA && goneB) || ToObject(L, 1) == ToObject(L, 2));
  return 1;
}

int GetName(lua_State* L) {
  try {
    Object* o = ToObject(L, 1);
    if (!o) throw KestoEngine::NullReferenceException();
    PushString(L, o->GetName());
    return 1;
  } catch (const std::exception& e) {
    ReportException(L, e, 1, "attempt to index name on a nil value");
  }
  return RaiseReported(L);
}

int SetName(lua_State* L) {
  try {
    Object* o = ToObject(L, 1);
    std::string name = CheckStdString(L, 2);
    if (!o) throw KestoEngine::NullReferenceException();
    o->CheckAlive();
    o->SetName(std::move(name));
    return 0;
  } catch (const std::exception& e) {
    ReportException(L, e, 1, "attempt to index name on a nil value");
  }
  return RaiseReported(L);
}

int GetInstanceID(lua_State* L) {
  try {
    CheckArgCount(L, 1);
    Object* o = CheckObject(L, 1, Object::StaticType());
    if (!o) throw KestoEngine::NullReferenceException();
    lua_pushinteger(L, o->GetInstanceID());
    return 1;
  } catch (const std::exception& e) {
    ReportException(L, e);
  }
  return RaiseReported(L);
}

// Object.Destroy(obj [, seconds]): ends the object's life at the end of the frame (or after the
// delay in game seconds); nil and gone objects are ignored.
int Destroy(lua_State* L) {
  try {
    const int n = lua_gettop(L);
    if (n < 1 || n > 2) throw KestoEngine::ArgumentException("Destroy takes an object and a delay");
    Object* o = lua_isnil(L, 1) ? nullptr : CheckObject(L, 1, Object::StaticType());
    const double delay = n == 2 ? CheckNumber(L, 2) : 0;
    if (!KestoEngine::Alive(o)) return 0;
    if (auto guard = LuaState::GetHostGuard()) guard(o, LuaState::HostChange::Destroy);
    KestoEngine::Destroy(o, static_cast<float>(delay));
    return 0;
  } catch (const std::exception& e) {
    ReportException(L, e);
  }
  return RaiseReported(L);
}

// Object.DestroyImmediate(obj): ends the object's life now.
int DestroyImmediate(lua_State* L) {
  try {
    CheckArgCount(L, 1);
    Object* o = lua_isnil(L, 1) ? nullptr : CheckObject(L, 1, Object::StaticType());
    if (!KestoEngine::Alive(o)) return 0;
    if (auto guard = LuaState::GetHostGuard()) guard(o, LuaState::HostChange::Destroy);
    KestoEngine::DestroyImmediate(o);
    return 0;
  } catch (const std::exception& e) {
    ReportException(L, e);
  }
  return RaiseReported(L);
}

// obj:IsNull(): true for nil and for a destroyed engine object.
int IsNull(lua_State* L) {
  lua_pushboolean(L, IsNullOrGone(L, 1));
  return 1;
}

int OpenCJsonSafe(lua_State* L) { return luaopen_cjson_safe(L); }

}  // namespace

void LuaState::OpenBaseTables() {
  OpenClassMachinery(*data_);
  BeginModule(nullptr);
  BeginClass(&Object::StaticType(), nullptr, "HostObject");
  RegFunction("IsNull", IsNull);
  RegFunction("__eq", ObjectEq);
  RegFunction("__tostring", ToStringOf);
  EndClass();
  BeginModule("KestoEngine");
  BeginClass(&EngineObject::StaticType(), &Object::StaticType(), "Object");
  RegFunction("GetInstanceID", GetInstanceID);
  RegFunction("Destroy", Destroy);
  RegFunction("DestroyImmediate", DestroyImmediate);
  RegFunction("__eq", ObjectEq);
  RegFunction("__tostring", ToStringOf);
  RegVar("name", GetName, SetName);
  EndClass();
  EndModule();
  EndModule();
  OpenCollections(*this);
}

int OpenMimeCore(lua_State* L) { return luaopen_mime_core(L); }

void OpenNativeModules(lua_State* L) {
  const int top = lua_gettop(L);
  lua_pushcfunction(L, OpenStruct);
  lua_call(L, 0, 0);
  // LuaJIT's own bit library is already open as the global "bit".
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  lua_pushcfunction(L, luaopen_cjson);
  lua_call(L, 0, 1);
  lua_setfield(L, -2, "cjson");
  lua_pushcfunction(L, OpenCJsonSafe);
  lua_call(L, 0, 1);
  lua_setfield(L, -2, "cjson.safe");
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "preload");
  lua_pushcfunction(L, OpenMimeCore);
  lua_setfield(L, -2, "mime.core");
  lua_settop(L, top);
}

}  // namespace tolk
