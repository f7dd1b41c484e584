/*
 * Works out device facts by asking the channel agent whether the platform is Weixin, then reading
 * either the mini-game SDK's system information or the engine's values. The system information is
 * fetched on first use and kept; the static platform name steers the DXT, low-memory and safe-area
 * choices on Weixin. Initialize sets that name, so it must run before those choices, and after the
 * channel settings are loaded, because the platform test throws without them. On Weixin it also
 * hooks the show event and asks for the screen to stay on.
 */
#include "platform/web/WebGLDevice.h"

#include <optional>

#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/scene/Application.h"
#include "platform/web/WebGLChannelAgent.h"

namespace Corvath {

using RazEngine::WebGL::MiniGameSdk;
using RazEngine::WebGL::WxSystemInfo;

KESTO_DEFINE_TYPE(WebGLDevice)
KESTO_DEFINE_TYPE(WxSystemInfoObject)

std::string WebGLDevice::platform;

namespace {

// An optional tells "not fetched yet" apart from a reply full of zeros. After shutdown empties it,
// the next request asks the SDK again.
std::optional<WxSystemInfo>& Info() {
  static std::optional<WxSystemInfo> info;
  static const bool registered = [] {
    KestoEngine::Shutdown::Register([] {
      info.reset();
      WebGLDevice::platform.clear();
    });
    return true;
  }();
  (void)registered;
  return info;
}

const char* RuntimePlatformName() {
  switch (KestoEngine::Application::Platform()) {
    case KestoEngine::RuntimePlatform::Android:
      return WebGLDevice::PlatformName::Android;
    case KestoEngine::RuntimePlatform::WebGLPlayer:
      return WebGLDevice::PlatformName::Web;
    case KestoEngine::RuntimePlatform::IPhonePlayer:
      return WebGLDevice::PlatformName::iOS;
    case KestoEngine::RuntimePlatform::WindowsPlayer:
      return "WindowsPlayer";
    case KestoEngine::RuntimePlatform::LinuxPlayer:
      return "LinuxPlayer";
    case KestoEngine::RuntimePlatform::OSXEditor:
      return "OSXEditor";
    case KestoEngine::RuntimePlatform::WindowsEditor:
      return "WindowsEditor";
  }
  // Reached only by a value outside the cases. With no default label, a compiler can still warn
  // when a new enumerator is left out.
  return "";
}

std::string RectText(const ScreenRect& r) {
  return fmt::format("(x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f})", r.x, r.y, r.width,
                     r.height);
}

}  // namespace

const WxSystemInfo& WebGLDevice::GetWxSystemInfo() {
  // If the fetch throws, nothing is stored and the next call tries again.
  if (!Info()) Info() = MiniGameSdk::Current().GetSystemInfoSync();
  return *Info();
}

std::string WebGLDevice::GetWxSystem() { return GetWxSystemInfo().system; }
std::string WebGLDevice::GetWxPlatform() { return GetWxSystemInfo().platform; }

bool WebGLDevice::IsUseDXT() {
  if (!WebGLChannelAgent::IsWeixin()) return WebGLChannelAgent::PlatSetting().useDXT;
  // Compares the stored name, not the SDK's reply, so a script that changes platform changes this
  // answer too.
  return platform == PlatformName::WxWindows;
}

bool WebGLDevice::IsLowMem() {
  if (!WebGLChannelAgent::IsWeixin()) return false;
  return platform == PlatformName::WxWindows || platform == PlatformName::WxIOS;
}

int32_t WebGLDevice::GetBenchmarkLevel() {
  if (!WebGLChannelAgent::IsWeixin()) return 0;
  // The cast drops the fraction: 27.9 gives 27.
  return static_cast<int32_t>(GetWxSystemInfo().benchmarkLevel);
}

void WebGLDevice::GetScreenSafeArea(ScreenRect& rect, int32_t& width, int32_t& height) {
  if (!WebGLChannelAgent::IsWeixin()) {
    DeviceTool::GetScreenSafeAreaFix(rect, width, height);
    return;
  }
  const WxSystemInfo& info = GetWxSystemInfo();
  width = static_cast<int32_t>(info.screenWidth);
  height = static_cast<int32_t>(info.screenHeight);
  const auto left = static_cast<float>(info.safeArea.left);
  const auto top = static_cast<float>(info.safeArea.top);
  const auto h = static_cast<float>(info.safeArea.height);
  // The safe-area width works from the screen width.
  const auto w = static_cast<float>(width);
  // With a screen width of 812 and a left inset of 44, Windows gets x 44 and width 768; the others
  // get x 30 and width 812 - 44 - 30 = 738.
  if (platform != PlatformName::WxWindows)
    rect = {30.0f, top, w - left - 30.0f, h};
  else
    rect = {left, top, w - left, h};
}

std::string WebGLDevice::GetQueryOptionsStrSync() {
  std::string text;
  if (WebGLChannelAgent::IsWeixin()) {
    // Pairs a=1 and b=2 give "a=1&b=2". Binding to the query member keeps the whole temporary
    // options object alive for the loop.
    for (const auto& [key, value] : MiniGameSdk::Current().GetLaunchOptionsSync().query)
      text += (text.empty() ? "" : "&") + key + "=" + value;
  }
  KestoEngine::Log::Error("LaunchOptionsGame GetLaunchOptionsSync: {}", text);
  return text;
}

void WebGLDevice::SetKeepScrennOn() {
  // Makes no Weixin test of its own: with no SDK installed, Current throws.
  MiniGameSdk::Current().SetKeepScreenOn(true, [](std::string errMsg) {
    KestoEngine::Log::Error("[WebGLDevice] SetKeepScreenOn Fail, {}", errMsg);
  });
}

void WebGLDevice::OnWxOnShowCallback(const RazEngine::WebGL::WxShowResult&) {
  KestoEngine::Log::Error("[WebGLDevice] OnWxOnShowCallback");
}

void WebGLDevice::Initialize() {
  if (!WebGLChannelAgent::IsWeixin()) {
    platform = RuntimePlatformName();
    KestoEngine::Log::Error("[WebGLDevice] Initialize, platform={}", platform);
    return;
  }
  // Set first, because GetScreenSafeArea, IsUseDXT and IsLowMem below all read it.
  platform = GetWxSystemInfo().platform;
  ScreenRect rect;
  int32_t width = 0, height = 0;
  GetScreenSafeArea(rect, width, height);
  KestoEngine::Log::Error(
      "[WebGLDevice] Weixin Initialize, platform={}, {}, {}, {}, dxt={}, lowmen={}", platform,
      RectText(rect), width, height, IsUseDXT() ? "True" : "False", IsLowMem() ? "True" : "False");
  MiniGameSdk::Current().OnShow(&OnWxOnShowCallback);
  SetKeepScrennOn();
}

}  // namespace Corvath
