/*
 * Answers channel questions and routes login and logout from one shared settings asset, held in a
 * static slot beside an optional platform override. Initialize loads the asset, applies the
 * override and registers the navigation callback; a host may hand in an asset instead. After that,
 * needSDK chooses between the native channel agent and the asset's own fields, and platType
 * between the mini-game SDK and the engine. Messages from the publisher SDK enter through
 * OnNavigaCallBack, which raises one of the three static events.
 */
#include "platform/web/WebGLChannelAgent.h"

#include "core/json/JsonUtil.h"
#include "core/text/StringUtil.h"
#include "kesto/base/Exceptions.h"
#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/scene/Application.h"
#include "platform/java/LiveCallbacks.h"
#include "platform/java/channel/ChannelAgent.h"
#include "platform/sdk/KQSDKManagerHandler.h"
#include "platform/web/MiniGameSdk.h"

namespace Corvath {

using RazEngine::WebGL::WebGLPlatSetting;

KESTO_DEFINE_TYPE(WebGLChannelAgent)

WebGLChannelAgent::LoginCallback WebGLChannelAgent::LoginEvent;
WebGLChannelAgent::LoginCallback WebGLChannelAgent::LoginEvent2;
WebGLChannelAgent::LoginCallback WebGLChannelAgent::LogoutEvent;

namespace {

std::optional<WebGLChannelAgent::WebGLPlatType>& PlatTypeOverride() {
  static std::optional<WebGLChannelAgent::WebGLPlatType> type;
  return type;
}

// The first call registers a shutdown hook that clears the asset, the override and the three
// events together. Access to the asset goes through here, so whoever touches it first also
// arranges its release.
KestoEngine::Ref<WebGLPlatSetting>& Setting() {
  static KestoEngine::Ref<WebGLPlatSetting> setting;
  static const bool registered = [] {
    KestoEngine::Shutdown::Register([] {
      setting = nullptr;
      PlatTypeOverride().reset();
      WebGLChannelAgent::LoginEvent = {};
      WebGLChannelAgent::LoginEvent2 = {};
      WebGLChannelAgent::LogoutEvent = {};
    });
    return true;
  }();
  (void)registered;
  return setting;
}

// The getters read the asset through here, so a missing one gives an exception that names the
// remedy instead of a null dereference.
const WebGLPlatSetting& S() {
  if (!Setting())
    throw KestoEngine::InvalidOperationException(
        "[WebGLChannelAgent] no WebGLPlatSetting is loaded: ship settings/WebGLPlatSetting.json "
        "in the data folder and call Initialize first");
  return *Setting();
}

}  // namespace

const WebGLPlatSetting& WebGLChannelAgent::PlatSetting() { return S(); }
bool WebGLChannelAgent::HasPlatSetting() { return static_cast<bool>(Setting()); }

// Takes the asset as it is: the platform override is applied in Initialize, not here. Null takes
// the asset away, and the getters throw again.
void WebGLChannelAgent::UsePlatSetting(KestoEngine::Ref<WebGLPlatSetting> setting) {
  Setting() = std::move(setting);
}

// Does not touch an asset already in use, so call it before Initialize.
void WebGLChannelAgent::SetPlatTypeOverride(std::optional<WebGLPlatType> type) {
  Setting();  // the override ends with the engine, like the setting
  PlatTypeOverride() = type;
}

void WebGLChannelAgent::Initialize() {
  // The result replaces the slot before it is checked: a missing file leaves it null even if an
  // asset was in use before, and this call then returns without registering the navigation
  // callback.
  Setting() = WebGLPlatSetting::LoadPackaged();
  if (!Setting()) {
    KestoEngine::Log::Error("[WebGLChannelAgent] Error! 没有找到WebGLPlatSetting");
    return;
  }
  // The override is written into the asset itself, ahead of the log line, so both GetInfo and
  // GetPlatType show the type in force.
  if (PlatTypeOverride()) Setting()->platType = *PlatTypeOverride();
  KestoEngine::Log::Info("[WebGLChannelAgent] Initialize Scucess! {}", Setting()->GetInfo());
  KQSDK::KQSDKManagerHandler::Instance()->SetNavigaCallBack(
      [](std::string info) { OnNavigaCallBack(std::move(info)); });
}

WebGLChannelAgent::WebGLPlatType WebGLChannelAgent::GetPlatType() { return S().platType; }
bool WebGLChannelAgent::IsWeixin() { return GetPlatType() == WebGLPlatType::Weixin; }
bool WebGLChannelAgent::NeedSDK() { return S().needSDK; }

std::string WebGLChannelAgent::GetChannelID() {
  return NeedSDK() ? ChannelAgent::GetChannelID().value_or("") : S().channelId;
}

std::string WebGLChannelAgent::GetInitUrl() {
  return NeedSDK() ? ChannelAgent::GetInitUrl().value_or("") : S().queryUrl;
}

std::string WebGLChannelAgent::GetPkg() {
  return NeedSDK() ? KestoEngine::Application::Version() : std::string();
}

std::string WebGLChannelAgent::GetSdkConfigData() {
  return NeedSDK() ? StringUtil::ToBase64Str(ChannelAgent::GetInitData().value_or(""))
                   : std::string();
}

std::vector<std::string> WebGLChannelAgent::GetPreDownloadList() {
  return S().isUsePreDownload ? S().preDownLoadAbList : std::vector<std::string>();
}

int32_t WebGLChannelAgent::GetPreDownloadCount() {
  return S().isUsePreDownload ? static_cast<int32_t>(S().preDownLoadAbList.size()) : 0;
}

std::string WebGLChannelAgent::GetPreDownloadByIndex(int32_t index) {
  const auto& list = S().preDownLoadAbList;
  // Checked against the whole list, whatever isUsePreDownload says. With three names, indexes 0 to
  // 2 pass, while -1 and 3 throw.
  if (index < 0 || static_cast<size_t>(index) >= list.size())
    throw KestoEngine::ArgumentOutOfRangeException("pre-download index " + std::to_string(index) +
                                                   " is outside the list of " +
                                                   std::to_string(list.size()));
  return list[static_cast<size_t>(index)];
}

void WebGLChannelAgent::SetTargetFramerate(int32_t fps) {
  KestoEngine::Log::Info("[WebGLChannelAgent] SetTargetFramerate {}", fps);
  if (IsWeixin())
    RazEngine::WebGL::MiniGameSdk::Current().SetPreferredFramesPerSecond(fps);
  else
    KestoEngine::Application::SetTargetFrameRate(fps);
}

void WebGLChannelAgent::Login(const std::string& userInfoJson) {
  if (NeedSDK()) {
    // Only posts the request; the answer comes back as a navigation message through
    // OnNavigaCallBack.
    KQSDK::KQSDKManagerHandler::Instance()->PostFunMessage("call_login", userInfoJson);
    return;
  }
  // Raised before Login returns, so LoginEvent must be assigned before the call.
  RaiseLive(LoginEvent, std::string("{error: \"Interface is invalid at editor mode\"}"));
}

void WebGLChannelAgent::Logout(const std::string& userInfo) {
  if (NeedSDK()) {
    KQSDK::KQSDKManagerHandler::Instance()->PostFunMessage("call_logout", userInfo);
    return;
  }
  RaiseLive(LogoutEvent, std::string());
}

void WebGLChannelAgent::OnNavigaCallBack(std::string infoStr) {
  auto parts = JsonUtil::FromJson<std::vector<std::string>>(infoStr);
  if (!parts)
    throw KestoEngine::ArgumentException("navigation message \"null\" is no array of texts");
  if (parts->empty()) throw KestoEngine::ArgumentException("navigation message [] has no name");
  const std::string& name = (*parts)[0];
  // For example, ["LoginCallBack", "abc"] selects OnLogin, which raises LoginEvent with "abc".
  // Elements after the second are ignored.
  void (*handler)(const std::string&) = name == "LoginCallBack"    ? &OnLogin
                                        : name == "LoginCallBack2" ? &OnLogin2
                                        : name == "logoutCallBack" ? &OnLogout
                                                                   : nullptr;
  // Unknown names are dropped before the payload is checked: ["other"] returns quietly, while
  // ["LoginCallBack"] alone throws.
  if (!handler) return;
  if (parts->size() < 2)
    throw KestoEngine::ArgumentException("navigation message " + name + " has no payload");
  handler((*parts)[1]);
}

void WebGLChannelAgent::OnLogin(const std::string& text) { RaiseLive(LoginEvent, text); }
void WebGLChannelAgent::OnLogin2(const std::string& text) { RaiseLive(LoginEvent2, text); }
void WebGLChannelAgent::OnLogout(const std::string& text) { RaiseLive(LogoutEvent, text); }

}  // namespace Corvath
