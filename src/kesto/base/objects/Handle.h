// A non-owning link to an engine object. It tests false once the target's life has ended, and
// using it then throws; it never keeps the target's memory alive.
#pragma once

#include "kesto/base/objects/Object.h"

namespace KestoEngine {

template <class T>
class Handle {
 public:
  Handle() noexcept = default;
  Handle(std::nullptr_t) noexcept {}
  Handle(T* target) : token_(target ? static_cast<const Object*>(target)->Token() : nullptr) {}
  Handle(const Ref<T>& target) : Handle(target.get()) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& o) noexcept : token_(o.token()) {}

  // True while the target lives.
  explicit operator bool() const noexcept { return token_ && token_->target; }
  // The target, or null when it is gone.
  T* TryGet() const noexcept { return *this ? static_cast<T*>(token_->target) : nullptr; }
  // The target; throws DestroyedObjectException when it is gone or was never set.
  T* get() const {
    if (!*this) Throw();
    return static_cast<T*>(token_->target);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() noexcept { token_.reset(); }

  // Same target (both empty counts as the same).
  friend bool operator==(const Handle& a, const Handle& b) noexcept { return a.token_ == b.token_; }
  // Was ever set, even if the target is gone now.
  bool WasSet() const noexcept { return static_cast<bool>(token_); }
  const Ref<LifeToken>& token() const noexcept { return token_; }

 private:
  [[noreturn]] void Throw() const {
    throw DestroyedObjectException(
        token_ ? std::string("The object of type '") + TypeOf<T>().name +
                     "' has been destroyed but you are still trying to access it."
               : std::string("Object reference not set to an instance of '") + TypeOf<T>().name +
                     "'.");
  }
  Ref<LifeToken> token_;
};

}  // namespace KestoEngine
