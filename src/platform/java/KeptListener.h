// A facade's one Java listener: made on first use and kept for the process, since Java may call
// it at any time after it was handed over. When the engine shuts down it drops what it holds
// (`T::Drop`), so no delegate of a finished game is kept alive or called. `T` is a JavaProxy
// made with no arguments.
#pragma once

#include "kesto/base/Shutdown.h"
#include "kesto/java/Java.h"

namespace Corvath {

template <class T>
T& KeptListener() {
  static T* kept = [] {
    auto* made = new T;
    made->AddRef();
    KestoEngine::Shutdown::Register([made] { made->Drop(); });
    return made;
  }();
  return *kept;
}

// For a NativeClass's `onMade`: hands the class its listener through its static `setListener`.
template <class T>
void HandOverListener(KestoEngine::JavaObject& cls) {
  KestoEngine::Java::CallStatic(cls, "setListener",
                                {KestoEngine::Ref<KestoEngine::JavaProxy>(&KeptListener<T>())});
}

}  // namespace Corvath
