/*
 * Lists the settings fields under the names an asset uses for them and formats a one-line summary
 * of three of them.
 */
#include "startup/WebGLPlatSetting.h"

#include <fmt/format.h>

namespace RazEngine::WebGL {

KESTO_DEFINE_TYPE(WebGLPlatSetting)

void WebGLPlatSetting::Describe(KestoEngine::Fields<WebGLPlatSetting>& fields) {
  // The quoted names are the keys written in the asset, so renaming one here orphans the values
  // that existing assets hold under it.
  fields.Add("queryUrl", &WebGLPlatSetting::queryUrl, "the init-query endpoint")
      .Add("channelId", &WebGLPlatSetting::channelId)
      .Add("platType", &WebGLPlatSetting::platType, "Web, Weixin, Android or IOS")
      .Add("isUsePreDownload", &WebGLPlatSetting::isUsePreDownload)
      .Add("useDXT", &WebGLPlatSetting::useDXT, "the device takes DXT-compressed content")
      .Add("needSDK", &WebGLPlatSetting::needSDK, "a channel SDK is present")
      .Add("preDownLoadAbList", &WebGLPlatSetting::preDownLoadAbList,
           "bundle names to pre-download, in order")
      .Add("excludePreRequireLuaList", &WebGLPlatSetting::excludePreRequireLuaList);
}

std::string WebGLPlatSetting::GetInfo() const {
  // Indexed by the enum's number, so the order must follow WebGLPlatType.
  static constexpr const char* kNames[] = {"Web", "Weixin", "Android", "IOS"};
  const int t = static_cast<int>(platType);
  // A value outside 0 to 3 prints as its number, 7 as "7", rather than indexing past the table.
  return fmt::format("querUrl={}, channelId={}, platType={}", queryUrl, channelId,
                     t >= 0 && t < 4 ? kNames[t] : std::to_string(t));
}

}  // namespace RazEngine::WebGL
