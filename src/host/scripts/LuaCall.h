// Host-to-Lua calls through fetched function handles: present when found and not released, and
// never called otherwise. A Lua error comes back as a LuaException carrying the Lua message.
#pragma once

#include <type_traits>

#include "kesto/base/objects/Ref.h"
#include "tolk/binding/BindCallbacks.h"
#include "tolk/state/LuaRef.h"

namespace Corvath {

inline bool IsPresent(const KestoEngine::Ref<tolk::LuaRef>& fn) noexcept {
  return fn && fn->IsAlive() && fn->L();
}

// Calls `fn` with the arguments; R's result is read by the callback result rule.
template <class R = void, class... A>
R CallLua(tolk::LuaRef& fn, const A&... args) {
  tolk::CallFrame frame(fn);
  lua_State* L = frame.L();
  tolk::bind::EnsureStack(L, static_cast<int>(sizeof...(A)) + 1);
  (tolk::bind::PushArgument<std::remove_cvref_t<A>>(L, args), ...);
  fn.PCall(std::is_void_v<R> ? 0 : 1);
  if constexpr (!std::is_void_v<R>) return tolk::bind::ReadResult<R>(fn);
}

}  // namespace Corvath
