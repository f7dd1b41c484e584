/*
 * Turns Lua functions into host callbacks and wraps callbacks in userdata boxes that scripts can
 * add, subtract and compare. A function operand goes through Operand to CreateCallback, which
 * reuses a delegate from the state's identity cache or calls the type's creator hook and caches
 * the new delegate; the result is then copied into a fresh box. Type descriptions and hooks sit in
 * one process-wide registry, while the metatables and the cache belong to a StateData.
 * OpenCallbacks has to run for a state before boxes are pushed there, and a type needs a creator
 * hook before an uncached function can become its callback.
 */
#include "tolk/binding/Callbacks.h"

#include "tolk/state/LuaException.h"

#include <cstddef>
#include <new>
#include <unordered_map>

#include "kesto/base/Exceptions.h"
#include "tolk/state/StateData.h"

namespace tolk {
using KestoEngine::Ref;
using KestoEngine::TypeInfo;

namespace {

struct Registry {
  std::unordered_map<const TypeInfo*, CallbackType> types;
  std::unordered_map<const TypeInfo*, CallbackHooks> hooks;
  RemoveHook remove;
};

// Built on first use. Nothing erases from the maps, and unordered_map keeps element addresses
// stable across inserts, so pointers handed out by the Find functions stay valid; registering a
// type again overwrites the element in place.
Registry& TheRegistry() {
  static Registry r;
  return r;
}

// Callback and event objects share one layout: the type, an operation and the callback.
struct CallbackBox {
  BoxHeader header;
  const CallbackType* type;
  EventOp op;
  alignas(8) unsigned char storage[1];  // Lua aligns userdata to 8 bytes only
};

// The kind tags tell the two box types apart. A kind of 0 marks a box whose storage holds no
// callback, either not yet built or already destroyed.
constexpr uint32_t kCallbackBox = 0x746f6b38;
constexpr uint32_t kEventBox = 0x746f6b39;

CallbackBox* BoxAt(lua_State* L, int index, uint32_t kind) noexcept {
  // The size is tested before the header is read, so a smaller userdata from elsewhere is never
  // read past its end. Light userdata has another Lua type and is turned down here too.
  if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) < offsetof(CallbackBox, storage))
    return nullptr;
  auto* b = static_cast<CallbackBox*>(lua_touserdata(L, index));
  return b->header.kind == kind ? b : nullptr;
}

// Owns a callback value in raw storage for the length of a scope.
class Scratch {
 public:
  explicit Scratch(const CallbackType& t)
      : t_(t), p_(::operator new(t.ops->size, std::align_val_t(t.ops->align))) {}
  // Destroys the value only after Constructed() was called. If filling the storage throws, there
  // is no value yet and just the memory is freed.
  ~Scratch() {
    if (live_) t_.ops->destroy(p_);
    ::operator delete(p_, std::align_val_t(t_.ops->align));
  }
  void* Raw() { return p_; }
  void Constructed() { live_ = true; }
  const void* Get() const { return p_; }

 private:
  const CallbackType& t_;
  void* p_;
  bool live_ = false;
};

int CallbackGc(lua_State* L) {
  CallbackBox* b = BoxAt(L, 1, kCallbackBox);
  if (!b) b = BoxAt(L, 1, kEventBox);
  if (b) {
    b->type->ops->destroy(b->storage);
    // Clearing the kind makes a second __gc call, or another metamethod on the same box, find no
    // callback instead of a destroyed one.
    b->header.kind = 0;
  }
  return 0;
}

void PushBox(lua_State* L, uint32_t kind, const CallbackType& t, EventOp op, const void* cb,
             int metaRef) {
  auto* b =
      static_cast<CallbackBox*>(lua_newuserdata(L, offsetof(CallbackBox, storage) + t.ops->size));
  // The kind stays 0 until the copy has succeeded, and the metatable comes last. If copy throws,
  // the userdata has no __gc and BoxAt does not accept it.
  b->header.kind = 0;
  b->type = &t;
  b->op = op;
  t.ops->copy(b->storage, cb);
  b->header.kind = kind;
  lua_rawgeti(L, LUA_REGISTRYINDEX, metaRef);
  lua_setmetatable(L, -2);
}

StateData& Data(lua_State* L) {
  StateData* d = DataOf(L);
  if (!d) {
    luaL_error(L, "[tolk] not a runtime Lua state");
    __builtin_unreachable();
  }
  return *d;
}

// f as a callback of `t` into `out` (f a Lua function or a callback object of t).
void Operand(lua_State* L, int index, const CallbackType& t, void* out) {
  // Matched by the address of the description, not by its TypeInfo, so a box fits only when it was
  // pushed with the same CallbackType object.
  if (CallbackBox* b = BoxAt(L, index, kCallbackBox); b && b->type == &t) {
    t.ops->copy(out, b->storage);
    return;
  }
  if (lua_isfunction(L, index)) {
    // No self table and a false flag give a plain delegate. On a normal return `out` holds a
    // constructed value, which is why callers call Constructed() only afterwards.
    CreateCallback(L, t, LuaRef::ForFunction(L, index), nullptr, false, out);
    return;
  }
  luaL_typerror(L, index, t.type->name);
}

// callback + f and f + callback: the callback followed by f's callback.
int CallbackAdd(lua_State* L) {
  CallbackBox* a = BoxAt(L, 1, kCallbackBox);
  // Lua calls __add when either operand has it, so the box may be on the right. For `f + cb`, a is
  // taken from index 2 and other stays 1; the result is still cb followed by f.
  const int other = a ? 2 : 1;
  if (!a) a = BoxAt(L, 2, kCallbackBox);
  if (!a) return luaL_typerror(L, 1, "callback");  // reached through a borrowed metatable
  const CallbackType& t = *a->type;
  try {
    Scratch f(t), sum(t);
    Operand(L, other, t, f.Raw());
    f.Constructed();
    t.combine(sum.Raw(), a->storage, f.Get());
    sum.Constructed();
    PushCallback(L, t, sum.Get());
    return 1;
  } catch (const std::exception& e) {
    // Lua copies the message, so it outlives the exception. lua_error is called after the catch
    // block, once the exception and the Scratch values have been destroyed, because it does not
    // return.
    lua_pushstring(L, e.what());
  }
  return lua_error(L);
}

int CallbackSub(lua_State* L) {
  CallbackBox* a = BoxAt(L, 1, kCallbackBox);
  if (!a) return luaL_typerror(L, 1, "callback");
  const CallbackType& t = *a->type;
  try {
    Scratch rest(t);
    if (CallbackBox* b = BoxAt(L, 2, kCallbackBox)) {
      if (b->type != &t) return luaL_typerror(L, 2, t.type->name);
      if (TheRegistry().remove)
        TheRegistry().remove(t, rest.Raw(), a->storage, b->storage);
      else
        t.remove(rest.Raw(), a->storage, b->storage);
    } else {
      // The identity cache gives back the delegate a plain function already backs, so removal can
      // recognise the entry added earlier. The remove hook applies only to callback objects, not
      // to functions.
      Scratch f(t);
      Operand(L, 2, t, f.Raw());
      f.Constructed();
      t.remove(rest.Raw(), a->storage, f.Get());
    }
    rest.Constructed();
    // Removing the last entry leaves an empty callback, which PushCallback turns into nil: a
    // callback holding only f, minus f, gives nil.
    PushCallback(L, t, rest.Get());
    return 1;
  } catch (const std::exception& e) {
    lua_pushstring(L, e.what());
  }
  return lua_error(L);
}

int CallbackEq(lua_State* L) {
  CallbackBox* a = BoxAt(L, 1, kCallbackBox);
  CallbackBox* b = BoxAt(L, 2, kCallbackBox);
  // The types are compared first because equal reads both storages as the same callback type.
  lua_pushboolean(L, a && b && a->type == b->type && a->type->equal(a->storage, b->storage));
  return 1;
}

int CallbackToString(lua_State* L) {
  CallbackBox* a = BoxAt(L, 1, kCallbackBox);
  if (!a) a = BoxAt(L, 1, kEventBox);
  lua_pushstring(L, a ? a->type->type->name : "callback");
  return 1;
}

// ev + f, ev - f: a new event object with f's callback and the operation.
int EventArith(lua_State* L, EventOp op) {
  CallbackBox* ev = BoxAt(L, 1, kEventBox);
  if (!ev) return luaL_typerror(L, 1, "event");
  const CallbackType& t = *ev->type;
  try {
    Scratch f(t);
    Operand(L, 2, t, f.Raw());
    f.Constructed();
    // The new box carries this operand alone; what ev already held is not merged in. `(ev + f) -
    // g` therefore yields g with Remove.
    PushBox(L, kEventBox, t, op, f.Get(), Data(L).eventMeta);
    return 1;
  } catch (const std::exception& e) {
    lua_pushstring(L, e.what());
  }
  return lua_error(L);
}
int EventAdd(lua_State* L) { return EventArith(L, EventOp::Add); }
int EventSub(lua_State* L) { return EventArith(L, EventOp::Remove); }

}  // namespace

// ---- script delegates and the identity cache -------------------------------------------

ScriptDelegate::ScriptDelegate(Ref<LuaRef> func, Ref<LuaRef> self)
    : func_(std::move(func)), self_(std::move(self)) {}

ScriptDelegate::~ScriptDelegate() {
  if (cacheLink_ && cacheLink_->data) {
    auto& cache = cacheLink_->data->delegates;
    auto it = cache.find(cacheKey_);
    // The cache holds raw pointers, so a dying delegate must take its entry out. The entry may
    // already belong to a newer delegate stored under the same key, and that one has to stay.
    if (it != cache.end() && it->second == this) cache.erase(it);
  }
}

bool ScriptDelegate::IsLive() const noexcept {
  return (func_ && func_->IsAlive()) || (self_ && self_->IsAlive());
}

bool ScriptDelegate::Equals(const ScriptDelegate& o) const noexcept {
  if (this == &o) return true;
  if (!func_ || !o.func_ || !func_->IsAlive() || func_->RefNumber() != o.func_->RefNumber())
    return false;
  // A released self table counts as none, so two delegates of one live function are equal when
  // neither has a live table.
  const bool mine = self_ && self_->IsAlive(), theirs = o.self_ && o.self_->IsAlive();
  if (mine != theirs) return false;
  return !mine || self_->RefNumber() == o.self_->RefNumber();
}

// The cache entry remains until destruction, but Func() is now null and so matches no live
// function; the next CreateCallback for that function makes a new delegate.
void ScriptDelegate::Dispose() {
  method_ = nullptr;
  signature_ = nullptr;
  if (func_) func_->DelayedRelease();
  if (self_) self_->DelayedRelease();
  func_.reset();
  self_.reset();
}

namespace {
// Plain delegates by function; self-bound ones by function and table (0 for none).
long long CacheKey(const Ref<LuaRef>& func, const Ref<LuaRef>& self, bool flag) {
  const long long f = func->RefNumber();
  const long long s = !flag ? -1 : (self && self->IsAlive() ? self->RefNumber() : 0);
  // The function number fills the upper half and the table number the lower. Function 5 gives
  // 0x5ffffffff when plain, 0x500000007 when bound to table 7 and 0x500000000 when flagged without
  // a live table.
  return (f << 32) ^ (s & 0xffffffffLL);
}
}  // namespace

// Requires a delegate with a non-null function, since the key is built from its number. The cache
// takes no reference; the stored link and key let the destructor find the entry again.
void RememberDelegate(lua_State* L, ScriptDelegate* d, bool flag) {
  StateData& data = Data(L);
  d->cacheLink_ = data.link;
  d->cacheKey_ = CacheKey(d->func_, d->self_, flag);
  data.delegates[d->cacheKey_] = d;
}

void CreateCallback(lua_State* L, const CallbackType& type, Ref<LuaRef> func, Ref<LuaRef> self,
                    bool flag, void* out) {
  const bool live = func && func->IsAlive();
  // A function that already backs a live delegate is reused, also for a type that has no
  // creator of its own. The cache is keyed by the function, not the type: a delegate made for
  // other parameters or another result cannot serve this type, and the binding fails with the
  // cache as it was. Reused only while it still holds this very function (numbers are reused
  // after release); otherwise a new delegate replaces it in the cache.
  if (live) {
    StateData& data = Data(L);
    auto it = data.delegates.find(CacheKey(func, self, flag));
    if (it != data.delegates.end() && it->second->Func() == func) {
      ScriptDelegate* d = it->second;
      // The signature is checked first, so bind is not called for a delegate of other parameters
      // or another result.
      if (d->Signature() != type.signature || !type.bind(out, d))
        throw KestoEngine::ArgumentException(
            std::string("[tolk] this function is already a callback of other parameters or "
                        "result; it cannot also be a ") +
            type.type->name + ": wrap it in a new function for this type");
      return;
    }
  }
  const CallbackHooks* hooks = FindCallbackHooks(type.type);
  if (!hooks)
    throw LuaScriptException(std::string("Delegate ") + type.type->name + " not register");
  if (!hooks->creator)
    throw KestoEngine::NullReferenceException(std::string("[tolk] no creator for callback type ") +
                                              type.type->name);
  if (!live) {
    // Without a live function the creator supplies the type's default, and nothing is cached.
    hooks->creator(nullptr, nullptr, flag, out);
    return;
  }
  hooks->creator(func, self, flag, out);
  // delegateOf may return null, in which case there is no delegate to remember.
  if (ScriptDelegate* d = type.delegateOf(out)) RememberDelegate(L, d, flag);
}

// ---- registry of types and hooks -------------------------------------------------------

void RegisterCallbackType(const CallbackType& type) {
  // Box storage is aligned to 8 bytes, so a type that needs more could not be placed in a box.
  if (type.ops->align > 8)
    throw KestoEngine::InvalidOperationException(
        "[tolk] callbacks may need at most 8-byte alignment");
  TheRegistry().types[type.type] = type;
}

const CallbackType* FindCallbackType(const TypeInfo* type) noexcept {
  auto& types = TheRegistry().types;
  auto it = types.find(type);
  return it == types.end() ? nullptr : &it->second;
}

void SetCallbackHooks(const TypeInfo* type, CallbackHooks hooks) {
  TheRegistry().hooks[type] = std::move(hooks);
}

const CallbackHooks* FindCallbackHooks(const TypeInfo* type) noexcept {
  auto& hooks = TheRegistry().hooks;
  auto it = hooks.find(type);
  return it == hooks.end() ? nullptr : &it->second;
}

void SetRemoveHook(RemoveHook hook) { TheRegistry().remove = std::move(hook); }

// ---- callback and event objects --------------------------------------------------------

void OpenCallbacks(StateData& d) {
  lua_State* L = d.L;
  static const luaL_Reg callbackMeta[] = {
      {"__add", CallbackAdd}, {"__sub", CallbackSub},           {"__eq", CallbackEq},
      {"__gc", CallbackGc},   {"__tostring", CallbackToString}, {nullptr, nullptr}};
  lua_newtable(L);
  luaL_register(L, nullptr, callbackMeta);
  // luaL_ref pops the table and keeps it in the Lua registry, leaving the stack as it was; PushBox
  // fetches it by this number.
  d.callbackMeta = luaL_ref(L, LUA_REGISTRYINDEX);
  static const luaL_Reg eventMeta[] = {{"__add", EventAdd},
                                       {"__sub", EventSub},
                                       {"__gc", CallbackGc},
                                       {"__tostring", CallbackToString},
                                       {nullptr, nullptr}};
  lua_newtable(L);
  luaL_register(L, nullptr, eventMeta);
  d.eventMeta = luaL_ref(L, LUA_REGISTRYINDEX);
}

void PushCallback(lua_State* L, const CallbackType& type, const void* cb) {
  if (!cb || type.isEmpty(cb)) {
    lua_pushnil(L);
    return;
  }
  PushBox(L, kCallbackBox, type, EventOp::None, cb, Data(L).callbackMeta);
}

bool IsCallbackOf(lua_State* L, int index, const TypeInfo& type) noexcept {
  if (IsNullOrGone(L, index)) return true;
  CallbackBox* b = BoxAt(L, index, kCallbackBox);
  return b && b->type->type == &type;
}

void CheckCallback(lua_State* L, int index, const CallbackType& type, void* out) {
  // A missing argument is not nil to lua_isnil, so it goes on to Operand and raises the type
  // error.
  if (lua_isnil(L, index)) {
    type.ops->copy(out, nullptr);
    return;
  }
  Operand(L, index, type, out);
}

void PushEvent(lua_State* L, const CallbackType& type) {
  StateData& d = Data(L);
  auto* b = static_cast<CallbackBox*>(
      lua_newuserdata(L, offsetof(CallbackBox, storage) + type.ops->size));
  b->header.kind = 0;
  b->type = &type;
  // None with an empty callback stands for an event read but not changed; `ev + f` or `ev - f`
  // creates the box that carries an operation.
  b->op = EventOp::None;
  type.ops->copy(b->storage, nullptr);
  b->header.kind = kEventBox;
  lua_rawgeti(L, LUA_REGISTRYINDEX, d.eventMeta);
  lua_setmetatable(L, -2);
}

// The pointer leads into the userdata itself, so it is valid only while Lua keeps that box alive.
// A non-null result with None means the event was assigned without + or -, as in `obj.E = obj.E`.
const void* ToEvent(lua_State* L, int index, const TypeInfo& type, EventOp& op) noexcept {
  CallbackBox* b = BoxAt(L, index, kEventBox);
  if (!b || b->type->type != &type) {
    op = EventOp::None;
    return nullptr;
  }
  op = b->op;
  return b->storage;
}

}  // namespace tolk
