// A value the whole process shares (a cache, the scratch that components use in turn), made at
// first use and set back to a fresh one each time the engine shuts down, so that the next start
// begins from nothing. It is never freed: a late caller in the process's exit still finds it.
#pragma once

#include "kesto/base/Shutdown.h"

namespace KestoEngine {

// `Tag` tells apart two values of one type.
template <class T, class Tag = T>
T& ProcessValue() {
  static T* value = [] {
    Shutdown::Register([] { ProcessValue<T, Tag>() = T(); });
    return new T();
  }();
  return *value;
}

}  // namespace KestoEngine
