// Device facts of the platform layer: the platform name, the mini-game SDK's system
// information (fetched once), the DXT and low-memory choices, the safe area, the launch query
// text, keep-screen-on and the show event.
#pragma once

#include <string>

#include "kesto/base/objects/Object.h"
#include "platform/java/device/DeviceTool.h"
#include "platform/web/MiniGameSdk.h"

namespace Corvath {

// The system information as scripts hold it: an object of its own, with no table.
class WxSystemInfoObject final : public KestoEngine::Object {
  KESTO_TYPE(WxSystemInfoObject, KestoEngine::Object)

 public:
  RazEngine::WebGL::WxSystemInfo info;
};

class WebGLDevice final : public KestoEngine::Object {
  KESTO_TYPE(WebGLDevice, KestoEngine::Object)

 public:
  struct PlatformName {
    static constexpr const char* WxWindows = "windows";
    static constexpr const char* WxDevTools = "WxDevTools";
    static constexpr const char* WxIOS = "ios";
    static constexpr const char* Android = "Android";
    static constexpr const char* Web = "WebGLPlayer";
    static constexpr const char* WindowsEditor = "WindowsEditor";
    static constexpr const char* iOS = "iOS";
  };

  // Set by Initialize; scripts may change it.
  static std::string platform;

  static void Initialize();
  static const RazEngine::WebGL::WxSystemInfo& GetWxSystemInfo();
  static std::string GetWxSystem();
  static std::string GetWxPlatform();
  static bool IsUseDXT();
  static bool IsLowMem();
  static int32_t GetBenchmarkLevel();
  // On Weixin from the system information (a fixed inset of 30 off Windows), else the
  // device's notch info.
  static void GetScreenSafeArea(ScreenRect& rect, int32_t& width, int32_t& height);
  static std::string GetQueryOptionsStrSync();
  static void SetKeepScrennOn();
  static void OnWxOnShowCallback(const RazEngine::WebGL::WxShowResult& result);
};

}  // namespace Corvath
