// Host callbacks seen from Lua: the script-delegate base behind script-backed callbacks, the
// per-type description and hook slots the callback bridge fills, the identity cache, callback
// objects (one shared metatable, with + - ==) and event objects (`obj.E = obj.E + f`).
//
// The runtime never knows a callback's C++ type: a CallbackType describes one through plain
// functions over untyped storage, which the bridge's templates instantiate.
#pragma once

#include <lua.hpp>

#include <functional>

#include "kesto/base/objects/Ref.h"
#include "kesto/base/objects/Type.h"
#include "tolk/state/LuaRef.h"
#include "tolk/values/Values.h"

namespace tolk {

// The target of every script-backed callback: a function, an optional self table and the
// operation the callback is bound to (recorded once, after binding).
class ScriptDelegate : public KestoEngine::RefCounted {
 public:
  using Thunk = void (*)();  // the bound operation, cast back by the bridge
  ScriptDelegate(KestoEngine::Ref<LuaRef> func, KestoEngine::Ref<LuaRef> self);
  ~ScriptDelegate() override;

  const KestoEngine::Ref<LuaRef>& Func() const noexcept { return func_; }
  const KestoEngine::Ref<LuaRef>& Self() const noexcept { return self_; }
  // True while the function or the self table is held and not released.
  bool IsLive() const noexcept;
  // Same object, or the same live function (reference number) and the same self table.
  bool Equals(const ScriptDelegate& other) const noexcept;
  // Records the operation the callback was bound to; `signature` identifies its parameters
  // and result, so a cached delegate is only reused for a type it fits.
  void Record(const void* signature, Thunk method) noexcept {
    signature_ = signature;
    method_ = method;
  }
  const void* Signature() const noexcept { return signature_; }
  Thunk Method() const noexcept { return method_; }
  // Clears the operation, then releases function and self table (delayed).
  void Dispose();

 private:
  friend void RememberDelegate(lua_State*, ScriptDelegate*, bool);
  KestoEngine::Ref<LuaRef> func_;
  KestoEngine::Ref<LuaRef> self_;
  const void* signature_ = nullptr;
  Thunk method_ = nullptr;
  KestoEngine::Ref<StateLink> cacheLink_;  // the state whose identity cache holds this
  long long cacheKey_ = 0;
};

// One host callback type, described for the runtime. All functions take untyped storage
// holding a value of that callback type (`ops` copies and destroys it).
struct CallbackType {
  const KestoEngine::TypeInfo* type;
  const ValueOps* ops;
  const void* signature;  // shared by callback types of the same parameters and result
  bool (*isEmpty)(const void* cb);
  void (*combine)(void* out, const void* a, const void* b);  // a followed by b
  void (*remove)(void* out, const void* a, const void* b);   // host removal (last occurrence)
  bool (*equal)(const void* a, const void* b);
  // A new callback bound to `d` and its recorded operation; false when that does not fit.
  bool (*bind)(void* out, ScriptDelegate* d);
  // The script delegate behind the callback's first entry, or null.
  ScriptDelegate* (*delegateOf)(const void* cb);
};

// The hooks the callback bridge installs for a type. The creator writes a callback into `out`
// (raw storage of `ops->size`): the type's no-op default when `func` is null.
struct CallbackHooks {
  std::function<void(KestoEngine::Ref<LuaRef> func, KestoEngine::Ref<LuaRef> self, bool flag,
                     void* out)>
      creator;
  std::function<bool(lua_State* L, int index)> check;
  std::function<void(lua_State* L, const void* cb)> push;
};

// Process-wide: the description of a callback type and its hook slots (replaced on each call).
void RegisterCallbackType(const CallbackType& type);
const CallbackType* FindCallbackType(const KestoEngine::TypeInfo* type) noexcept;
void SetCallbackHooks(const KestoEngine::TypeInfo* type, CallbackHooks hooks);
const CallbackHooks* FindCallbackHooks(const KestoEngine::TypeInfo* type) noexcept;
// What the callback `-` operator does when its right operand is a callback object; the
// default is the host removal. The bridge installs its factory's removal here.
using RemoveHook =
    std::function<void(const CallbackType&, void* out, const void* obj, const void* dg)>;
void SetRemoveHook(RemoveHook hook);

// Makes a callback of `type` from a script function (and self table when `flag`), reusing the
// live delegate the identity cache of `L`'s state holds for them when it fits the type.
// Throws NullReferenceException when the type has no creator hook.
void CreateCallback(lua_State* L, const CallbackType& type, KestoEngine::Ref<LuaRef> func,
                    KestoEngine::Ref<LuaRef> self, bool flag, void* out);

// Callback objects. Push gives nil for an empty callback.
void PushCallback(lua_State* L, const CallbackType& type, const void* cb);
// nil, a gone host object, or a callback object of exactly `type`.
bool IsCallbackOf(lua_State* L, int index, const KestoEngine::TypeInfo& type) noexcept;
// The checking reader of a callback argument: a Lua function becomes a callback of `type`
// (plain, through CreateCallback), a callback object of `type` is copied, nil gives an empty
// callback; anything else is the type error. `out` is raw storage of `type.ops->size`.
void CheckCallback(lua_State* L, int index, const CallbackType& type, void* out);

// Event objects: what an event variable's getter pushes. `ev + f` and `ev - f` give new event
// objects carrying f's callback and the operation.
enum class EventOp { None = 0, Add = 1, Remove = 2 };
void PushEvent(lua_State* L, const CallbackType& type);
// The event object at `index`: its operation and callback (null when it is no event object of
// `type`, which the setter turns into the event error).
const void* ToEvent(lua_State* L, int index, const KestoEngine::TypeInfo& type,
                    EventOp& op) noexcept;

}  // namespace tolk
