// A plain-object singleton, made with its parameterless constructor on first use and kept for
// the rest of the process. Counted types are held by a Ref, so a script may hold the instance.
#pragma once

#include <memory>
#include <type_traits>

#include "kesto/base/Ref.h"

namespace Corvath {

template <class T>
class Singleton {
 public:
  // Main thread only.
  static T* Instance() {
    if (!instancce) instancce = Holder(new T());
    return instancce.get();
  }

 private:
  using Holder = std::conditional_t<std::is_base_of_v<KestoEngine::RefCounted, T>,
                                    KestoEngine::Ref<T>, std::unique_ptr<T>>;
  static inline Holder instancce;
};

}  // namespace Corvath
