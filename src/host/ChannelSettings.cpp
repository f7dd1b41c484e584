/*
 * Holds one settings object, made on first use and returned to its defaults at shutdown; the query
 * URL override is separate and stays.
 */
#include "host/ChannelSettings.h"

#include "kesto/base/Shutdown.h"

namespace Corvath {

ChannelSettings& ChannelSettings::Current() {
  static ChannelSettings* s = [] {
    KestoEngine::Shutdown::Register([] { Current() = ChannelSettings{}; });
    return new ChannelSettings;
  }();
  return *s;
}

std::string& ChannelSettings::QueryUrlOverride() {
  static std::string url;
  return url;
}

}  // namespace Corvath
