/*
 * Runs, loads, clones and prints events whose listeners come from content. Reading resolves each
 * listener's target and method name into a bound call, which Invoke later hands the live target.
 * Cloning redirects the targets through the clone map and keeps the bound calls. The codec handles
 * just the authored calls; listeners added by code are never read or printed, and a copy starts
 * without them.
 */
#include "kesto/base/AuthoredEvent.h"

#include "kesto/base/objects/EngineObject.h"

namespace KestoEngine {

void AuthoredEvent::Invoke() const {
  // Copies: a listener may edit this event.
  const auto calls = calls_;
  for (const Call& c : calls)
    if (Object* target = c.target.TryGet()) c.run(target);
  // Read after the authored calls have run, so a listener that one of them adds already runs in
  // this Invoke.
  if (Listener run = listeners_) run();
}

void FieldCodecFor<AuthoredEvent>::Read(void* v, FieldReader& in) const {
  auto& event = *static_cast<AuthoredEvent*>(v);
  if (!in.IsArray()) in.Fail("expected an array of {\"target\", \"method\", \"argument\"}");
  std::vector<AuthoredEvent::Call> calls;
  in.ForEachElement([&](size_t, FieldReader& listener) {
    Object* target = nullptr;
    std::string method;
    FieldReader* argument = nullptr;
    bool sawTarget = false;
    // Keys may come in any order, so this pass finds the target and method, and a second one binds
    // the argument once the method's type is known.
    listener.ForEachMember([&](std::string_view key, FieldReader& value) {
      if (key == "target") {
        target = value.ReadObjectRef(TypeOf<EngineObject>());
        sawTarget = true;
      } else if (key == "method") {
        method = value.ReadString();
      } else if (key != "argument") {
        value.Fail("unknown key '" + std::string(key) +
                   "' (a listener has target, method and "
                   "argument)");
      }
    });
    if (!sawTarget || method.empty()) listener.Fail("a listener needs a target and a method");
    if (!target) listener.Fail("the listener's target is null");
    const MethodInfo* m = target->Type().Fields().FindMethod(method);
    if (!m)
      listener.Fail("'" + std::string(target->Type().name) + "' has no method '" + method +
                    "' that content may call");
    bool bound = false;
    listener.ForEachMember([&](std::string_view key, FieldReader& value) {
      if (key != "argument") return;
      if (m->argType.empty()) value.Fail("'" + method + "' takes no argument");
      argument = &value;  // valid only here: bind now
      calls.push_back({target, method, m->bind(argument)});
      bound = true;
    });
    if (!bound) calls.push_back({target, method, m->bind(nullptr)});
  });
  // Replaced only after the whole array has been read; listeners added by code stay.
  event.calls_ = std::move(calls);
}

void FieldCodecFor<AuthoredEvent>::Copy(void* d, const void* s, const CloneMap& map) const {
  auto& dst = *static_cast<AuthoredEvent*>(d);
  const auto& src = *static_cast<const AuthoredEvent*>(s);
  dst.calls_.clear();
  // The bound call takes its target as a parameter, so it serves the clone's target unchanged.
  for (auto& c : src.calls_) dst.calls_.push_back({map.Map(c.target.TryGet()), c.method, c.run});
  dst.listeners_ = AuthoredEvent::Listener();  // code-added listeners belong to the original
}

std::string FieldCodecFor<AuthoredEvent>::Text(const void* v) const {
  std::string out = "[";
  for (const AuthoredEvent::Call& c : static_cast<const AuthoredEvent*>(v)->calls_)
    out += (out.size() > 1 ? "," : "") + std::string("{\"target\":") +
           detail::ObjectText(c.target.TryGet()) + ",\"method\":" + detail::QuotedText(c.method) +
           "}";
  return out + "]";
}

}  // namespace KestoEngine
