// An event whose listeners are authored in content: each listener names an object of the same
// content, one of its methods (declared with Fields::Method) and an optional argument.
//
//   "onClick": [{"target": "#panel", "method": "SetActive", "argument": false}]
//
// Code and scripts may add listeners of their own; Invoke runs the authored ones first, in
// order, then the added ones. A listener whose target is gone is skipped.
#pragma once

#include <functional>
#include <vector>

#include "kesto/base/Callback.h"
#include "kesto/base/objects/Fields.h"

namespace KestoEngine {

class AuthoredEvent {
 public:
  // A listener added by code or a script: its own callback type, apart from plain actions.
  using Listener = Callback<struct EventListenerTag, void()>;

  void Invoke() const;
  void AddListener(Listener listener) { listeners_ += listener; }
  void RemoveListener(const Listener& listener) { listeners_ -= listener; }
  void RemoveAllListeners() { listeners_ = Listener(); }
  size_t AuthoredCount() const noexcept { return calls_.size(); }

 private:
  friend struct FieldCodecFor<AuthoredEvent>;
  struct Call {
    Handle<Object> target;
    std::string method;
    std::function<void(Object*)> run;
  };
  std::vector<Call> calls_;
  Listener listeners_;
};

template <>
struct FieldCodecFor<AuthoredEvent> : FieldCodec {
  FieldKind Kind() const override { return FieldKind::Event; }
  std::string TypeName() const override { return "event"; }
  void Read(void* v, FieldReader& in) const override;
  void Copy(void* d, const void* s, const CloneMap& map) const override;
  // [{"target": its text form, "method": "Name"}, ...]; arguments are not kept apart.
  std::string Text(const void* v) const override;
};

}  // namespace KestoEngine
