/*
 * Turns the host page's configuration JSON into an SDKConfig object and prints that object as
 * text. FromJson first makes sure it has an object, then copies the members, sending the texts
 * through TextOf. The result is returned only after all of them are read, so a throw on the way
 * leaves the caller without a half-filled object.
 */
#include "platform/sdk/SDKConfig.h"

#include <nlohmann/json.hpp>

#include "kesto/base/Exceptions.h"

namespace KQSDK {

KESTO_DEFINE_TYPE(SDKConfigData)
KESTO_DEFINE_TYPE(SDKConfig)

namespace {

using Json = nlohmann::json;

// A missing key and an explicit null both give "", but another kind is not converted: "version": 5
// throws instead of becoming "5".
std::string TextOf(const Json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return "";
  if (!it->is_string())
    throw KestoEngine::ContentException(std::string("SDK configuration: \"") + key +
                                        "\" must be a text");
  return it->get<std::string>();
}

}  // namespace

std::string SDKConfigData::ToString() const {
  return "test:" + test + ", envVersion:" + envVersion + ", version:" + version +
         ", appId:" + appId;
}

// The nested record is made at once because FromJson writes through data without a null check.
SDKConfig::SDKConfig() : data(KestoEngine::MakeRef<SDKConfigData>()) {}

std::string SDKConfig::ToString() const {
  return "pkg:" + std::to_string(pkg) + ", queryUrl:" + queryUrl + ", channelid:" + channelid +
         ", data:" + (data ? data->ToString() : "");
}

KestoEngine::Ref<SDKConfig> SDKConfig::FromJson(std::string_view text) {
  // The false turns off the parser's own exceptions; malformed text comes back discarded and meets
  // the same ContentException as valid JSON such as [1].
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object())
    throw KestoEngine::ContentException("SDK configuration: not a JSON object: " +
                                        std::string(text));
  auto c = KestoEngine::MakeRef<SDKConfig>();
  if (auto it = j.find("pkg"); it != j.end() && !it->is_null()) {
    if (!it->is_number_integer())
      throw KestoEngine::ContentException("SDK configuration: \"pkg\" must be a whole number");
    c->pkg = it->get<int32_t>();
  }
  c->queryUrl = TextOf(j, "queryUrl");
  c->channelid = TextOf(j, "channelid");
  if (auto it = j.find("data"); it != j.end() && it->is_object()) {
    c->data->test = TextOf(*it, "test");
    c->data->envVersion = TextOf(*it, "envVersion");
    c->data->version = TextOf(*it, "version");
    c->data->appId = TextOf(*it, "appId");
  }
  c->loadingImgUrl = TextOf(j, "loadingImgUrl");
  c->loginImgUrl = TextOf(j, "loginImgUrl");
  c->logoImgUrl = TextOf(j, "logoImgUrl");
  return c;
}

}  // namespace KQSDK
