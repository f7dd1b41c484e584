// The publisher SDK's configuration, read from the host page's JSON: the package number, the
// init query, the channel, the nested data record and the picture addresses. A key the JSON
// lacks leaves its field empty (0 or "").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kesto/base/objects/Object.h"

namespace KQSDK {

class SDKConfigData final : public KestoEngine::Object {
  KESTO_TYPE(SDKConfigData, KestoEngine::Object)

 public:
  std::string test, envVersion, version, appId;
  // "test:{0}, envVersion:{1}, version:{2}, appId:{3}".
  std::string ToString() const override;
};

class SDKConfig final : public KestoEngine::Object {
  KESTO_TYPE(SDKConfig, KestoEngine::Object)

 public:
  SDKConfig();
  int32_t pkg = 0;
  std::string queryUrl, channelid;
  KestoEngine::Ref<SDKConfigData> data;
  std::string loadingImgUrl, loginImgUrl, logoImgUrl;

  // "pkg:{0}, queryUrl:{1}, channelid:{2}, data:{3}"; no data gives nothing after "data:".
  std::string ToString() const override;
  // Throws ContentException for text that is no JSON object or has a member of the wrong kind.
  static KestoEngine::Ref<SDKConfig> FromJson(std::string_view text);
};

}  // namespace KQSDK
