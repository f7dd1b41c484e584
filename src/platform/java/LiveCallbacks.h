// Callbacks that outlive a Lua state: a game restart closes the scripts' state while the
// platform's slots, events and tables still hold its functions. Calling one of those raises,
// and in a list it would stop every later entry, so the entries of closed states are left out
// before a call.
#pragma once

#include "kesto/base/Callback.h"
#include "tolk/binding/BindCallbacks.h"

namespace Corvath {

// `c` without the entries whose script function is gone; empty when nothing is left.
template <class C>
C LiveEntries(const C& c) {
  using T = typename tolk::bind::CallbackInfo<C>::T;
  const auto dead = [](const auto& e) {
    const bool script = e.thunk == &T::Call || e.thunk == &T::CallWithSelf;
    return script && !static_cast<tolk::ScriptDelegate*>(e.target.get())->IsLive();
  };
  bool allLive = true;
  for (const auto& e : c.Entries())
    if (dead(e)) allLive = false;
  if (allLive) return c;
  C out;
  for (const auto& e : c.Entries())
    if (!dead(e)) out += C(e.target, e.thunk);
  return out;
}

// Drops the entries of closed states from `slot` for good, then calls what is left, if anything.
template <class C, class... A>
void RaiseLive(C& slot, A&&... args) {
  slot = LiveEntries(slot);
  if (C held = slot) held(std::forward<A>(args)...);
}

// Calls the live entries of `c`, when there are any.
template <class C, class... A>
void CallLive(const C& c, A&&... args) {
  if (C live = LiveEntries(c)) live(std::forward<A>(args)...);
}

}  // namespace Corvath
