// What the start-up needs to know of the channel it runs in: the init-query URL, the channel
// id, the package text, the SDK configuration data, the pre-download list and the device's
// switches. The game root fills it from the settings asset "WebGLPlatSetting" (the command
// line may override the query URL); the web platform layer reads the same asset.
#pragma once

#include <string>
#include <vector>

namespace Corvath {

struct ChannelSettings {
  std::string initUrl;
  std::string channelId;
  std::string pkg;            // the package text of the init query; empty here
  std::string sdkConfigData;  // the channel SDK's configuration; empty without one
  std::vector<std::string> preDownloadList;
  bool needSDK = false;
  bool useDXT = false;
  bool outlog = true;  // whether a debug build may log every level

  static ChannelSettings& Current();
  // Set before the first scene loads; wins over the settings asset's query URL.
  static std::string& QueryUrlOverride();
};

}  // namespace Corvath
