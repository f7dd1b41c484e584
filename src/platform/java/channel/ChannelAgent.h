// The channel SDK's agent on Android, the distribution channel's accounts and store: a static
// facade over the Java agent's single instance, and the events its answers arrive on. The
// agent is fetched, and the listener registered, on the first operation of any kind.
#pragma once

#include <string>

#include "kesto/base/Callback.h"
#include "platform/java/NativeClass.h"
#include "platform/java/channel/ChannelUserInfo.h"

namespace Corvath {

// The SDK's answers, raised in the dispatcher's pass in the order Java gave them. Subscriptions
// outlive a game restart; those of a closed Lua state are skipped.
class ChannelAgentEvent {
 public:
  static KestoEngine::ActionOf<bool> InitializedEvent;
  static KestoEngine::ActionOf<std::string> LoginEvent;
  static KestoEngine::ActionOf<std::string> ReserveEvent;
  static KestoEngine::Action LogoutEvent;
  static KestoEngine::Action ExitEvent;
  static KestoEngine::ActionOf<bool, std::string> PayEvent;
};

class ChannelAgent {
 public:
  static NullableText GetChannelID();
  static NullableText GetAgentID();
  static NullableText GetInitUrl();
  static NullableText GetInitData();
  static void Initialize();
  // A null record throws ArgumentNullException; the JSON is made at the moment of the call.
  static void Login(const ChannelUserInfo* userInfo);
  static void Reserve(const NullableText& reserveContent);
  static void Logout(const ChannelUserInfo* userInfo);
  static void Pay(const ChannelUserInfo* userInfo, const NullableText& orderID,
                  const NullableText& productID, double amount);
  static void ReportEnterZone(const ChannelUserInfo* userInfo);
  static void ReportCreateRole(const ChannelUserInfo* userInfo);
  static void ReportLoginRole(const ChannelUserInfo* userInfo);
  static void ReportLogoutRole(const ChannelUserInfo* userInfo);
  static void ReportLevelUp(const ChannelUserInfo* userInfo);
  // This build encrypts nothing, and always logs.
  static std::string GetEncryptKey() { return ""; }
  static bool GetOutlog() { return true; }

  // The agent, fetched on first need: getInstance, then setEventListener with the listener. It
  // is kept only once the listener is registered, so a failure is tried again next time.
  static KestoEngine::JavaObject& Agent();
};

}  // namespace Corvath
