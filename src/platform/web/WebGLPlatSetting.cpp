/*
 * Loads the platform settings from a JSON file in the data folder, ties their text names to
 * members and sums them up for the log. LoadPackaged reads the whole file, passes its text to the
 * content reader and accepts only a WebGLPlatSetting as the result.
 */
#include "platform/web/WebGLPlatSetting.h"

#include <fstream>
#include <sstream>

#include "kesto/scene/Application.h"

namespace RazEngine::WebGL {

using KestoEngine::kInertField;

KESTO_DEFINE_TYPE(WebGLPlatSetting)

void WebGLPlatSetting::Describe(KestoEngine::Fields<WebGLPlatSetting>& fields) {
  fields.Add("queryUrl", &WebGLPlatSetting::queryUrl, "the init query's address")
      .Add("channelId", &WebGLPlatSetting::channelId,
           "the release channel, where no platform SDK gives one")
      .Add("platType", &WebGLPlatSetting::platType, "Weixin routes to the mini-game SDK")
      .Add("isUsePreDownload", &WebGLPlatSetting::isUsePreDownload,
           "downloads the listed bundles ahead of need")
      .Add("useDXT", &WebGLPlatSetting::useDXT, "compressed textures, off the mini-game SDK")
      .Add("needSDK", &WebGLPlatSetting::needSDK, "a channel SDK and the publisher SDK are there")
      .Add("preDownLoadAbList", &WebGLPlatSetting::preDownLoadAbList, "bundle names, in order")
      .Add("excludePreRequireLuaList", &WebGLPlatSetting::excludePreRequireLuaList, kInertField);
}

std::string WebGLPlatSetting::GetInfo() const {
  // Starts as the number, so a value with no listed name still prints: 1 becomes "Weixin", while 9
  // stays "9".
  std::string type = std::to_string(static_cast<int32_t>(platType));
  for (auto& e : KestoEngine::EnumNames<WebGLPlatType>::Entries())
    if (static_cast<WebGLPlatType>(e.value) == platType) type = e.name;
  return "querUrl=" + queryUrl + ", channelId=" + channelId + ", platType=" + type;
}

KestoEngine::Ref<WebGLPlatSetting> WebGLPlatSetting::LoadPackaged() {
  const std::string file = KestoEngine::Application::DataPath() + "/settings/" + kName + ".json";
  std::ifstream in(file);
  // A file that cannot be opened counts as absent, and the caller must handle the null.
  if (!in) return nullptr;
  std::stringstream text;
  text << in.rdbuf();
  auto asset = KestoEngine::Content::ReadData(file, text.str());
  // The cast gives null for an empty result as well as for another asset type, so one test covers
  // both.
  auto* setting = dynamic_cast<WebGLPlatSetting*>(asset.get());
  if (!setting)
    throw KestoEngine::ContentException(file + ": \"type\" must be \"WebGLPlatSetting\"");
  setting->SetName(kName);
  return KestoEngine::Ref<WebGLPlatSetting>(setting);
}

}  // namespace RazEngine::WebGL
