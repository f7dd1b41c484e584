#include "platform/sdk/KQSDKManagerHandler.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/maths/Random.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "platform/java/LiveCallbacks.h"
#include "platform/sdk/PublisherHost.h"
#include "platform/web/WebGLChannelAgent.h"

namespace KQSDK {
namespace {

KestoEngine::Handle<KQSDKManagerHandler>& TheInstance() {
  static KestoEngine::Handle<KQSDKManagerHandler> instance;
  static const bool registered = [] {
    KestoEngine::Shutdown::Register([] { instance.reset(); });
    return true;
  }();
  (void)registered;
  return instance;
}

bool Enabled() { return Corvath::WebGLChannelAgent::NeedSDK(); }

std::string Field(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return "";
  if (!it->is_string())
    throw KestoEngine::ContentException(std::string("publisher result: \"") + key +
                                        "\" must be a text");
  return it->get<std::string>();
}

}  // namespace

KESTO_DEFINE_TYPE(KQSDKManagerHandler)

KQSDKManagerHandler* KQSDKManagerHandler::Instance() {
  if (!TheInstance()) {
    auto object = KestoEngine::SceneObject::Create("KQSDKManagerHandler");
    TheInstance() = object->AddComponent<KQSDKManagerHandler>();
    KestoEngine::SceneManager::DontDestroyOnLoad(object.get());
  }
  return TheInstance().TryGet();
}

void KQSDKManagerHandler::OnDestroy() {
  if (TheInstance().TryGet() == this) TheInstance().reset();
}

void KQSDKManagerHandler::SetNavigaCallBack(Callback option) {
  if (!Enabled()) return;
  if (!table_) table_.emplace();
  if (!option || table_->count(kNavigation)) return;
  table_->emplace(kNavigation, std::move(option));
  PublisherHost::Current().JS_KQ_SetNavigaCallBack(kNavigation);
}

// The query data stays in the game: only the switch is read, and the page is told nothing.
void KQSDKManagerHandler::SetQueryData(const std::string&) { Enabled(); }

void KQSDKManagerHandler::PostFunMessage(const std::string& funName, const std::string& arg,
                                         Callback option) {
  if (!Enabled()) return;
  if (!table_) table_.emplace();
  std::string id;
  if (option) {
    id = GetCallbackId(*table_);
    table_->emplace(id, std::move(option));
  }
  PublisherHost::Current().JS_KQ_PostFunMessage(funName, arg, id);
}

std::string KQSDKManagerHandler::GetSdkConfigJson() {
  return PublisherHost::Current().JS_KQ_GetSdkConfig();
}

KestoEngine::Ref<SDKConfig> KQSDKManagerHandler::GetSdkConfig() {
  if (sdkConfig_) return sdkConfig_;
  const std::string text = GetSdkConfigJson();
  if (text.empty()) {
    KestoEngine::Log::Error("[KQSDKManagerHandler] 获取到的Json为空，请检查{}:{}:{}", "False",
                            "True", text);
    return KestoEngine::MakeRef<SDKConfig>();
  }
  sdkConfig_ = SDKConfig::FromJson(text);
  return sdkConfig_;
}

void KQSDKManagerHandler::GetKQCallbackResult(const std::string& msg) {
  if (!Enabled() || msg.empty() || !table_) return;
  nlohmann::json j = nlohmann::json::parse(msg, nullptr, false);
  if (j.is_discarded() || !j.is_object())
    throw KestoEngine::ContentException("publisher result: not a JSON object: " + msg);
  const std::string id = Field(j, "callbackId"), type = Field(j, "type"), res = Field(j, "res");
  auto it = table_->find(id);
  if (it == table_->end()) return;
  // A copy: the callback may post, register or take results itself, which changes the table.
  const Callback callback = it->second;
  if (type == "complete") {
    Corvath::CallLive(callback, res);
    return;
  }
  if (type != "delete") Corvath::CallLive(callback, res);
  table_->erase(id);
}

std::string KQSDKManagerHandler::GetCallbackId(const std::map<std::string, Callback>& table) {
  float count = static_cast<float>(table.size());
  for (;;) {
    const float sum = count + KestoEngine::Random::Value();
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, sum);
    std::string id(buf, end);
    if (!table.count(id)) return id;
    count += 1;
  }
}

}  // namespace KQSDK
