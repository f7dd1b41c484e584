// The platform settings asset "WebGLPlatSetting": the platform type and the channel-SDK switch
// that decide every platform branch, the init query's address and channel, the pre-download
// list and the DXT switch. The packaged one is settings/WebGLPlatSetting.json in the data
// folder.
#pragma once

#include <string>
#include <vector>

#include "kesto/assets/Content.h"
#include "kesto/base/objects/Fields.h"

namespace RazEngine::WebGL {

enum class WebGLPlatType : int32_t { Web = 0, Weixin = 1, Android = 2, IOS = 3 };

class WebGLPlatSetting final : public KestoEngine::DataAsset {
  KESTO_TYPE(WebGLPlatSetting, KestoEngine::DataAsset)

 public:
  static constexpr const char* kName = "WebGLPlatSetting";

  std::string queryUrl = "http://127.0.0.1:6001/init-query.php";
  std::string channelId = "dev";
  WebGLPlatType platType = WebGLPlatType::Web;
  bool isUsePreDownload = false;
  bool useDXT = false;
  bool needSDK = false;
  std::vector<std::string> preDownLoadAbList;
  std::vector<std::string> excludePreRequireLuaList;

  static void Describe(KestoEngine::Fields<WebGLPlatSetting>& fields);
  // "querUrl={0}, channelId={1}, platType={2}".
  std::string GetInfo() const;

  // The packaged asset, or null when the data folder has none. Bad content throws
  // ContentException naming the file.
  static KestoEngine::Ref<WebGLPlatSetting> LoadPackaged();
};

}  // namespace RazEngine::WebGL

KESTO_ENUM_NAMES(RazEngine::WebGL::WebGLPlatType, {"Web", 0}, {"Weixin", 1}, {"Android", 2},
                 {"IOS", 3})
