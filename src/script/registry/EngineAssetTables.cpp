// KestoEngine: time, the log, asynchronous operations, text assets, asset bundles and their
// requests, and resource unloading.
#include "kesto/assets/AssetBundle.h"
#include "kesto/assets/AssetRequests.h"
#include "kesto/assets/Resources.h"
#include "kesto/base/Log.h"
#include "kesto/base/Time.h"
#include "kesto/scene/AsyncOperation.h"
#include "script/registry/LuaBinder.h"
#include "tolk/Binder.h"

namespace Corvath {
namespace {

using namespace KestoEngine;
using Type = const TypeInfo*;

void RegisterTime(tolk::Binder& b) {
  b.Static<Time>("Time", "KestoEngine.Time")
      .Variable<[] { return static_cast<float>(Time::Now()); }>("time")
      .Variable<&Time::DeltaTime>("deltaTime")
      .Variable<[] { return static_cast<float>(Time::UnscaledTime()); }>("unscaledTime")
      .Variable<&Time::UnscaledDeltaTime>("unscaledDeltaTime")
      .Variable<[] { return static_cast<float>(Time::RealtimeSinceStartup()); }>(
          "realtimeSinceStartup")
      .Variable<[] { return static_cast<float>(Time::FixedTime()); }>("fixedTime")
      .Variable<&Time::FixedDeltaTime, &Time::SetFixedDeltaTime>("fixedDeltaTime")
      .Variable<[] { return static_cast<float>(Time::TimeSinceLevelLoad()); }>("timeSinceLevelLoad")
      .Variable<[] { return static_cast<int32_t>(Time::FrameCount()); }>("frameCount")
      .Variable<&Time::TimeScale, &Time::SetTimeScale>("timeScale")
      .Variable<&Time::MaximumDeltaTime, &Time::SetMaximumDeltaTime>("maximumDeltaTime");
}

void RegisterDebug(tolk::Binder& b) {
  b.Static<Log>("Debug", "KestoEngine.Debug")
      .Function<[](std::string m) { Log::Info("{}", m); }>("Log", {"message"})
      .Function<[](std::string m) { Log::Warning("{}", m); }>("LogWarning", {"message"})
      .Function<[](std::string m) { Log::Error("{}", m); }>("LogError", {"message"});
}

void RegisterOperations(tolk::Binder& b) {
  using A = AsyncOperation;
  b.Class<A, Object>("AsyncOperation", "KestoEngine.AsyncOperation")
      .Variable<&A::IsDone>("isDone")
      .Variable<&A::Progress>("progress")
      .Variable<&A::Priority, &A::SetPriority>("priority")
      .Variable<&A::AllowSceneActivation, &A::SetAllowSceneActivation>("allowSceneActivation");
  b.Class<ResourceRequest, A>("ResourceRequest", "KestoEngine.ResourceRequest")
      .Variable<&ResourceRequest::GetAsset>("asset");
  b.Class<AssetBundleRequest, ResourceRequest>("AssetBundleRequest",
                                               "KestoEngine.AssetBundleRequest");
  b.Class<AssetBundleCreateRequest, A>("AssetBundleCreateRequest",
                                       "KestoEngine.AssetBundleCreateRequest")
      .Variable<&AssetBundleCreateRequest::GetAssetBundle>("assetBundle");
}

void RegisterAssets(tolk::Binder& b) {
  b.Class<TextAsset, EngineObject>("TextAsset", "KestoEngine.TextAsset")
      .Equality()
      .Variable<[](TextAsset& t) { return std::string(t.Text()); }>("text")
      .Variable<[](TextAsset& t) { return std::string(t.Text()); }>("bytes");
  using B = AssetBundle;
  b.Class<B, EngineObject>("AssetBundle", "KestoEngine.AssetBundle")
      .Function<&B::Contains>("Contains", {"name"})
      .Function<[](B& bundle, std::string_view name) { return bundle.LoadAsset(name); },
                [](B& bundle, std::string_view name, Type t) { return bundle.LoadAsset(name, t); }>(
          "LoadAsset", {"name", "type"})
      .Function<[](B& bundle, std::string_view name) { return bundle.LoadAssetAsync(name); },
                [](B& bundle, std::string_view name, Type t) {
                  return bundle.LoadAssetAsync(name, t);
                }>("LoadAssetAsync", {"name", "type"})
      .Function<&B::Unload>("Unload", {"unloadAllLoadedObjects"})
      .Function<[](std::string path) { return B::LoadFromFile(path); },
                [](std::string path, uint32_t crc) { return B::LoadFromFile(path, crc); }>(
          "LoadFromFile", {"path", "crc"})
      .Function<[](std::string path) { return B::LoadFromFileAsync(std::move(path)); },
                [](std::string path, uint32_t crc) {
                  return B::LoadFromFileAsync(std::move(path), crc);
                }>("LoadFromFileAsync", {"path", "crc"})
      .Function<&B::UnloadAllAssetBundles>("UnloadAllAssetBundles", {"unloadAllObjects"})
      .Equality();
  b.Static<Resources>("Resources", "KestoEngine.Resources")
      .Function<&Resources::UnloadAsset>("UnloadAsset", {"asset"})
      .Function<&Resources::UnloadUnusedAssets>("UnloadUnusedAssets");
}

}  // namespace

void RegisterEngineAssetTables(tolk::Binder& b) {
  RegisterDebug(b);
  RegisterOperations(b);
  RegisterAssets(b);
  RegisterTime(b);
}

}  // namespace Corvath
