// The start-up's and the game root's own tables: the script HTTP and file helpers, packaged
// files, the game root, the download helper, the platform settings, the encryption switch and
// the step reports.
#include "host/EncryptMgr.h"
#include "host/GameRoot.h"
#include "host/devtools/DeveloperTools.h"
#include "host/devtools/FrameRate.h"
#include "host/loading/ReportMgr.h"
#include "host/scripts/LuaRoutines.h"
#include "kesto/web/WebDownload.h"
#include "net/RuntimeAssetHelper.h"
#include "net/UtilK3d.h"
#include "platform/web/WebGLPlatSetting.h"
#include "script/registry/DictionaryKey.h"
#include "script/registry/Wraps.h"
#include "startup/FilesUtility.h"
#include "startup/WebGLLoadUtility.h"
#include "tolk/binding/Binder.h"

namespace Corvath {

namespace {

// The download helper and the step reports have no objects; their tables still make empty
// ones for scripts that ask.
struct WebGLLoadUtility final : KestoEngine::Object {
  // Inside this namespace the unqualified name means this object type; the working functions come
  // from the type of the same name in RazEngine::WebGL.
  KESTO_TYPE(WebGLLoadUtility, KestoEngine::Object)
};
KESTO_DEFINE_TYPE(WebGLLoadUtility)

}  // namespace

// Registers a static table, so scripts call these functions without an object. Wherever a timeout
// or callback is left out, the matching shorter native call is made, which keeps the default
// values in the helper and out of the binding.
void UtilK3dWrap::Register(tolk::Binder& b) {
  using U = UtilK3d;
  using C = U::Complete;
  b.Static<U>("UtilK3d", "UtilK3d")
      .Function<[](std::optional<std::string> key, tolk::Variant value) {
        // The key is optional so that a script may pass nil. Storing and reading both go through
        // DictionaryKey, and they must keep doing so, or a value cached under one form of a key
        // would be looked up under another.
        U::CacheData(DictionaryKey(key), std::move(value));
      }>("CacheData", {"key", "value"})
      .Function<[](std::optional<std::string> key) { return U::GetCacheData(DictionaryKey(key)); }>(
          "GetCacheData", {"key"})
      .Function<[](std::string url) { U::RequestGet(url); },
                [](std::string url, int32_t timeout) { U::RequestGet(url, timeout); },
                [](std::string url, C complete) { U::RequestGet(url, complete); },
                [](std::string url, C complete, int32_t timeout) {
                  // Two of the forms take two arguments and differ only in the type of the second:
                  // RequestGet(url, 10) sets a timeout, RequestGet(url, fn) sets a callback. That
                  // is why the names are given as four separate lists and not one shared list.
                  U::RequestGet(url, complete, timeout);
                }>(
          "RequestGet",
          {{"url"}, {"url", "timeout"}, {"url", "complete"}, {"url", "complete", "timeout"}})
      .Function<[](std::string url, std::string data) { U::RequestPost(url, data); },
                [](std::string url, std::string data, int32_t timeout) {
                  U::RequestPost(url, data, timeout);
                },
                [](std::string url, std::string data, C complete) {
                  U::RequestPost(url, data, complete);
                },
                [](std::string url, std::string data, C complete, int32_t timeout) {
                  // As with the get request, the argument after the fixed ones, here the third,
                  // may be a number or a function, and its type picks the form.
                  U::RequestPost(url, data, complete, timeout);
                }>("RequestPost", {{"url", "postData"},
                                   {"url", "postData", "timeout"},
                                   {"url", "postData", "complete"},
                                   {"url", "postData", "complete", "timeout"}})
      .Function<[](std::string url, std::string path, C complete) {
        // Both download forms need the callback, and neither hands a result back to the script.
        U::Download(url, path, complete);
      },
                [](std::string url, std::string path, C complete, int32_t timeout) {
                  U::Download(url, path, complete, timeout);
                }>("Download", {"url", "path", "complete", "timeout"})
      .Function<[](std::string url, std::string path, C complete) {
        // Unlike Download, the upload forms return the helper's result to the script.
        return U::Upload(url, path, complete);
      },
                [](std::string url, std::string path, C complete, int32_t timeout) {
                  return U::Upload(url, path, complete, timeout);
                }>("Upload", {"url", "path", "complete", "timeout"});
}

void StreamingAssetsWrap::Register(tolk::Binder& b) {
  using S = RazEngine::StreamingAssets;
  b.Static<S>("StreamingAssets", "RazEngine.StreamingAssets")
      .Function<&S::ReadAllText>("ReadAllText", {"filePath"});
}

void GameRootWrap::Register(tolk::Binder& b) {
  using G = GameRoot;
  // No constructor is bound here; scripts obtain the object through the Instance variable, whose
  // getter asks the class for the current one. Some script names differ from the native ones:
  // SetCrashReportUserID calls SetCrashUserID, so a search for the script name alone misses the
  // method. UpdateLogEnable without an argument is the same as passing false.
  b.Class<G, KestoEngine::ScriptComponent>("GameRoot", "GameRoot")
      .Function<&G::IsUseAndroid64>("IsUseAndroid64")
      .Function<&G::Restart>("Restart")
      .Function<&G::PruneLuaBundles>("PruneLuaBundles")
      .Function<&G::SetCrashUserID>("SetCrashReportUserID", {"userID"})
      .Function<[](G& g) { g.UpdateLogEnable(false); },
                [](G& g, bool isForceClose) { g.UpdateLogEnable(isForceClose); }>("UpdateLogEnable",
                                                                                  {"isForceClose"})
      .Function<&G::PreDownloadLuaBundles>("PreDownloadLuaBundles",
                                           {"loadLuaProgress", "loadLuaComplete"})
      .Function<&G::GetAssetVersion>("GetAssetVersion")
      .Function<&G::GetUpdateUrl>("GetUpdateUrl")
      .Function<&G::GetQueryContent>("GetQueryContent")
      .Function<&G::OnEnterGameScene>("OnEnterGameScene")
      .Function<&G::GetAliasResPath>("GetAliasResPath", {"path"})
      .Function<[](std::string note) { G::AddLuaWarning(note); },
                [](std::string note, std::string level) { G::AddLuaWarning(note, level); }>(
          "AddLuaWarning", {"note", "level"})
      .Function<&G::SetIsCollectGraphicMem>("SetIsCollectGraphicMem", {"value"})
      .Function<&G::GetFPSSampler>("GetFPSSampler")
      .Function<&G::GetDebugTrackback>("GetDebugTrackback")
      .Function<&G::IsLua53>("IsLua53")
      .Variable<[] { return G::Instance(); }>("Instance")
      .Equality();
}

void RuntimeAssetHelperWrap::Register(tolk::Binder& b) {
  using R = RuntimeAssetHelper;
  b.Static<R>("RuntimeAssetHelper", "RuntimeAssetHelper")
      .Function<[](std::string path, KestoEngine::WebDownload* download) {
        // Scripts hold the download wrapper, while the helper works on the web request inside it,
        // so the request is unwrapped here. A nil download is passed on as a null request instead
        // of being dereferenced.
        return R::TryWriteWebRequestData(path, download ? download->GetWebRequest() : nullptr);
      }>("TryWriteWebRequestData", {"path", "kestoWebRequest"})
      .Function<&R::DeleteDirectory>("DeleteDirectory", {"directoryPath"});
}

void WriteHandleWrap::Register(tolk::Binder& b) {
  using W = RuntimeAssetHelper::WriteHandle;
  // The handle is a plain value, registered without a base class. It can be made empty or from a
  // Lua coroutine, in which case LuaRoutines turns the coroutine's thread into the handle that is
  // stored.
  b.Class<W>("WriteHandle", "RuntimeAssetHelper.WriteHandle")
      .Constructor<[] { return W{}; },
                   [](tolk::bind::LuaThread co) { return W{LuaRoutines::HandleOf(co.thread)}; }>(
          {"co"})
      .Function<&W::Stop>("Stop");
}

void WebGLLoadUtilityWrap::Register(tolk::Binder& b) {
  using U = RazEngine::WebGL::WebGLLoadUtility;
  // The table is tied to the local object type so that a script can construct something, but its
  // functions are the helper's static ones and use no state of that object.
  b.Class<WebGLLoadUtility, KestoEngine::Object>("WebGLLoadUtility",
                                                 "RazEngine.WebGL.WebGLLoadUtility")
      .Constructor<&tolk::bind::New<WebGLLoadUtility>>()
      .Function<&U::Clear>("Clear")
      .Function<[](std::string url, U::Progress progress, U::TextComplete complete) {
        U::RequestGet(url, progress, complete);
      },
                [](std::string url, U::Progress progress, U::TextComplete complete,
                   int32_t tryCount) { U::RequestGet(url, progress, complete, tryCount); },
                [](std::string url, U::Progress progress, U::TextComplete complete,
                   int32_t tryCount, int32_t timeout) {
                  // Optional arguments are positional, so a timeout can be given only together
                  // with a try count: RequestGet(url, p, c, 3) sets three tries, and a fifth
                  // argument is needed for the timeout.
                  U::RequestGet(url, progress, complete, tryCount, timeout);
                }>("RequestGet", {"url", "progress", "complete", "tryCount", "timeout"})
      .Function<[](std::string url, uint32_t crc, int32_t size,
                   RazEngine::WebGL::BundleComplete callback) {
        // The checksum is taken as unsigned because values above 2147483647 would not fit the
        // signed type used for the size.
        U::DownloadAssetBundle(url, crc, size, callback);
      }>("DownloadAssetBundle", {"url", "crc", "size", "callback"});
}

void WebGLPlatSettingWrap::Register(tolk::Binder& b) {
  using P = RazEngine::WebGL::WebGLPlatSetting;
  // The channelId getter returns a copy of the string, so a script changes the setting only by
  // assigning to the variable, which runs the setter.
  b.Class<P, KestoEngine::DataAsset>("WebGLPlatSetting", "RazEngine.WebGL.WebGLPlatSetting")
      .Constructor<&tolk::bind::New<P>>()
      .Function<&P::GetInfo>("GetInfo")
      .Variable<[](P& p) { return p.channelId; }, [](P& p, std::string v) { p.channelId = v; }>(
          "channelId")
      .Equality();
}

void EncryptMgrWrap::Register(tolk::Binder& b) {
  using E = EncryptMgr;
  // Constructing the object and calling InitEncryptKey are separate script operations; this
  // binding does not chain them, so the order is up to the caller.
  b.Class<E, KestoEngine::Object>("EncryptMgr", "EncryptMgr")
      .Constructor<&tolk::bind::New<E>>()
      .Function<&E::InitEncryptKey>("InitEncryptKey")
      .Function<&E::IsEncryptAsset>("IsEncryptAsset")
      .Function<&E::GetEncryptPath>("GetEncryptPath", {"path"})
      .Function<&E::ReadEncryptFile>("ReadEncryptFile", {"path"})
      .Function<&E::DecryptAgentAssets>("DecryptAgentAssets", {"path"});
}

void ReportMgrWrap::Register(tolk::Binder& b) {
  // Registered as static with no constructor, so scripts call the functions on the table itself.
  b.Static<ReportMgr>("ReportMgr", "ReportMgr")
      .Function<&ReportMgr::GetDeviceID>("GetDeviceID")
      .Function<&ReportMgr::Step>("Step", {"stepId"});
}

}  // namespace Corvath

namespace Corvath {

void RegisterEditorResourceMgrTable(tolk::Binder& b) {
  using E = EditorResourceMgr;
  // The quoted names are what scripts look up at run time. Changing the spelling of one, even to
  // tidy it, still compiles but breaks the scripts that use it. Both level loaders take the same
  // three arguments in the same order, so a script can switch between them by name alone.
  b.Static<E>("EditorResourceMgr", "EditorResourceMgr")
      .Function<&E::IsExistsAsset>("IsExistsAsset", {"bundleName", "assetName"})
      .Function<&E::LoadObject>("LoadObject", {"bundleName", "assetName", "type"})
      .Function<&E::LoadLevelSync>("LoadLevelSync", {"bundleName", "assetName", "loadSceneMode"})
      .Function<&E::LoadLevelAsync>("LoadLevelAsync", {"bundleName", "assetName", "loadSceneMode"})
      .Function<&E::CacheOrginalInstanceMapping>("CacheOrginalInstanceMapping",
                                                 {"gameobj", "prefab"})
      .Function<&E::SweepOriginalInstanceIdMap>("SweepOriginalInstanceIdMap")
      .Function<&E::IsCanLoadAssetInGameObj>("IsCanLoadAssetInGameObj",
                                             {"gameObj", "bundleName", "assetName"});
}

}  // namespace Corvath
