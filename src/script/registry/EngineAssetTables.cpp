// KestoEngine: time, the log, asynchronous operations, text assets, asset bundles and their
// requests, and resource unloading.
#include "kesto/assets/AssetBundle.h"
#include "kesto/assets/AssetRequests.h"
#include "kesto/assets/Content.h"
#include "kesto/assets/Resources.h"
#include "kesto/base/Debug.h"
#include "kesto/base/Log.h"
#include "kesto/base/Time.h"
#include "kesto/scene/AsyncOperation.h"
#include "script/registry/LuaBinder.h"
#include "tolk/Binder.h"

namespace Corvath {
namespace {

using namespace KestoEngine;
using Type = const TypeInfo*;

// Getters wrapped in a lambda narrow the engine's value for Lua: the clocks arrive as float and
// the frame count as a 32-bit integer. The delta times are bound directly. Only maximumDeltaTime
// and timeScale are given a setter; the other variables are bound with a getter alone.
void RegisterTime(tolk::Binder& b) {
  b.Static<Time>("Time", "KestoEngine.Time")
      .Variable<[] { return static_cast<float>(Time::Now()); }>("time")
      .Variable<[] { return static_cast<float>(Time::TimeSinceLevelLoad()); }>("timeSinceLevelLoad")
      .Variable<&Time::DeltaTime>("deltaTime")
      .Variable<[] { return static_cast<float>(Time::UnscaledTime()); }>("unscaledTime")
      .Variable<&Time::UnscaledDeltaTime>("unscaledDeltaTime")
      .Variable<&Time::MaximumDeltaTime, &Time::SetMaximumDeltaTime>("maximumDeltaTime")
      .Variable<&Time::TimeScale, &Time::SetTimeScale>("timeScale")
      .Variable<[] { return static_cast<int32_t>(Time::FrameCount()); }>("frameCount")
      .Variable<[] { return static_cast<float>(Time::RealtimeSinceStartup()); }>(
          "realtimeSinceStartup");
}

// Scripts log through the runtime's logger; the engine's log functions are not theirs. The
// table's objects carry nothing: the one variable is static.
class DebugTable final : public Object {
  KESTO_TYPE(DebugTable, Object)
};
// The class exists so that Class and New below have a host type to work on, since the getter they
// publish belongs to Debug and not to this class.
KESTO_DEFINE_TYPE(DebugTable)

void RegisterDebug(tolk::Binder& b) {
  // Scripts see the name Debug, not DebugTable. The getter takes no object, so isDebugBuild does
  // not depend on which instance a script constructs.
  b.Class<DebugTable, Object>("Debug", "KestoEngine.Debug")
      .Constructor<&tolk::bind::New<DebugTable>>()
      .Variable<&Debug::IsDebugBuild>("isDebugBuild");
}

// Here each base goes in before the classes that name it: AsyncOperation, then ResourceRequest,
// then AssetBundleRequest.
void RegisterOperations(tolk::Binder& b) {
  using A = AsyncOperation;
  b.Class<A, Object>("AsyncOperation", "KestoEngine.AsyncOperation")
      .Variable<&A::IsDone>("isDone")
      .Variable<&A::Progress>("progress")
      .Constructor<&tolk::bind::New<A>>()
      .Variable<&A::Priority, &A::SetPriority>("priority");
  b.Class<ResourceRequest, A>("ResourceRequest", "KestoEngine.ResourceRequest")
      .Constructor<&tolk::bind::New<ResourceRequest>>()
      .Variable<&ResourceRequest::GetAsset>("asset");
  // No members are registered here. AssetBundleRequest names ResourceRequest as its base, which
  // holds asset, and that in turn names AsyncOperation, which holds isDone, progress and priority.
  b.Class<AssetBundleRequest, ResourceRequest>("AssetBundleRequest",
                                               "KestoEngine.AssetBundleRequest");
  // This derives straight from AsyncOperation, so it has assetBundle where ResourceRequest has
  // asset. Like AssetBundleRequest, it is given no constructor of its own.
  b.Class<AssetBundleCreateRequest, A>("AssetBundleCreateRequest",
                                       "KestoEngine.AssetBundleCreateRequest")
      .Variable<&AssetBundleCreateRequest::GetAssetBundle>("assetBundle");
}

void RegisterAssets(tolk::Binder& b) {
  // With no argument the constructor builds an asset with empty text; with one, that string
  // becomes the second argument of FromBytes while the first stays empty. ToString, text and bytes
  // all return the same std::string copy of Text(), so bytes reaches a script as a string too.
  b.Class<TextAsset, EngineObject>("TextAsset", "KestoEngine.TextAsset")
      .Function<[](TextAsset& t) { return std::string(t.Text()); }>("ToString")
      .Constructor<[] { return TextAsset::FromBytes("", ""); },
                   [](std::string_view text) { return TextAsset::FromBytes("", text); }>({"text"})
      .Equality()
      .Variable<[](TextAsset& t) { return std::string(t.Text()); }>("text")
      .Variable<[](TextAsset& t) { return std::string(t.Text()); }>("bytes");
  using B = AssetBundle;
  // Where two lambdas share one name they are overloads told apart by their arguments, and the
  // name list covers the longer one: LoadAsset("a") takes the first, LoadAsset("a", t) the second.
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
                  // The lambda owns path by value, so it can give the string away to the
                  // asynchronous load instead of copying it.
                  return B::LoadFromFileAsync(std::move(path), crc);
                }>("LoadFromFileAsync", {"path", "crc"})
      .Function<&B::UnloadAllAssetBundles>("UnloadAllAssetBundles", {"unloadAllObjects"})
      .Equality();
  b.Static<Resources>("Resources", "KestoEngine.Resources")
      .Function<&Resources::UnloadAsset>("UnloadAsset", {"asset"})
      .Function<&Resources::UnloadUnusedAssets>("UnloadUnusedAssets");
}

void RegisterDataAsset(tolk::Binder& b) {
  // CreateInstance accepts either a type object or a type's name. Both overloads apply the same
  // three tests and throw the same kind of ArgumentException.
  b.Class<DataAsset, EngineObject>("DataAsset", "KestoEngine.DataAsset")
      .Function<[](Type t) -> Ref<DataAsset> {
        // The null test must come first, because the other two read through t. IsA keeps out types
        // that are not data assets, which the cast below relies on, and a type with an empty
        // create cannot be instantiated.
        if (!t || !t->IsA(TypeOf<DataAsset>()) || !t->create)
          throw ArgumentException(std::string("not a data asset type: ") + (t ? t->name : "null"));
        // The static_cast is valid only because IsA has already passed; it checks nothing itself.
        return Ref<DataAsset>(static_cast<DataAsset*>(t->create()));
      },
                [](std::string_view name) -> Ref<DataAsset> {
                  // A name that Find does not know gives null and falls into the same refusal,
                  // with the requested name in the message: "Foo" gives "not a data asset type:
                  // Foo".
                  const TypeInfo* t = TypeRegistry::Find(name);
                  if (!t || !t->IsA(TypeOf<DataAsset>()) || !t->create)
                    throw ArgumentException("not a data asset type: " + std::string(name));
                  return Ref<DataAsset>(static_cast<DataAsset*>(t->create()));
                }>("CreateInstance", {"type"})
      .Equality();
}

}  // namespace

// Each helper registers into the module the caller has open on the binder; none of them opens or
// closes one.
void RegisterEngineAssetTables(tolk::Binder& b) {
  RegisterDataAsset(b);
  RegisterDebug(b);
  RegisterOperations(b);
  RegisterAssets(b);
  RegisterTime(b);
}

}  // namespace Corvath
