/*
 * Applies the platform options of the command line to the layers the game asks about its device.
 * The option texts are parsed into a platform type and a safe area, which then go to the channel
 * agent, the Java bridge and the mini-game host. The graphics device must be open, as the safe
 * area is checked against its size.
 */
#include "app/PlatformSetup.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "kesto/base/Exceptions.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/java/DesktopJava.h"
#include "platform/sdk/LocalPage.h"
#include "platform/web/DesktopMiniGame.h"
#include "platform/web/WebGLChannelAgent.h"
#include "platform/web/WebGLPlatSetting.h"

namespace Corvath::App {

namespace {

using RazEngine::WebGL::WebGLPlatType;

// "web", "weixin[:NAME]", "android" or "ios"; ContentException for anything else.
std::optional<WebGLPlatType> PlatformType(const std::string& text, std::string& wxPlatform) {
  // No value means no override, and the packaged setting decides.
  if (text.empty()) return std::nullopt;
  const std::string name = text.substr(0, text.find(':'));
  if (name == "weixin") {
    // "weixin:Foo" gives Foo and "weixin:" is refused as empty; plain "weixin" leaves the caller's
    // default name in place.
    if (name.size() < text.size()) wxPlatform = text.substr(name.size() + 1);
    if (wxPlatform.empty())
      throw KestoEngine::ContentException("--platform weixin:NAME needs a platform name");
    return WebGLPlatType::Weixin;
  }
  // Only weixin takes a suffix, so "web:x" falls through to the error.
  if (name.size() == text.size()) {
    if (name == "web") return WebGLPlatType::Web;
    if (name == "android") return WebGLPlatType::Android;
    if (name == "ios") return WebGLPlatType::IOS;
  }
  throw KestoEngine::ContentException(
      "--platform is web, weixin, weixin:NAME, android or ios, not " + text);
}

// X,Y,W,H in pixels from the bottom left: finite, of some size, and inside the screen.
std::optional<std::array<float, 4>> SafeArea(const std::string& text, int width, int height) {
  if (text.empty()) return std::nullopt;
  std::array<float, 4> r{};
  char end = 0;
  // The trailing %c catches leftovers: "0,34,1280,686" reads four values, but "0,34,1280,686x"
  // reads five and is refused. %f also accepts "nan", which would pass all the range comparisons
  // below, hence the isfinite test.
  const bool read =
      std::sscanf(text.c_str(), "%f,%f,%f,%f%c", &r[0], &r[1], &r[2], &r[3], &end) == 4 &&
      std::all_of(r.begin(), r.end(), [](float v) { return std::isfinite(v); });
  if (!read || r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > width ||
      r[1] + r[3] > height)
    throw KestoEngine::ContentException(fmt::format(
        "--safe-area takes X,Y,W,H in screen pixels from the bottom left, inside the {}x{} "
        "screen, such as 0,34,{},{}; not {}",
        width, height, width, std::max(1, height - 34), text));
  return r;
}

}  // namespace

void SetUpPlatform(const PlayOptions& o) {
  std::string wxPlatform = "WxDevTools";
  // Both options are parsed before the first override is set, so a bad one leaves the platform as
  // it was.
  const auto type = PlatformType(o.platform, wxPlatform);
  const auto& screen = KestoEngine::Graphics::Device();
  const auto safeArea = SafeArea(o.safeArea, screen.Width(), screen.Height());
  Corvath::WebGLChannelAgent::SetPlatTypeOverride(type);
  if (safeArea)
    KestoEngine::DesktopJava::SetNotchInfo(
        fmt::format("{}_{}_{}_{}_{}_{}", (*safeArea)[0], (*safeArea)[1], (*safeArea)[2],
                    (*safeArea)[3], screen.Width(), screen.Height()));
  RazEngine::WebGL::DesktopMiniGame::Options mini;
  mini.platform = wxPlatform;
  mini.safeArea = safeArea;
  mini.launchQuery = RazEngine::WebGL::DesktopMiniGame::ParseQuery(o.launchQuery);
  RazEngine::WebGL::MiniGameSdk::Install(
      std::make_unique<RazEngine::WebGL::DesktopMiniGame>(std::move(mini)));
  // An unset type compares unequal here; the packaged setting is then asked, and without one no
  // publisher page is installed.
  bool weixin = type == WebGLPlatType::Weixin;
  if (!type)
    if (auto setting = RazEngine::WebGL::WebGLPlatSetting::LoadPackaged())
      weixin = setting->platType == WebGLPlatType::Weixin;
  if (weixin) KQSDK::PublisherHost::Install(std::make_unique<KQSDK::LocalPage>());
}

}  // namespace Corvath::App
