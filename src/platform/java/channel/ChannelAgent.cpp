/*
 * Forwards account, payment and reporting calls to a Java agent object and turns its answers into
 * static events. Each operation goes through Agent, which fetches the object and registers the
 * listener when none is held. Answers travel the other way: the listener reads the Java arguments
 * at once, posts a task with plain copies, and the task raises the event in the dispatcher's pass.
 * Operations therefore return without waiting for the answer that arrives as an event.
 */
#include "platform/java/channel/ChannelAgent.h"

#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"
#include "platform/java/LiveCallbacks.h"
#include "platform/java/SdkScheduler.h"

namespace Corvath {

using KestoEngine::Java;
using KestoEngine::JavaProxy;
using KestoEngine::JavaResult;
using KestoEngine::JavaValue;
using KestoEngine::Ref;

KestoEngine::ActionOf<bool> ChannelAgentEvent::InitializedEvent;
KestoEngine::ActionOf<std::string> ChannelAgentEvent::LoginEvent;
KestoEngine::ActionOf<std::string> ChannelAgentEvent::ReserveEvent;
KestoEngine::Action ChannelAgentEvent::LogoutEvent;
KestoEngine::Action ChannelAgentEvent::ExitEvent;
KestoEngine::ActionOf<bool, std::string> ChannelAgentEvent::PayEvent;

namespace {

using E = ChannelAgentEvent;

// The agent's listener: every answer becomes a task that raises its event.
class ChannelListener final : public JavaProxy {
 public:
  ChannelListener() : JavaProxy("com.corvath.channel.ChannelListener") {}
  void Invoke(std::string_view method, std::span<const JavaValue> a) override {
    // Name and argument count must both match; onLogin with no arguments, for example, falls
    // through to Unknown.
    if (method == "onInitialized" && a.size() == 1) {
      const bool ok = a[0].Bool("success");
      // The task captures the value but names the event itself, so the subscribers are those
      // present when the task runs, not when Java answered.
      SdkScheduler::PostTask([ok] { RaiseLive(E::InitializedEvent, ok); });
    } else if (method == "onLogin" && a.size() == 1) {
      // A null text becomes an empty string, because the event carries a plain string and cannot
      // express null.
      std::string json = a[0].Text("json").value_or("");
      SdkScheduler::PostTask([json] { RaiseLive(E::LoginEvent, json); });
    } else if (method == "onReserve" && a.size() == 1) {
      std::string json = a[0].Text("json").value_or("");
      SdkScheduler::PostTask([json] { RaiseLive(E::ReserveEvent, json); });
    } else if (method == "onLogout" && a.empty()) {
      SdkScheduler::PostTask([] { RaiseLive(E::LogoutEvent); });
    } else if (method == "onExit" && a.empty()) {
      SdkScheduler::PostTask([] { RaiseLive(E::ExitEvent); });
    } else if (method == "onPayCallback" && a.size() == 2) {
      // For example, a success flag of true with a null json raises PayEvent with true and an
      // empty string.
      const bool ok = a[0].Bool("succ");
      std::string json = a[1].Text("json").value_or("");
      SdkScheduler::PostTask([ok, json] { RaiseLive(E::PayEvent, ok, json); });
    } else {
      Unknown(method, a);
    }
  }
};

// The listener is made together with the state and reused for every agent fetched later; the agent
// stays null until Agent succeeds.
struct State {
  Ref<ChannelListener> listener = KestoEngine::MakeRef<ChannelListener>();
  Ref<KestoEngine::JavaObject> agent;
};

State& S() {
  // Allocated once and never deleted, so the shutdown step can hold the bare pointer.
  static State* s = [] {
    auto* state = new State;
    KestoEngine::Shutdown::Register([state] {
      // Releasing the agent makes the next operation fetch it again and register the same
      // listener. The events are emptied too, so answers arriving afterwards reach no earlier
      // subscriber.
      state->agent = nullptr;
      E::InitializedEvent = {};
      E::LoginEvent = {};
      E::ReserveEvent = {};
      E::LogoutEvent = {};
      E::ExitEvent = {};
      E::PayEvent = {};
    });
    return state;
  }();
  return *s;
}

// The method name is also passed to the result conversion as its label. A null answer stays an
// empty optional here, unlike the texts of the events.
NullableText Text(const char* method) {
  return Java::Call(ChannelAgent::Agent(), method, {}, JavaResult::Text).Text(method);
}

std::string JsonOf(const ChannelUserInfo* user) {
  if (!user) throw KestoEngine::ArgumentNullException("userInfo: no user record was given");
  return user->GetJson();
}

void WithUser(const char* method, const ChannelUserInfo* user) {
  // The JSON is built before Agent is called, so a null user throws without fetching the agent or
  // reaching Java.
  const std::string json = JsonOf(user);
  Java::Call(ChannelAgent::Agent(), method, {json});
}

}  // namespace

KestoEngine::JavaObject& ChannelAgent::Agent() {
  State& s = S();
  if (!s.agent) {
    // The class handle is not kept; the agent is.
    Ref<KestoEngine::JavaObject> cls = Java::FindClass("com.corvath.channel.ChannelAgent");
    Ref<KestoEngine::JavaObject> agent =
        Java::CallStatic(*cls, "getInstance", {}, JavaResult::Object).Object("getInstance");
    // Thrown before anything is stored, so s.agent stays null and the next operation starts again
    // from the class lookup.
    if (!agent) throw KestoEngine::NullReferenceException("ChannelAgent.getInstance gave no agent");
    Java::Call(*agent, "setEventListener", {Ref<JavaProxy>(s.listener)});
    s.agent = agent;
  }
  return *s.agent;
}

NullableText ChannelAgent::GetChannelID() { return Text("getChannelID"); }
NullableText ChannelAgent::GetAgentID() { return Text("getAgentID"); }
NullableText ChannelAgent::GetInitUrl() { return Text("getInitUrl"); }
NullableText ChannelAgent::GetInitData() { return Text("getInitData"); }
void ChannelAgent::Initialize() { Java::Call(Agent(), "initialize", {}); }
void ChannelAgent::Login(const ChannelUserInfo* u) { WithUser("login", u); }
// The content is passed on as it is, null included; only the user record is checked for null in
// this facade.
void ChannelAgent::Reserve(const NullableText& content) {
  Java::Call(Agent(), "reserve", {content});
}
void ChannelAgent::Logout(const ChannelUserInfo* u) { WithUser("logout", u); }
void ChannelAgent::Pay(const ChannelUserInfo* u, const NullableText& orderID,
                       const NullableText& productID, double amount) {
  // Same order as in WithUser: a missing user record stops the payment before Java is involved.
  // The order and product ids may be null and are passed through unchanged.
  const std::string json = JsonOf(u);
  Java::Call(Agent(), "pay", {json, orderID, productID, amount});
}
void ChannelAgent::ReportEnterZone(const ChannelUserInfo* u) { WithUser("reportEnterZone", u); }
void ChannelAgent::ReportCreateRole(const ChannelUserInfo* u) { WithUser("reportCreateRole", u); }
void ChannelAgent::ReportLoginRole(const ChannelUserInfo* u) { WithUser("reportLoginRole", u); }
void ChannelAgent::ReportLogoutRole(const ChannelUserInfo* u) { WithUser("reportLogoutRole", u); }
void ChannelAgent::ReportLevelUp(const ChannelUserInfo* u) { WithUser("reportLevelUp", u); }

}  // namespace Corvath
