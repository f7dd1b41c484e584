// The script callback bridge: the process-wide table of the callback types a script function
// can become (CallbackTable.cpp, one line a type), installed into the binding runtime at every
// Lua state start, and the operations for callback types known only at run time.
#pragma once

#include "kesto/base/objects/Type.h"
#include "tolk/binding/BindCallbacks.h"

namespace Corvath {

class DelegateFactory {
 public:
  // Installs every row's creator, type-check and push hooks and the factory's removal; each
  // call replaces the hooks of the previous one. Called once per Lua state start.
  static void Init() { Register(); }
  static void Register();
  // The rows installed by the last Init.
  static size_t Count();

  // A callback of `type` from a script function: the no-op default when the function is
  // absent or released. A type without a row throws "Delegate {0} not register".
  // `out` is raw storage for a value of the type.
  static void CreateDelegate(lua_State* L, const KestoEngine::TypeInfo& type,
                             KestoEngine::Ref<tolk::LuaRef> func, void* out);

  // Takes dg out of obj: the first entry over a live script delegate equal to dg's, whose
  // function and self table then go to the delayed release; otherwise the last occurrence of
  // dg. Absent when nothing is left.
  template <class C>
  static C RemoveDelegate(const C& obj, const C& dg) {
    return tolk::bind::CallbackInfo<C>::Remove(obj, dg);
  }
};

}  // namespace Corvath
