// Network state changes from the library. One subscriber at a time: subscribing hands it the
// last reported state at once (0 and an empty text before any report), then registers the
// listener with Java again. The state cache is the one thing a Java thread writes besides the
// dispatcher's list, under its own lock.
#pragma once

#include "kesto/base/Callback.h"
#include "platform/java/NativeClass.h"

namespace Corvath {

class NetWorkState {
 public:
  using Callback = KestoEngine::ActionOf<int32_t, NullableText>;
  static void SetNetWorkStateListener(Callback callback);
  // The last reported pair.
  static std::pair<int32_t, NullableText> Current();
};

}  // namespace Corvath
