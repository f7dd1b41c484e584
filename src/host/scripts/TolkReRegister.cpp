/*
 * Adds two things to a Lua state: a name property on the engine's base object class, and a
 * profiling class with empty operations. Reads and writes of the name both go through NameTarget,
 * which checks the object and swaps a component for its owner, so they act on the same target in
 * ObjectNameMgr. The property is bound with raw Lua functions and described by hand in
 * ApiReference, while the profiling class goes through Binder.
 */
#include "host/scripts/TolkReRegister.h"

#include "core/Singleton.h"
#include "kesto/base/objects/EngineObject.h"
#include "kesto/scene/SceneObject.h"
#include "tolk/binding/ApiReference.h"
#include "tolk/binding/Binder.h"
#include "tolk/values/Values.h"
#include "ui/layering/ObjectNameMgr.h"

namespace Corvath {

class TolkProfile final : public KestoEngine::Object {
  KESTO_TYPE(TolkProfile, Object)
 public:
  void AddProfileBeginSample(const std::string&) {}
  void AddProfileEndSample() {}
};
KESTO_DEFINE_TYPE(TolkProfile)

namespace {

constexpr const char* kNilName = "attempt to index name on a nil value";

// A component's name is its scene object's.
KestoEngine::EngineObject* Named(KestoEngine::EngineObject* o) {
  // A component without an owner falls through and is used as the target itself.
  if (auto* c = KestoEngine::As<KestoEngine::Component>(o))
    if (KestoEngine::SceneObject* owner = c->OwnerOrNull()) return owner;
  return o;
}

// Any failure of the name accessors reads as the nil-object message, whatever its cause.
KestoEngine::EngineObject* NameTarget(lua_State* L) {
  auto* o = KestoEngine::As<KestoEngine::EngineObject>(tolk::ToObject(L, 1));
  // luaL_error does not return, so past this line the object is present and not destroyed.
  if (!o || o->IsDestroyed()) luaL_error(L, "%s", kNilName);
  return Named(o);
}

int GetName(lua_State* L) {
  KestoEngine::EngineObject* o = NameTarget(L);
  const std::string& name = Singleton<ObjectNameMgr>::Instance()->GetObjectName(o);
  lua_pushlstring(L, name.data(), name.size());
  return 1;
}

int SetName(lua_State* L) {
  KestoEngine::EngineObject* o = NameTarget(L);
  // Strings and numbers alone pass, so lua_tolstring below cannot give null; assigning 12 sets the
  // name "12".
  if (lua_type(L, 2) != LUA_TSTRING && lua_type(L, 2) != LUA_TNUMBER)
    return luaL_error(L, "%s", kNilName);
  size_t n = 0;
  const char* text = lua_tolstring(L, 2, &n);
  Singleton<ObjectNameMgr>::Instance()->SetObjectName(o, std::string(text, n));
  return 0;
}

}  // namespace

void TolkReRegister::Register(tolk::LuaState& state) {
  using KestoEngine::EngineObject;
  using KestoEngine::Object;
  // The begin and end calls must nest: the class closes first, then the two modules.
  state.BeginModule(nullptr);
  state.BeginModule("KestoEngine");
  state.BeginClass(&EngineObject::StaticType(), &Object::StaticType(), "Object");
  state.RegVar("name", GetName, SetName);
  state.EndClass();
  state.EndModule();
  state.EndModule();
  // Written by hand to match the property registered above, so a change to one needs the same
  // change to the other.
  tolk::ApiReference::Tables().push_back({"KestoEngine.Object",
                                          tolk::ApiTable::Kind::Class,
                                          "HostObject",
                                          nullptr,
                                          {},
                                          {{"name", "rw", "string"}},
                                          {},
                                          {},
                                          true});
  tolk::Binder b(state);
  b.BeginModule(nullptr);
  b.Class<TolkProfile, Object>("TolkProfile", "TolkProfile")
      .Function<&TolkProfile::AddProfileBeginSample>("AddProfileBeginSample", {"flag"})
      .Function<&TolkProfile::AddProfileEndSample>("AddProfileEndSample")
      .Constructor<&tolk::bind::New<TolkProfile>>();
  b.EndModule();
  // Has to follow the Binder calls, because the result of Find is used at once and the entry must
  // exist by then.
  tolk::ApiReference::Find("TolkProfile")->runtime = true;
}

}  // namespace Corvath
