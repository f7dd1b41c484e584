// The events widgets raise: authored listeners (from content) and run-time listeners (added by
// code and scripts) kept apart. RemoveAllListeners drops only the run-time ones; Invoke runs the
// authored ones first, then the run-time ones as they were when the call began.
#pragma once

#include <string>
#include "kesto/base/AuthoredEvent.h"

#include "kesto/base/Callback.h"
#include "kesto/base/maths/Vector.h"

namespace KestoEngine {

template <class Tag, class... Args>
class UIEvent : private AuthoredEvent {
 public:
  using Listener = Callback<Tag, void(Args...)>;

  void AddListener(Listener l) { listeners_ += l; }
  void RemoveListener(const Listener& l) { listeners_ -= l; }
  void RemoveAllListeners() { listeners_ = Listener(); }
  // The run-time listeners of another event, in place of this one's.
  void CopyListenersFrom(const UIEvent& other) { listeners_ = other.listeners_; }
  size_t ListenerCount() const noexcept { return listeners_.Count(); }
  // Listeners authored in content; they take no argument of the event.
  size_t AuthoredCount() const noexcept { return AuthoredEvent::AuthoredCount(); }

  void Invoke(Args... args) const {
    AuthoredEvent::Invoke();
    Listener keep = listeners_;
    if (keep) keep(args...);
  }

 private:
  friend struct FieldCodecFor<UIEvent>;
  AuthoredEvent& Authored() { return *this; }
  const AuthoredEvent& Authored() const { return *this; }
  Listener listeners_;
};

// Authored as an AuthoredEvent.
template <class Tag, class... Args>
struct FieldCodecFor<UIEvent<Tag, Args...>> : FieldCodecFor<AuthoredEvent> {
  using E = UIEvent<Tag, Args...>;
  void Read(void* v, FieldReader& in) const override {
    FieldCodecFor<AuthoredEvent>::Read(&static_cast<E*>(v)->Authored(), in);
  }
  void Copy(void* d, const void* s, const CloneMap& map) const override {
    FieldCodecFor<AuthoredEvent>::Copy(&static_cast<E*>(d)->Authored(),
                                       &static_cast<const E*>(s)->Authored(), map);
  }
  std::string Text(const void* v) const override {
    return FieldCodecFor<AuthoredEvent>::Text(&static_cast<const E*>(v)->Authored());
  }
};

struct BoolEventTag;
struct FloatEventTag;
struct IntEventTag;
struct StringEventTag;
struct Vector2EventTag;

// A click's listeners are the plain authored-event listeners.
using ButtonClickedEvent = UIEvent<AuthoredEvent::Listener::TagType>;
using ToggleEvent = UIEvent<BoolEventTag, bool>;
using SliderEvent = UIEvent<FloatEventTag, float>;
using DropdownEvent = UIEvent<IntEventTag, int>;
using InputFieldEvent = UIEvent<StringEventTag, std::string>;
using ScrollRectEvent = UIEvent<Vector2EventTag, Vector2>;

}  // namespace KestoEngine
