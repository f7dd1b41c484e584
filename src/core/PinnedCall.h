// Calls a callback whose value the caller keeps alive and unchanged for the whole call, such as
// the value of a list node pinned by a walk. It skips the count that a callback's own call takes
// to survive being reassigned, which a hot walk over many listeners would pay on every entry.
#pragma once

#include "kesto/base/Callback.h"
#include "kesto/base/Exceptions.h"

namespace Corvath {

// Runs every entry in order; an empty callback is a null reference, as with a plain call.
template <class Tag, class... Args, class... Passed>
void CallPinned(const KestoEngine::Callback<Tag, void(Args...)>& callback, Passed&&... args) {
  const auto entries = callback.Entries();
  if (entries.empty()) throw KestoEngine::NullReferenceException();
  for (const auto& entry : entries) entry.thunk(entry.target.get(), args...);
}

}  // namespace Corvath
