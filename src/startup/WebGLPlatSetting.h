// The platform settings asset "WebGLPlatSetting": where the init query goes, the channel, the
// platform type and the pre-download list.
//
//   {"kind": "data", "type": "WebGLPlatSetting", "queryUrl":
//   "http://127.0.0.1:6001/init-query.php",
//    "channelId": "dev", "platType": "Web", "preDownLoadAbList": ["ui/common"]}
#pragma once

#include <string>
#include <vector>

#include "kesto/assets/Content.h"
#include "kesto/base/Fields.h"

namespace RazEngine::WebGL {

enum class WebGLPlatType { Web = 0, Weixin = 1, Android = 2, IOS = 3 };

class WebGLPlatSetting final : public KestoEngine::DataAsset {
  KESTO_TYPE(WebGLPlatSetting, KestoEngine::DataAsset)

 public:
  WebGLPlatSetting() = default;
  static void Describe(KestoEngine::Fields<WebGLPlatSetting>& fields);

  // "querUrl={0}, channelId={1}, platType={2}".
  std::string GetInfo() const;

  std::string queryUrl = "http://127.0.0.1:6001/init-query.php";
  std::string channelId = "dev";
  WebGLPlatType platType = WebGLPlatType::Web;
  bool isUsePreDownload = false;
  bool useDXT = false;
  bool needSDK = false;
  std::vector<std::string> preDownLoadAbList;
  std::vector<std::string> excludePreRequireLuaList;  // kept with the asset; nothing reads it
};

}  // namespace RazEngine::WebGL

KESTO_ENUM_NAMES(RazEngine::WebGL::WebGLPlatType, {"Web", 0}, {"Weixin", 1}, {"Android", 2},
                 {"IOS", 3})
