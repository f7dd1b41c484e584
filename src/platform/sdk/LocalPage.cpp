#include "platform/sdk/LocalPage.h"

#include <nlohmann/json.hpp>

#include "core/scheduler/Scheduler.h"
#include "kesto/base/Log.h"
#include "platform/sdk/KQSDKManagerHandler.h"

namespace KQSDK {
namespace {

using Json = nlohmann::json;

// Hands the page's result to the game on a later frame.
void Answer(const std::string& callbackId, const std::string& type, const std::string& res) {
  const std::string msg = Json{{"callbackId", callbackId}, {"type", type}, {"res", res}}.dump();
  Corvath::Scheduler::CheckInstance();
  Corvath::Scheduler::Delay(
      KestoEngine::Action([msg] { KQSDKManagerHandler::Instance()->GetKQCallbackResult(msg); }));
}

}  // namespace

void LocalPage::JS_KQ_SetNavigaCallBack(const std::string& callbackId) { navigation_ = callbackId; }

void LocalPage::JS_KQ_PostFunMessage(const std::string& type, const std::string& arg,
                                     const std::string& callbackId) {
  // A message's answer is its last ("complete" would keep its callback waiting for good).
  if (!callbackId.empty()) Answer(callbackId, "success", "");
  std::string name;
  if (type == "call_login")
    name = "LoginCallBack";  // the user the game names is logged in: the page echoes it
  else if (type == "call_logout")
    name = "logoutCallBack";
  if (name.empty() || navigation_.empty()) {
    KestoEngine::Log::Info("[LocalPage] {} has no answer on a local page", type);
    return;
  }
  Answer(navigation_, "complete", Json::array({name, type == "call_login" ? arg : ""}).dump());
}

}  // namespace KQSDK
