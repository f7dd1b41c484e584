// A plain-object singleton, made with its parameterless constructor on first use and kept until
// the engine shuts down (a game restart keeps it). Counted types are held by a Ref, so a script
// may hold the instance.
#pragma once

#include <memory>
#include <type_traits>

#include "kesto/base/Shutdown.h"
#include "kesto/base/objects/Ref.h"

namespace Corvath {

template <class T>
class Singleton {
 public:
  // Main thread only.
  static T* Instance() {
    if (!instancce) Make();
    return instancce.get();
  }

 private:
  using Holder = std::conditional_t<std::is_base_of_v<KestoEngine::RefCounted, T>,
                                    KestoEngine::Ref<T>, std::unique_ptr<T>>;

  static void Make() {
    static const bool registered = [] {
      // Moved out before it is destroyed: T's destructor may read Instance.
      KestoEngine::Shutdown::Register([] { Holder gone = std::move(instancce); });
      return true;
    }();
    (void)registered;
    instancce = Holder(new T());
  }

  static inline Holder instancce;
};

}  // namespace Corvath
