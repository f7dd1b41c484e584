// The platform's channel: the settings asset, the platform type, the init query's parameters,
// the pre-download list, the frame rate, and login and logout. With the channel-SDK switch on,
// the channel's values come from the native channel agent and login goes through the publisher
// SDK; with it off, from the settings asset, and login answers at once.
//
// Every getter needs the settings asset: before Initialize has loaded one they throw
// InvalidOperationException.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kesto/base/Callback.h"
#include "kesto/base/objects/Object.h"
#include "platform/web/WebGLPlatSetting.h"

namespace Corvath {

class WebGLChannelAgent final : public KestoEngine::Object {
  KESTO_TYPE(WebGLChannelAgent, KestoEngine::Object)

 public:
  using WebGLPlatType = RazEngine::WebGL::WebGLPlatType;
  using LoginCallback = KestoEngine::ActionOf<std::string>;

  // Plain slots: assigning replaces the single callback.
  static LoginCallback LoginEvent;
  static LoginCallback LoginEvent2;
  static LoginCallback LogoutEvent;

  // Loads the packaged settings asset (logged when missing) and registers the navigation
  // callback with the publisher SDK.
  static void Initialize();
  // The asset in use; a host that has one of its own (or a test) hands it in here.
  static const RazEngine::WebGL::WebGLPlatSetting& PlatSetting();
  static bool HasPlatSetting();
  static void UsePlatSetting(KestoEngine::Ref<RazEngine::WebGL::WebGLPlatSetting> setting);
  // The platform type that Initialize puts in place of the settings asset's (the command line's
  // choice); none: the asset's own. Kept until the engine shuts down.
  static void SetPlatTypeOverride(std::optional<WebGLPlatType> type);

  static WebGLPlatType GetPlatType();
  static bool IsWeixin();
  static bool NeedSDK();
  static std::string GetChannelID();
  static std::string GetInitUrl();
  static std::string GetPkg();
  static std::string GetSdkConfigData();
  // The asset's own list when pre-download is on, else a new empty one.
  static std::vector<std::string> GetPreDownloadList();
  static int32_t GetPreDownloadCount();
  // ArgumentOutOfRangeException outside the list.
  static std::string GetPreDownloadByIndex(int32_t index);
  static void SetTargetFramerate(int32_t fps);
  static void Login(const std::string& userInfoJson);
  static void Logout(const std::string& userInfo);
  // The publisher's navigation message ["name", "payload"]: LoginCallBack, LoginCallBack2 and
  // logoutCallBack, compared with case. Text that is no array of texts, an empty array, or a
  // known name without a payload, throws.
  static void OnNavigaCallBack(std::string infoStr);
  static void OnLogin(const std::string& text);
  static void OnLogin2(const std::string& text);
  static void OnLogout(const std::string& text);
};

}  // namespace Corvath
