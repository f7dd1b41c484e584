// Runtime-analysis hooks for scripts. This build analyses nothing: IsOpening is false and
// every other hook does nothing.
#pragma once

#include <string>

#include "kesto/base/AuthoredEvent.h"
#include "kesto/base/objects/Object.h"

namespace Corvath {

// Callers need no setup, order or pairing of calls here, since the hooks are static and keep no
// state.
class WebGLAnalyzeAdapter final : public KestoEngine::Object {
  KESTO_TYPE(WebGLAnalyzeAdapter, KestoEngine::Object)

 public:
  // A constant answer, so a caller that tests it first can skip building the other hooks'
  // arguments.
  static bool IsOpening() { return false; }
  static void AddLuaProfileBeginSample(const std::string&, const std::string&) {}
  static void AddLuaProfileEndSample(const std::string&, const std::string&) {}
  static void SetIsAnalyze(bool, bool) {}
  // The listener is not stored, so it is never called from here and needs no removal.
  static void RegisterAssetsAnalyzeLog(const KestoEngine::AuthoredEvent::Listener&) {}
  static void OnDownloadAssetBundle(const std::string&, int32_t, bool) {}
  static void OnLoadAssetComplete(const std::string&, const std::string&) {}
  static void OnStartLoadAsset(const std::string&, const std::string&, bool) {}
  static void RemoveAssetBunlde(const std::string&) {}
  static void AddAssetBundle(const std::string&, int32_t) {}
  static void RegisterMsgName(int32_t, const std::string&) {}
};

}  // namespace Corvath
