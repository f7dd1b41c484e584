// One shared pool of lists per element type. A list from Get is always empty; Release empties
// it but keeps its capacity, so warm lists allocate nothing.
#pragma once

#include <vector>

#include "core/containers/ObjectPool.h"

template <class T>
class ListPool {
 public:
  static std::vector<T>* Get() { return Pool().Get(); }
  static void Release(std::vector<T>* toRelease) { Pool().Release(toRelease); }

 private:
  // Made when the pool of this element type is first used; lives for the process.
  static ObjectPool<std::vector<T>>& Pool() {
    static ObjectPool<std::vector<T>> s_ListPool(typename ObjectPool<std::vector<T>>::ReleaseAction(
        [](std::vector<T>& list) { list.clear(); }));
    return s_ListPool;
  }
};
