// Internal: the per-state data of the runtime, shared by its source files. Not for callers.
#pragma once

#include <lua.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kesto/base/objects/Object.h"
#include "tolk/state/LuaRef.h"

namespace tolk {
class ScriptDelegate;
}

namespace tolk {

class LuaState;

// Magic words at the start of every full userdata the runtime makes, so a reader can tell its
// own boxes from foreign userdata (which it never dereferences further).
enum BoxKind : uint32_t {
  kObjectBox = 0x746f6b31,
  kValueBox = 0x746f6b32,
  kEnumBox = 0x746f6b33,
  kInt64Box = 0x746f6b34,
  kTypeBox = 0x746f6b35,
  kVarBox = 0x746f6b36,
  kClassBox = 0x746f6b37,
};

struct BoxHeader {
  uint32_t kind;
};

// A variable of a class: its getter and setter wrappers, either may be null.
struct VarBox {
  BoxHeader header;
  lua_CFunction get;
  lua_CFunction set;
};

enum class TableKind { Class, Enum, Static };

struct ClassInfo {
  const KestoEngine::TypeInfo* type = nullptr;  // null for static libraries
  std::string name;
  TableKind kind = TableKind::Class;
  ClassInfo* base = nullptr;
  StateData* data = nullptr;
  int metaRef = LUA_NOREF;  // the class table, which is also the metatable of its values
  int ownRef = LUA_NOREF;   // members registered on this class only
  bool registered = false;  // false while only reserved by a derived class
  lua_CFunction preload = nullptr;
  std::string preloadName;
};

// The userdata upvalue of a class's __index and __newindex closures.
struct ClassBox {
  BoxHeader header;
  ClassInfo* info;
  uint32_t epoch;  // the cache upvalue is valid while this equals StateData::epoch
};

struct ObjectBoxData {
  BoxHeader header;
  KestoEngine::Ref<KestoEngine::Object> ref;
  int slot;
};

struct StateData {
  lua_State* L = nullptr;
  LuaState* owner = nullptr;
  KestoEngine::Ref<StateLink> link;
  bool started = false;

  // Registration.
  std::unordered_map<const KestoEngine::TypeInfo*, ClassInfo*> classes;
  std::vector<std::unique_ptr<ClassInfo>> classStore;
  std::vector<ClassInfo*> openTables;  // what is open, innermost last; null for a module
  int moduleDepth = 0;
  uint32_t epoch = 1;  // bumped by every member registration and base link
  // Metatable to push an object of a type under (nearest registered base), by epoch.
  std::unordered_map<const KestoEngine::TypeInfo*, int> pushMeta;
  uint32_t pushEpoch = 0;
  std::unordered_set<const KestoEngine::TypeInfo*> warnedTypes;
  int preloadDepth = 0;
  std::vector<int> preloadModuleBase;  // module depth at each open preload module

  // Host objects: one userdata per object while Lua holds it.
  std::unordered_map<KestoEngine::Object*, int> identity;
  int weakRef = LUA_NOREF;  // weak-valued table slot -> userdata
  int nextSlot = 1;
  std::vector<KestoEngine::Ref<KestoEngine::Object>> collectedObjects;  // from __gc

  // Delayed releases.
  std::vector<KestoEngine::Ref<LuaRef>> pendingRelease;
  std::vector<int> pendingUnref;

  // Lua-side pieces.
  int tracebackRef = LUA_NOREF;
  int beatRefs[3] = {LUA_NOREF, LUA_NOREF, LUA_NOREF};
  int valueMeta[9] = {};  // metatables of the value kinds, ValueKind order; 0 until Start
  int valueCtor[6] = {};  // Bounds.New, Bounds.Get, Ray.New, Ray.Get, RaycastHit.New, Touch.New
  int int64Meta = LUA_NOREF;
  int typeMeta = LUA_NOREF;
  int keyRefs[16] = {};  // interned field names of the value kinds

  std::string lastError;

  // One reference per Lua function handed to the host (weak-keyed function -> number), so
  // the identity cache of script delegates can key on it.
  int fnRefsRef = LUA_NOREF;
  std::unordered_map<int, LuaRef*> liveRefs;
  std::unordered_map<long long, ScriptDelegate*> delegates;
  int callbackMeta = LUA_NOREF;
  int eventMeta = LUA_NOREF;

  ClassInfo* FindClass(const KestoEngine::TypeInfo* type) const {
    auto it = classes.find(type);
    return it == classes.end() ? nullptr : it->second;
  }
  KestoEngine::Ref<LuaRef> MakeRef(int ref) {
    return KestoEngine::Ref<LuaRef>(new LuaRef(link, ref));
  }
};

// The data of the state that owns `L`, or null.
StateData* DataOf(lua_State* L) noexcept;
// Class machinery (Classes.cpp).
void OpenClassMachinery(StateData& d);
int MetaForPush(StateData& d, const KestoEngine::TypeInfo& type);
int BoxGc(lua_State* L);
void OpenCallbacks(StateData& d);

}  // namespace tolk
