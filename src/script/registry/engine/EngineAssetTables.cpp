// KestoEngine: time, the log, asynchronous operations, text assets, asset bundles and their
// requests, and resource unloading.
#include "kesto/assets/AssetBundle.h"
#include "kesto/assets/AssetRequests.h"
#include "kesto/assets/Content.h"
#include "kesto/assets/Resources.h"
#include "kesto/base/Debug.h"
#include "kesto/base/Log.h"
#include "kesto/base/Time.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/gfx/shaders/ShaderVariantCollection.h"
#include "kesto/scene/Application.h"
#include "kesto/scene/routines/AsyncOperation.h"
#include "script/registry/Wraps.h"
#include "tolk/binding/Binder.h"

// Registers the engine's time, asset, request and application tables, together with the
// conversions they rely on. The enumeration names and the Arg specialization stand at global scope
// ahead of the tables, because a template specialization must be declared before its first use.
// ShaderVariantCollection's methods depend on that Arg to read a variant from a Lua table. The
// request tables form a chain of bases, so a script sees the progress of an asynchronous operation
// on each of them. The functions keep no state and write into the module that is open on the
// binder.
KESTO_ENUM_NAMES(KestoEngine::ThreadPriority, {"Low", 0}, {"BelowNormal", 1}, {"Normal", 2},
                 {"High", 4})
KESTO_ENUM_NAMES(KestoEngine::RuntimePlatform, {"OSXEditor", 0}, {"WindowsPlayer", 2},
                 {"WindowsEditor", 7}, {"IPhonePlayer", 8}, {"Android", 11}, {"LinuxPlayer", 13},
                 {"WebGLPlayer", 17})

// A shader variant reaches the host as a Lua table: {shader = a shader or its name, passType =
// a pass's light mode, keywords = {names}}; a missing field reads empty.
template <>
struct tolk::bind::Arg<KestoEngine::ShaderVariant> {
  // Leaves the Lua stack as it found it. The index must be positive: lua_getfield pushes a value
  // each time, so a negative index would point at a different slot on the second read.
  static KestoEngine::ShaderVariant Check(lua_State* L, int i) {
    // luaL_typerror raises a Lua error and does not return, so the code below can rely on having a
    // table. The test comes before the variant is built.
    if (!lua_istable(L, i)) luaL_typerror(L, i, "ShaderVariant");
    KestoEngine::ShaderVariant v;
    lua_getfield(L, i, "shader");
    // A shader object is reduced to its name, so both ways of giving the shader end in the same
    // field. Anything that is neither a shader nor a string leaves the field at its default.
    if (auto* shader = KestoEngine::Cast<KestoEngine::Shader>(ToObject(L, -1)))
      v.shader = shader->GetName();
    else if (lua_type(L, -1) == LUA_TSTRING)
      v.shader = lua_tostring(L, -1);
    lua_getfield(L, i, "passType");
    // The exact type is tested because lua_isstring would also accept numbers. With {passType = 3}
    // the field stays at its default.
    if (lua_type(L, -1) == LUA_TSTRING) v.passType = lua_tostring(L, -1);
    lua_getfield(L, i, "keywords");
    // lua_gettop turns the top of the stack into an absolute index, which still names the keywords
    // after further values are pushed on top of it.
    v.keywords = CheckStringArray(L, lua_gettop(L));
    // One pop for each of the three lua_getfield calls. Reading another field means raising this
    // count as well.
    lua_pop(L, 3);
    return v;
  }
  // Looks at the type alone, so any table matches here whatever its fields are.
  static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
  static const char* Name() { return "table"; }  // a ShaderVariant record
};

namespace Corvath {
namespace {

using namespace KestoEngine;
using Type = const TypeInfo*;

}  // namespace

// Clock values are narrowed to float for scripts, which costs precision as they grow: from 131072
// seconds on, about a day and a half, neighbouring floats are 1/64 second apart. Scripts that add
// up short spans do better with deltaTime. The maximum delta time and the time scale are the two
// values that can be set.
void KestoEngine_TimeWrap::Register(tolk::Binder& b) {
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
KESTO_DEFINE_TYPE(DebugTable)

void KestoEngine_DebugWrap::Register(tolk::Binder& b) {
  b.Class<DebugTable, Object>("Debug", "KestoEngine.Debug")
      .Constructor<&tolk::bind::New<DebugTable>>()
      .Variable<&Debug::IsDebugBuild>("isDebugBuild");
}

// The base of the request tables: ResourceRequest and AssetBundleCreateRequest derive from it
// directly, and AssetBundleRequest through ResourceRequest. A variable added here therefore
// belongs to the common base of them all. The priority is the one variable with a setter.
void KestoEngine_AsyncOperationWrap::Register(tolk::Binder& b) {
  using A = AsyncOperation;
  b.Class<A, Object>("AsyncOperation", "KestoEngine.AsyncOperation")
      .Constructor<&tolk::bind::New<A>>()
      .Variable<&A::IsDone>("isDone")
      .Variable<&A::Progress>("progress")
      .Variable<&A::Priority, &A::SetPriority>("priority");
}

void KestoEngine_ResourceRequestWrap::Register(tolk::Binder& b) {
  b.Class<ResourceRequest, AsyncOperation>("ResourceRequest", "KestoEngine.ResourceRequest")
      .Constructor<&tolk::bind::New<ResourceRequest>>()
      .Variable<&ResourceRequest::GetAsset>("asset");
}

void KestoEngine_AssetBundleCreateRequestWrap::Register(tolk::Binder& b) {
  b.Class<AssetBundleCreateRequest, AsyncOperation>("AssetBundleCreateRequest",
                                                    "KestoEngine.AssetBundleCreateRequest")
      .Constructor<&tolk::bind::New<AssetBundleCreateRequest>>()
      .Variable<&AssetBundleCreateRequest::GetAssetBundle>("assetBundle");
}

// The base table already has an "asset" variable; it is bound again here to AssetBundleRequest's
// own GetAsset. Keep the two names the same, so that scripts can read either kind of request
// alike.
void KestoEngine_AssetBundleRequestWrap::Register(tolk::Binder& b) {
  b.Class<AssetBundleRequest, ResourceRequest>("AssetBundleRequest",
                                               "KestoEngine.AssetBundleRequest")
      .Constructor<&tolk::bind::New<AssetBundleRequest>>()
      .Variable<&AssetBundleRequest::GetAsset>("asset");
}

// An asset made by a script gets an empty name, and empty contents if no text is passed. The text
// and the bytes are handed over as copies, so changing the result does not change the asset.
void KestoEngine_TextAssetWrap::Register(tolk::Binder& b) {
  b.Class<TextAsset, EngineObject>("TextAsset", "KestoEngine.TextAsset")
      .Function<[](TextAsset& t) { return t.ToString(); }>("ToString")
      .Constructor<[] { return TextAsset::FromBytes("", ""); },
                   [](std::string_view text) { return TextAsset::FromBytes("", text); }>({"text"})
      .Equality()
      .Variable<[](TextAsset& t) { return std::string(t.Text()); }>("text")
      .Variable<[](TextAsset& t) {
        // Copies the whole content on each call of the getter, so a script that walks over the
        // bytes should read the variable once and keep the result.
        auto bytes = t.Bytes();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
      }>("bytes");
}

// There is no constructor in this table; a script can get a bundle from the assetBundle variable
// of an AssetBundleCreateRequest. The forms that take a type pass it on, and the others leave the
// choice to AssetBundle.
void KestoEngine_AssetBundleWrap::Register(tolk::Binder& b) {
  using B = AssetBundle;
  b.Class<B, EngineObject>("AssetBundle", "KestoEngine.AssetBundle")
      .Function<[](B& bundle, std::string_view name) { return bundle.LoadAsset(name); },
                [](B& bundle, std::string_view name, Type t) { return bundle.LoadAsset(name, t); }>(
          "LoadAsset", {"name", "type"})
      .Function<[](B& bundle, std::string_view name) { return bundle.LoadAssetAsync(name); },
                [](B& bundle, std::string_view name, Type t) {
                  return bundle.LoadAssetAsync(name, t);
                }>("LoadAssetAsync", {"name", "type"})
      .Function<&B::Unload>("Unload", {"unloadAllLoadedObjects"})
      .Equality();
}

void KestoEngine_ResourcesWrap::Register(tolk::Binder& b) {
  b.Static<Resources>("Resources", "KestoEngine.Resources")
      .Function<&Resources::UnloadAsset>("UnloadAsset", {"asset"})
      .Function<&Resources::UnloadUnusedAssets>("UnloadUnusedAssets");
}

void KestoEngine_ShaderVariantCollectionWrap::Register(tolk::Binder& b) {
  using C = ShaderVariantCollection;
  b.Class<C, EngineObject>("ShaderVariantCollection", "KestoEngine.ShaderVariantCollection")
      .Constructor<&tolk::bind::New<C>>()
      .Function<&C::Clear>("Clear")
      .Function<&C::WarmUp>("WarmUp")
      .Function<&C::Add>("Add", {"variant"})
      .Function<&C::Remove>("Remove", {"variant"})
      .Function<&C::Contains>("Contains", {"variant"})
      .Equality();
}

void KestoEngine_DataAssetWrap::Register(tolk::Binder& b) {
  b.Class<DataAsset, EngineObject>("DataAsset", "KestoEngine.DataAsset")
      .Function<[](Type t) -> Ref<DataAsset> {
        // The order of the tests matters: a null type must be caught before it is dereferenced.
        // The type must be DataAsset or derived from it, and must have a create function, since
        // that is what builds the instance below.
        if (!t || !t->IsA(TypeOf<DataAsset>()) || !t->create)
          throw ArgumentException(std::string("not a data asset type: ") + (t ? t->name : "null"));
        // The static_cast does no check of its own and depends on the IsA test above.
        return Ref<DataAsset>(static_cast<DataAsset*>(t->create()));
      },
                [](std::string_view name) -> Ref<DataAsset> {
                  const TypeInfo* t = TypeRegistry::Find(name);
                  // An unknown name makes Find return null and ends in the same exception as a
                  // type of the wrong kind. The message quotes the name the script asked for,
                  // because there may be no type to take one from.
                  if (!t || !t->IsA(TypeOf<DataAsset>()) || !t->create)
                    throw ArgumentException("not a data asset type: " + std::string(name));
                  return Ref<DataAsset>(static_cast<DataAsset*>(t->create()));
                }>("CreateInstance", {"type"})
      .Constructor<&tolk::bind::New<DataAsset>>()
      .Equality();
}

void KestoEngine_LogTypeWrap::Register(tolk::Binder& b) {
  b.Enum<LogType>("LogType", {"Error", "Warning", "Log", "Exception"});
}

void KestoEngine_ApplicationWrap::Register(tolk::Binder& b) {
  using A = Application;
  b.Static<A>("Application", "KestoEngine.Application")
      .Variable<&A::DataPath>("dataPath")
      .Variable<&A::StreamingAssetsPath>("streamingAssetsPath")
      .Variable<&A::PersistentDataPath>("persistentDataPath")
      .Variable<&A::Version>("version")
      .Variable<&A::BackgroundLoadingPriority, &A::SetBackgroundLoadingPriority>(
          "backgroundLoadingPriority")
      .Variable<&A::Platform>("platform")
      .Variable<&A::IsEditor>("isEditor");
}

// No name list is passed here, unlike for RuntimePlatform; the names are those given at the top of
// the file. The values are not consecutive: Normal is 2 and High is 4, so scripts should use the
// names and not count upwards.
void KestoEngine_ThreadPriorityWrap::Register(tolk::Binder& b) {
  b.Enum<ThreadPriority>("ThreadPriority");
}

// The list passed here holds six of the seven names at the top of the file: LinuxPlayer, 13, is
// not among them.
void KestoEngine_RuntimePlatformWrap::Register(tolk::Binder& b) {
  b.Enum<RuntimePlatform>("RuntimePlatform", {"OSXEditor", "WindowsPlayer", "WindowsEditor",
                                              "IPhonePlayer", "Android", "WebGLPlayer"});
}

}  // namespace Corvath
