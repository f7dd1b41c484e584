// A stack pool of objects with an optional release action. Get pops or, when the pool is empty,
// makes a T; a warm pool allocates nothing. Meant for the main thread.
#pragma once

#include <memory>
#include <vector>

#include "kesto/base/Callback.h"

namespace pool_detail {
// Logs that the object on top of the stack was released again.
void ReportDoubleRelease();
}  // namespace pool_detail

template <class T>
class ObjectPool {
 public:
  struct ReleaseTag {};
  using ReleaseAction = KestoEngine::Callback<ReleaseTag, void(T&)>;

  explicit ObjectPool(ReleaseAction actionOnRelease = nullptr)
      : m_ActionOnRelease(std::move(actionOnRelease)) {}
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // The caller owns the object until it hands it back with Release; one never released is the
  // caller's to delete.
  T* Get() {
    if (m_Stack.empty()) return new T();
    T* element = m_Stack.back().release();
    m_Stack.pop_back();
    return element;
  }

  // Takes the object back. Releasing the object already on top logs an error and changes
  // nothing, so two users never share one object; a repeat with other releases in between goes
  // unnoticed.
  void Release(T* element) {
    if (!element) return;
    if (!m_Stack.empty() && m_Stack.back().get() == element) {
      pool_detail::ReportDoubleRelease();
      return;
    }
    if (m_ActionOnRelease) m_ActionOnRelease(*element);
    m_Stack.emplace_back(element);
  }

  // Objects waiting in the pool.
  int CountInactive() const noexcept { return static_cast<int>(m_Stack.size()); }

 private:
  std::vector<std::unique_ptr<T>> m_Stack;
  ReleaseAction m_ActionOnRelease;
};
