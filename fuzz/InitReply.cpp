// The init query's reply as the loader reads it: the JSON document, the update address and the
// version text, and the package version compared with the application's.
#include <cstdint>
#include <string>

#include "core/json/JsonConvert.h"
#include "startup/WebGLLoader.h"

using namespace Json::Analysis;
using RazEngine::WebGL::WebGLLoader;

namespace {

std::string Text(const JsonObject& reply, std::initializer_list<std::string_view> path) {
  const JsonElement* e = reply.GetValue(path);
  return e ? e->ToString() : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  KestoEngine::Ref<JsonObject> reply;
  try {
    ElementRef tree = JsonConvert::AnalysisJson(text);
    reply = KestoEngine::Ref<JsonObject>(tree ? tree->As<JsonObject>() : nullptr);
  } catch (const KestoEngine::Exception&) {
    return 0;
  }
  if (!reply) return 0;
  for (bool dxt : {false, true}) {
    WebGLLoader::MakeUpdateUrl(Text(*reply, {"param_list", "update_url"}), dxt);
    std::string asset, lua, part;
    WebGLLoader::ReadVersionText(Text(*reply, {"version_info", "assets_info", "version"}), dxt,
                                 "no DXT version", asset, lua, part);
  }
  try {
    WebGLLoader::CompareVersions("1.0.0",
                                 Text(*reply, {"version_info", "package_info", "version"}));
  } catch (const KestoEngine::Exception&) {
    // a component that is not a number
  }
  return 0;
}
