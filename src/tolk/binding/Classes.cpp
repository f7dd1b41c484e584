// Class, enumeration and static-library tables: registration, base linking by type (with
// reservation when a base comes later), the C __index/__newindex with a flattened member cache,
// preloads, and the metatable chosen when an object is pushed.
#include <cstring>

#include "kesto/base/Log.h"
#include "kesto/base/objects/EngineObject.h"
#include "tolk/binding/ApiReference.h"
#include "tolk/state/LuaState.h"
#include "tolk/state/StateData.h"
#include "tolk/values/Values.h"

namespace tolk {
using KestoEngine::InvalidOperationException;
using KestoEngine::TypeInfo;

namespace {

// Valid only inside ClassIndex and ClassNewIndex: PushClosure gives those closures a cache table
// as upvalue 1 and the ClassBox as upvalue 2.
ClassBox* BoxOf(lua_State* L) {
  return static_cast<ClassBox*>(lua_touserdata(L, lua_upvalueindex(2)));
}

// Pushes the member for the key at `key` (own, inherited, cached), or nil.
void FindMember(lua_State* L, ClassBox* cb, int key) {
  // A cache is never patched, only replaced. Registering a member moves the state's epoch on, so a
  // member added to a base also reaches the caches of derived classes.
  StateData& d = *cb->info->data;
  if (cb->epoch != d.epoch) {
    lua_newtable(L);
    lua_replace(L, lua_upvalueindex(1));
    cb->epoch = d.epoch;
  }
  lua_pushvalue(L, key);
  lua_rawget(L, lua_upvalueindex(1));
  if (!lua_isnil(L, -1)) return;
  lua_pop(L, 1);
  // The walk goes from the class itself towards its bases, so an own member hides an inherited
  // one. A base that is only reserved still has an empty table and is passed over.
  for (ClassInfo* ci = cb->info; ci; ci = ci->base) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ci->ownRef);
    lua_pushvalue(L, key);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      continue;
    }
    // Inherited members are cached under the same key as own ones, so the next lookup ends at the
    // first raw read. Misses are not cached and walk the whole chain again.
    lua_pushvalue(L, key);
    lua_pushvalue(L, -2);
    lua_rawset(L, lua_upvalueindex(1));
    return;
  }
  lua_pushnil(L);
}

// `type` is lua_type at `index`, which the callers have already asked for.
VarBox* AsVar(lua_State* L, int index, int type) {
  // The size is tested before the header is read, because a userdata of another kind may be
  // smaller than a VarBox.
  if (type != LUA_TUSERDATA || lua_objlen(L, index) < sizeof(VarBox)) return nullptr;
  auto* v = static_cast<VarBox*>(lua_touserdata(L, index));
  return v->header.kind == kVarBox ? v : nullptr;
}

// Stack: object (or class table), key.
int ClassIndex(lua_State* L) {
  ClassBox* cb = BoxOf(L);
  FindMember(L, cb, 2);
  const int found = lua_type(L, -1);
  if (found == LUA_TFUNCTION) return 1;  // a method, the common case
  if (VarBox* v = AsVar(L, -1, found)) {
    if (!v->get) return luaL_error(L, "property '%s' is write-only", lua_tostring(L, 2));
    // The getter runs in this same C frame, not through lua_call. It must therefore find only the
    // object on the stack, and its result count is returned as it stands.
    lua_settop(L, 1);
    return v->get(L);
  }
  // Only a numeric key without a member goes on to the indexer: obj[3] becomes a call of ".geti"
  // with (obj, 3). A missing string key gives nil, not an error.
  if (found != LUA_TNIL || lua_type(L, 2) != LUA_TNUMBER) return 1;
  lua_pop(L, 1);
  lua_pushliteral(L, ".geti");
  // The key index must be absolute, since FindMember pushes values before it copies the key again.
  FindMember(L, cb, lua_gettop(L));
  if (!lua_isfunction(L, -1)) {
    lua_pushnil(L);
    return 1;
  }
  lua_pushvalue(L, 1);
  lua_pushvalue(L, 2);
  lua_call(L, 2, 1);
  return 1;
}

// Stack: object (or class table), key, value.
int ClassNewIndex(lua_State* L) {
  ClassBox* cb = BoxOf(L);
  FindMember(L, cb, 2);
  const int found = lua_type(L, -1);
  if (VarBox* v = AsVar(L, -1, found)) {
    if (!v->set) return luaL_error(L, "property '%s' is read-only", lua_tostring(L, 2));
    // The setter takes (object, value); the name stays third for its type error.
    lua_settop(L, 3);
    // For obj.name = 5 the stack goes from (obj, "name", 5) to (obj, "name", 5, "name"), and
    // removing slot 2 leaves (obj, 5, "name").
    lua_pushvalue(L, 2);
    lua_remove(L, 2);
    return v->set(L);
  }
  // Enumeration values and constants are read-only; functions may be replaced below.
  if (found == LUA_TUSERDATA || found == LUA_TNUMBER)
    return luaL_error(L, "property '%s' is read-only", lua_tostring(L, 2));
  // Without a ".seti" function the assignment falls through to the class-table case and then to
  // the error.
  if (found == LUA_TNIL && lua_type(L, 2) == LUA_TNUMBER) {
    lua_pop(L, 1);
    lua_pushliteral(L, ".seti");
    FindMember(L, cb, lua_gettop(L));
    if (lua_isfunction(L, -1)) {
      lua_pushvalue(L, 1);
      lua_pushvalue(L, 2);
      lua_pushvalue(L, 3);
      lua_call(L, 3, 0);
      return 0;
    }
  }
  // The raw write avoids entering this function again. The field lands in the class table itself,
  // which object lookups do not read, so objects keep finding the registered member.
  if (lua_istable(L, 1)) {  // a static field a script adds to a class table
    lua_settop(L, 3);
    lua_rawset(L, 1);
    return 0;
  }
  return luaL_error(L, "field or property '%s' does not exist", lua_tostring(L, 2));
}

// Each closure gets its own box and cache, so reads and writes of one class fill separate caches.
// Both start empty, which makes the initial epoch harmless whether or not it matches the state's.
void PushClosure(lua_State* L, ClassInfo* ci, lua_CFunction fn) {
  lua_newtable(L);
  auto* box = static_cast<ClassBox*>(lua_newuserdata(L, sizeof(ClassBox)));
  box->header.kind = kClassBox;
  box->info = ci;
  box->epoch = 0;
  lua_pushcclosure(L, fn, 2);
}

// Builds two tables per class: the one at ownRef holds the registered members, and the one at
// metaRef is both the class table scripts see and the metatable of its objects. The Lua stack ends
// at the height it started from.
ClassInfo* NewTable(StateData& d, const TypeInfo* type, TableKind kind) {
  lua_State* L = d.L;
  auto owned = std::make_unique<ClassInfo>();
  ClassInfo* ci = owned.get();
  // The store owns the ClassInfo. The boxes, the type map and derived classes keep plain pointers
  // to it, so it must live as long as they are used.
  d.classStore.push_back(std::move(owned));
  ci->type = type;
  ci->kind = kind;
  ci->data = &d;
  ci->name = type ? type->name : "";
  lua_newtable(L);
  ci->ownRef = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_newtable(L);  // the class table
  PushClosure(L, ci, ClassIndex);
  PushClosure(L, ci, ClassNewIndex);
  // The stack is class table, index closure, newindex closure. The same two closures go into the
  // class table for objects and into its metatable for static access, so Class.Foo and obj.Foo
  // resolve alike.
  lua_pushvalue(L, -2);
  lua_setfield(L, -4, "__index");
  lua_pushvalue(L, -1);
  lua_setfield(L, -4, "__newindex");
  lua_newtable(L);  // the class table's own metatable: static access
  lua_insert(L, -3);
  lua_setfield(L, -3, "__newindex");
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, -2);
  lua_pushcfunction(L, BoxGc);
  lua_setfield(L, -2, "__gc");
  lua_pushcfunction(L, ToStringOf);
  lua_setfield(L, -2, "__tostring");
  ci->metaRef = luaL_ref(L, LUA_REGISTRYINDEX);
  // A table without a type is absent from this map, so no lookup by type can reach it.
  if (type) d.classes[type] = ci;
  return ci;
}

// A base or a preloaded type may be named before its own registration. The later registration then
// fills this same ClassInfo, so pointers and metaRef values handed out earlier stay right.
ClassInfo* GetOrReserve(StateData& d, const TypeInfo* type, TableKind kind) {
  if (ClassInfo* ci = d.FindClass(type)) return ci;
  return NewTable(d, type, kind);
}

ClassInfo& OpenTable(StateData& d) {
  // A null entry on top stands for an open module, so a class must be innermost here.
  if (d.openTables.empty() || !d.openTables.back())
    throw InvalidOperationException("[tolk] no class table is open");
  return *d.openTables.back();
}

void RequireModule(StateData& d, const char* what) {
  if (d.moduleDepth <= 0)
    throw InvalidOperationException(std::string("[tolk] cannot open ") + what +
                                    " while no module is open");
}

void BeginTable(StateData& d, ClassInfo* ci, const char* luaName) {
  if (luaName) ci->name = luaName;
  // The table counts as registered from its opening, not its end. The epoch step makes MetaForPush
  // choose again for types that had settled for a base's table. The class table stays on the stack
  // until EndTable.
  ci->registered = true;
  ++d.epoch;
  lua_rawgeti(d.L, LUA_REGISTRYINDEX, ci->metaRef);
  d.openTables.push_back(ci);
}

// Stores the open table in the module below it. A plain module table that already held the
// name (opened before the class existed) gives its fields to the class table.
void EndTable(StateData& d) {
  // Expects the module and, above it, the class table. The rawequal test matters when a class is
  // opened again: the module then already holds this very table, and there is nothing to move.
  lua_State* L = d.L;
  ClassInfo& ci = OpenTable(d);
  lua_pushstring(L, ci.name.c_str());
  lua_rawget(L, -3);
  if (lua_istable(L, -1) && !lua_rawequal(L, -1, -2)) {
    lua_pushnil(L);
    // The key's type is tested before lua_tostring, which would turn a numeric key into a string
    // in place and confuse lua_next. The key is also duplicated, because rawset consumes one copy
    // and lua_next needs the other.
    while (lua_next(L, -2)) {
      // Metamethods stay the new table's own (the old one may be another class's table).
      const bool meta =
          lua_type(L, -2) == LUA_TSTRING && std::strncmp(lua_tostring(L, -2), "__", 2) == 0;
      if (meta) {
        lua_pop(L, 1);
        continue;
      }
      lua_pushvalue(L, -2);
      lua_insert(L, -2);
      lua_rawset(L, -5);
    }
  }
  lua_pop(L, 1);
  lua_pushstring(L, ci.name.c_str());
  // Slips the name under the class table, so the raw write consumes both and leaves the module on
  // top.
  lua_insert(L, -2);
  lua_rawset(L, -3);
  d.openTables.pop_back();
}

void SetMember(StateData& d, const char* name) {
  // Stack: ..., class table or module, value.
  lua_State* L = d.L;
  if (d.openTables.empty() || !d.openTables.back()) {  // a module member
    if (d.moduleDepth <= 0) throw InvalidOperationException("[tolk] no module or table is open");
    lua_setfield(L, -2, name);
    return;
  }
  ClassInfo& ci = OpenTable(d);
  if (std::strncmp(name, "__", 2) == 0) {  // metamethods are read raw by the VM
    // The metamethod is stored in the class table as well as in the member table. The VM does not
    // follow ClassInfo::base, so a derived class needs its own registration for operators such as
    // __eq.
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, name);
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, ci.ownRef);
  lua_insert(L, -2);
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
  // Caches filled before this call may hold an inherited member of the same name, and the new
  // epoch discards them.
  ++d.epoch;
}

// typeof(class table or value): the host type, or nil.
int TypeOfLua(lua_State* L) {
  if (lua_istable(L, 1)) {
    lua_getfield(L, 1, "__index");
    // For a C function lua_getupvalue returns an empty name rather than null, so the test succeeds
    // whenever a second upvalue exists.
    if (lua_iscfunction(L, -1) && lua_getupvalue(L, -1, 2)) {
      auto* box = static_cast<ClassBox*>(lua_touserdata(L, -1));
      // Any C function could sit in __index, so size and kind are checked before the box is used.
      // A light userdata has length 0 and fails before its header is read.
      if (box && lua_objlen(L, -1) >= sizeof(ClassBox) && box->header.kind == kClassBox) {
        PushType(L, box->info->type);
        return 1;
      }
    }
    lua_pushnil(L);
    return 1;
  }
  if (KestoEngine::Object* o = ToObject(L, 1)) {
    PushType(L, &o->Type());
    return 1;
  }
  lua_pushnil(L);
  return 1;
}

}  // namespace

int EnumEq(lua_State* L);
void OpenInt64(StateData& d);
void OpenTypes(StateData& d);
void OpenValueKeys(StateData& d);

// On true the function is left on the stack; on false the stack is as before. It reads the member
// tables directly, because the caches belong to the closures' upvalues.
bool PushMethodOf(lua_State* L, int index, const char* name) {
  KestoEngine::Object* o = ToObject(L, index);
  StateData* d = DataOf(L);
  if (!o || !d) return false;
  // The object's table is its type's, or its nearest registered base's (as MetaForPush picks).
  ClassInfo* ci = nullptr;
  for (const TypeInfo* t = &o->Type(); t && !ci; t = t->base) {
    ClassInfo* c = d->FindClass(t);
    if (c && c->registered) ci = c;
  }
  for (; ci; ci = ci->base) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ci->ownRef);
    lua_getfield(L, -1, name);  // the member tables are plain tables: a raw read
    lua_remove(L, -2);
    if (lua_isfunction(L, -1)) return true;
    const bool other = !lua_isnil(L, -1);  // a variable of that name hides any base's function
    lua_pop(L, 1);
    if (other) return false;
  }
  return false;
}

// Returns the registry reference of the metatable for a type, or LUA_NOREF when neither it nor a
// base is registered. That negative answer is remembered too, until the epoch moves.
int MetaForPush(StateData& d, const TypeInfo& type) {
  if (d.pushEpoch != d.epoch) {
    d.pushMeta.clear();
    d.pushEpoch = d.epoch;
  }
  if (auto it = d.pushMeta.find(&type); it != d.pushMeta.end()) return it->second;
  int meta = LUA_NOREF;
  for (const TypeInfo* t = &type; t; t = t->base) {
    ClassInfo* ci = d.FindClass(t);
    // The opener is expected to register this same reserved ClassInfo, which is why the flag is
    // read again below. If it does not, the search goes on to the base.
    if (ci && !ci->registered && ci->preload) {
      // The table of a preloaded type exists whenever one of its objects reaches Lua. It is
      // opened as a require on the running thread would open it: an error goes to that
      // thread's caller, and no other thread is entered while it runs.
      lua_State* L = d.link->CallThread();
      lua_pushcfunction(L, ci->preload);
      lua_pushstring(L, ci->preloadName.c_str());
      lua_call(L, 1, 1);
      lua_pop(L, 1);
    }
    if (ci && ci->registered) {
      meta = ci->metaRef;
      // The insert succeeds once per type, so the fallback is logged a single time however many
      // objects are pushed.
      if (t != &type && d.warnedTypes.insert(&type).second)
        KestoEngine::Log::Warning("[tolk] type {} has no Lua table; its objects use {}'s",
                                  type.name, ci->name);
      break;
    }
  }
  // Registration inside the opener moved the epoch. If it was 7 on entry and is 12 now, stamping
  // 12 here keeps the answer stored next from being thrown away on the following push.
  if (d.pushEpoch != d.epoch) {  // a preload ran
    d.pushMeta.clear();
    d.pushEpoch = d.epoch;
  }
  d.pushMeta[&type] = meta;
  return meta;
}

void OpenClassMachinery(StateData& d) {
  lua_State* L = d.L;
  lua_newtable(L);
  lua_newtable(L);
  lua_pushliteral(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  d.weakRef = luaL_ref(L, LUA_REGISTRYINDEX);
  // Maps a function to its registry reference number for LuaRef::ForFunction. The weak keys mean
  // that the table itself does not keep a function alive.
  lua_newtable(L);
  lua_newtable(L);
  lua_pushliteral(L, "k");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  d.fnRefsRef = luaL_ref(L, LUA_REGISTRYINDEX);
  OpenCallbacks(d);
  OpenInt64(d);
  OpenTypes(d);
  OpenValueKeys(d);
  lua_pushcfunction(L, TypeOfLua);
  lua_setglobal(L, "typeof");
}

// ---- LuaState registration operations ---------------------------------------------------

void LuaState::RecordModule(const char* name, bool open) {
  // Recording comes before the test for a Lua state in the callers, so the reference can be
  // gathered without one.
  if (!recordRaw_) return;
  if (open)
    recordModules_.push_back(name ? name : "");
  else if (!recordModules_.empty())
    recordModules_.pop_back();
}

void LuaState::RecordTable(const TypeInfo* type, const TypeInfo* base, const char* luaName) {
  recordTable_ = nullptr;
  if (!recordRaw_) return;
  // Modules "" and "KestoEngine" with the Lua name "Object" give "KestoEngine.Object"; the empty
  // name of the global module adds nothing.
  std::string path;
  for (auto& m : recordModules_)
    if (!m.empty()) path += m + ".";
  path += luaName ? luaName : (type ? type->name : "?");
  std::string baseName;
  if (base == &KestoEngine::Object::StaticType())
    baseName = "HostObject";
  else if (base == &KestoEngine::EngineObject::StaticType())
    baseName = "KestoEngine.Object";
  else if (base)
    baseName = base->name;
  ApiReference::Tables().push_back(
      ApiTable{path, ApiTable::Kind::Class, baseName, nullptr, {}, {}, {}, {}, true});
  recordTable_ = &ApiReference::Tables().back();
}

void LuaState::RecordMember(const char* name, bool function, bool read, bool write) {
  // Indexers such as ".geti" and metamethods are left out of the reference, as scripts do not call
  // them by name.
  if (!recordRaw_ || !recordTable_ || name[0] == '.' || (name[0] == '_' && name[1] == '_')) return;
  if (function)
    recordTable_->functions.push_back({name, {std::string(name) + "(...)"}});
  else
    recordTable_->variables.push_back({name, read && write ? "rw" : read ? "r" : "w", "any"});
}

void LuaState::BeginModule(const char* name) {
  RecordModule(name, true);
  if (!L_) return;
  StateData& d = *data_;
  if (!name) {
    // Copies the globals table to the top, so members and nested modules find their parent there
    // as with a named module. The null pushed to openTables marks it as a module.
    lua_pushvalue(L_, LUA_GLOBALSINDEX);
    ++d.moduleDepth;
    d.openTables.push_back(nullptr);
    return;
  }
  RequireModule(d, "a module");
  lua_pushstring(L_, name);
  lua_rawget(L_, -2);
  // An existing table is reused, so a module can be opened repeatedly. It may also be a class
  // table, which is how types nest inside a class.
  if (lua_isnil(L_, -1)) {
    lua_pop(L_, 1);
    lua_newtable(L_);
    lua_pushstring(L_, name);
    lua_pushvalue(L_, -2);
    lua_rawset(L_, -4);
  } else if (!lua_istable(L_, -1)) {
    lua_pop(L_, 1);
    throw InvalidOperationException(std::string("[tolk] module ") + name +
                                    " names a value that is not a table");
  }
  ++d.moduleDepth;
  d.openTables.push_back(nullptr);
}

void LuaState::EndModule() {
  RecordModule(nullptr, false);
  // A call without an open module does nothing, which keeps the pop from taking a value that
  // belongs to someone else.
  if (!L_ || data_->moduleDepth <= 0) return;
  lua_pop(L_, 1);
  --data_->moduleDepth;
  if (!data_->openTables.empty() && !data_->openTables.back()) data_->openTables.pop_back();
}

int LuaState::BeginClass(const TypeInfo* type, const TypeInfo* base, const char* luaName) {
  RecordTable(type, base, luaName);
  if (!L_) return LUA_NOREF;
  StateData& d = *data_;
  RequireModule(d, "a class");
  ClassInfo* ci =
      type ? GetOrReserve(d, type, TableKind::Class) : NewTable(d, nullptr, TableKind::Class);
  if (!type && !luaName)
    throw InvalidOperationException("[tolk] a class without type needs a name");
  ci->kind = TableKind::Class;
  // The base need not be registered yet. Its members show up in this class once they are added,
  // since lookups follow the pointer.
  ci->base = base ? GetOrReserve(d, base, TableKind::Class) : nullptr;
  BeginTable(d, ci, luaName);
  return ci->metaRef;
}

void LuaState::EndClass() {
  if (L_) EndTable(*data_);
}

int LuaState::BeginEnum(const TypeInfo* type, const char* luaName) {
  if (!L_) return LUA_NOREF;
  StateData& d = *data_;
  RequireModule(d, "an enumeration");
  if (!type) throw InvalidOperationException("[tolk] an enumeration needs a type");
  ClassInfo* ci = GetOrReserve(d, type, TableKind::Enum);
  // The entry may have been reserved as a class, as AddPreload does for its types, so the kind is
  // set again.
  ci->kind = TableKind::Enum;
  BeginTable(d, ci, luaName);
  lua_pushcfunction(L_, EnumEq);
  lua_setfield(L_, -2, "__eq");
  return ci->metaRef;
}

void LuaState::EndEnum() { EndClass(); }

void LuaState::BeginStaticLib(const char* name) {
  if (!L_) return;
  StateData& d = *data_;
  RequireModule(d, "a static library");
  ClassInfo* ci = NewTable(d, nullptr, TableKind::Static);
  BeginTable(d, ci, name);
}

void LuaState::EndStaticLib() { EndClass(); }

void LuaState::RegFunction(const char* name, lua_CFunction fn) {
  RecordMember(name, true, false, false);
  if (!L_) return;
  lua_pushcfunction(L_, fn);
  SetMember(*data_, name);
}

void LuaState::RegVar(const char* name, lua_CFunction get, lua_CFunction set) {
  RecordMember(name, false, get != nullptr, set != nullptr);
  if (!L_) return;
  // The userdata has no metatable; AsVar knows it by size and kind. A null getter makes the
  // property write-only, a null setter read-only.
  auto* v = static_cast<VarBox*>(lua_newuserdata(L_, sizeof(VarBox)));
  *v = VarBox{{kVarBox}, get, set};
  SetMember(*data_, name);
}

void LuaState::RegConstant(const char* name, double value) {
  if (!L_) return;
  lua_pushnumber(L_, value);
  SetMember(*data_, name);
}

// The caller leaves the value on top of the stack, and SetMember consumes it.
void LuaState::RegValue(const char* name) {
  if (!L_) return;
  SetMember(*data_, name);
}

void LuaState::BeginPreload() {
  if (!L_) return;
  lua_getglobal(L_, "package");
  lua_getfield(L_, -1, "preload");
  // Leaves package.preload on top for AddPreload, so the stack must be level again before
  // EndPreload pops it.
  lua_remove(L_, -2);
  ++data_->preloadDepth;
}

void LuaState::EndPreload() {
  if (!L_ || data_->preloadDepth <= 0) return;
  lua_pop(L_, 1);
  --data_->preloadDepth;
}

void LuaState::AddPreload(const char* name, lua_CFunction opener, const TypeInfo* type) {
  if (!L_) return;
  if (data_->preloadDepth <= 0) throw InvalidOperationException("[tolk] no preload table is open");
  lua_pushcfunction(L_, opener);
  lua_setfield(L_, -2, name);
  // With a type, the opener also runs when an object of that type is pushed before any require.
  // The epoch step drops a base's table chosen earlier.
  if (type) {
    ClassInfo* ci = GetOrReserve(*data_, type, TableKind::Class);
    ci->preload = opener;
    ci->preloadName = name;
    ++data_->epoch;
  }
}

void LuaState::BeginPreloadModule(const char* name) {
  if (!L_) return;
  // Depths are stacked because one opener can run inside another. For "A.B" at depth 1, the
  // globals, A and B raise it to 4, and EndPreloadModule closes back down to 1.
  data_->preloadModuleBase.push_back(data_->moduleDepth);
  BeginModule(nullptr);
  std::string path(name);
  size_t start = 0;
  while (true) {
    const size_t dot = path.find('.', start);
    BeginModule(path.substr(start, dot == std::string::npos ? dot : dot - start).c_str());
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
}

void LuaState::EndPreloadModule(lua_State* requiring, int metaRef) {
  if (!L_) return;
  int base = 0;
  if (!data_->preloadModuleBase.empty()) {
    base = data_->preloadModuleBase.back();
    data_->preloadModuleBase.pop_back();
  }
  while (data_->moduleDepth > base) EndModule();
  // All threads of a state share the registry, so the class table can be pushed on the requiring
  // thread even when the modules were opened on another.
  lua_rawgeti(requiring, LUA_REGISTRYINDEX, metaRef);
}

// Unlike MetaForPush, this also answers for a type that is only reserved, and it neither looks at
// bases nor runs a preload.
int LuaState::MetaRef(const TypeInfo* type) const {
  ClassInfo* ci = data_->FindClass(type);
  return ci ? ci->metaRef : LUA_NOREF;
}

}  // namespace tolk
