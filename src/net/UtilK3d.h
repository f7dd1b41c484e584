// Script helpers: a process-wide key-to-value cache, and HTTP GET and form POST requests with a
// time-out and an optional completion. A request runs as a routine on the routine host (the game
// root sets itself; without one the main scheduler's object runs it) and returns at once.
//
// The cache lives for the process, through restarts of the Lua state; a cached Lua table or
// function belongs to the state it came from and reads as nil once that state has closed.
#pragma once

#include <string>

#include "kesto/base/Callback.h"
#include "kesto/scene/Component.h"
#include "tolk/values/Variant.h"

namespace Corvath {

class UtilK3d {
 public:
  using Complete = KestoEngine::ActionOf<bool, std::string>;
  static constexpr int kDefaultTimeout = 60;  // seconds

  static void CacheData(const std::string& key, tolk::Variant value);
  // The value under key; nil when absent, or when it was a Lua value of a closed state.
  static tolk::Variant GetCacheData(const std::string& key);

  static void RequestGet(const std::string& url, int timeout = kDefaultTimeout);
  static void RequestGet(const std::string& url, Complete complete, int timeout = kDefaultTimeout);
  static void RequestPost(const std::string& url, const std::string& postData,
                          int timeout = kDefaultTimeout);
  static void RequestPost(const std::string& url, const std::string& postData, Complete complete,
                          int timeout = kDefaultTimeout);
  // Not supported in this build: each logs one error line; nothing is called back.
  static void Download(const std::string& url, const std::string& path, Complete complete,
                       int timeout = kDefaultTimeout);
  static bool Upload(const std::string& url, const std::string& path, Complete complete,
                     int timeout = kDefaultTimeout);

  // The component whose routines carry the requests; they stop when it is destroyed.
  static void SetRoutineHost(KestoEngine::Component* host);
};

}  // namespace Corvath
