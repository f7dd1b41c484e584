// The start-up loader: before any script runs it asks the init-query service where the content
// lives and which versions apply, lets the device start a package update when asked to, then
// loads the bundle manifest, the Lua bundle list and the login Lua bundle from the content
// server. It names each step to the step reports with a fixed step string, reports progress
// per step, and completes exactly once, with success or failure. After success it downloads the
// game Lua bundles when the scripts ask, and pre-downloads a list of bundles in the background.
//
// Content server layout below the update URL u:
//   u/version.txt?versio=N                  the version text, when the reply has none
//   u/AssetBundle.lua_A.txt                  the bundle manifest, a Lua chunk
//   u/LuaAssetBundle/lua_md5_list.txt_L      the Lua bundle list: "name md5 size count" lines
//   u/LuaAssetBundle/NAME_MD5                the Lua bundles ("lua/login_ab", "lua/s", ...)
//   u/NAME_MD5                               pre-download bundles
//
// The list and the manifest carry no digest of their own: only HTTPS protects them. Each Lua
// bundle is checked against its listed MD5 and size before it loads.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/json/JsonObject.h"
#include "kesto/base/objects/Ref.h"
#include "startup/AssetBundleItem.h"

namespace RazEngine::WebGL {

class WebGLLoader final : public KestoEngine::RefCounted {
 public:
  enum class LoadStepType : int32_t {
    QueryUrl = 0,
    ApkUpdate = 1,
    VersionTxt = 2,
    AssetBundleManifest = 3,
    LuaAssetBundleMd5List = 4,
    LoadLoginLuaAssetBundle = 5
  };
  static constexpr int kStepCount = 6;

  struct LoadParams {
    std::string queryUrl;  // the complete init-query URL
    bool isLoadAssetBundle = true;
  };
  struct LoadResult {
    bool isSucc = false;
    bool isLoading = false;
    KestoEngine::Ref<Corvath::AssetBundleTable> luaAbDic;
  };
  struct UpdateApkData {
    std::string ApkUrl, ApkMD5, ApkVersion, ApkName, ApkDesc;
    int32_t ApkSize = 0;
    std::string Msg;
    bool ClearCache = false;
  };

  using ProgressCallback = std::function<void(LoadStepType, float)>;
  using CompleteCallback = std::function<void(const LoadResult&)>;
  using StepCallback = std::function<void(const std::string&)>;
  using ManifestAction = std::function<void(std::span<const uint8_t>)>;
  // Hands the package-update JSON to the device; true when the device started the update.
  using UpdateApkHandler = std::function<bool(const std::string&)>;

  static constexpr const char* loginLuaAbName = "lua/login_ab";
  static constexpr int maxLoadingCount = 10;
  static constexpr int kMaxPreDownloads = 4;

  WebGLLoader();
  ~WebGLLoader() override;

  void SetIsUseDxt(bool on) { useDxt = on; }
  void SetPreDownloadList(std::vector<std::string> list) { preDownloadList = std::move(list); }
  void SetReadAssetBundleManifestAction(ManifestAction action) {
    requireAssetBundleManifestAction = std::move(action);
  }
  void SetStepCallback(StepCallback callback) { loadStepCallback = std::move(callback); }
  // The application's version text, compared with the reply's package version.
  void SetApplicationVersion(std::string version) { appVersion = std::move(version); }
  // Stands in for the device tool's package update (DeviceTool.UpdateApk), which is used when
  // none is set.
  static void SetUpdateApkHandler(UpdateApkHandler handler);

  void StartLoad(const LoadParams& params, ProgressCallback progress, CompleteCallback complete);
  void StopLoad();
  void Dispose();
  // The game Lua bundles: progress (fraction) after each, then complete(true) once all have
  // loaded, or complete(false) at the first failure of this call. A later call retries the
  // bundles that failed.
  void StartDownloadLuaAssetBundles(std::function<void(float)> loadLuaProgress,
                                    std::function<void(bool)> loadLuaComplete);
  // Every frame: starts pre-downloads in list order, in the slots bundle downloads leave free.
  void StartPreDownload();

  const std::string& GetAssetVersion() const noexcept { return assetVersion; }
  const std::string& GetLuaVersion() const noexcept { return luaVersion; }
  const std::string& GetUpdateUrl() const noexcept { return updateUrl; }
  const std::string& GetQueryContent() const noexcept { return queryContent; }
  const LoadResult& GetLoadResult() const noexcept { return loadResult; }
  int PreDownloadingCount() const noexcept { return preDownloadingCount; }

  // "a_l" or "a_l|d_m": the part used (the second with DXT), split at '_'. False when invalid.
  static bool ReadVersionText(const std::string& text, bool dxt, const std::string& dxtLine,
                              std::string& assetVersion, std::string& luaVersion,
                              std::string& partUsed);
  // Dotted versions by component: -1, 0 or 1. Throws on a component that is not a number.
  static int CompareVersions(const std::string& a, const std::string& b);
  // The update URL from the reply's text.
  static std::string MakeUpdateUrl(std::string text, bool dxt);
  static std::string MakeUpdateApkJson(const UpdateApkData& data);

  // The Lua bundle list: "name md5 size count" lines; other lines are skipped.
  struct LuaBundleList {
    std::map<std::string, Corvath::AssetBundleItem> lua;    // the login and game Lua bundles
    Corvath::AssetBundleItem login;                         // its "lua/login_ab" entry
    std::vector<std::string> gameBundles;                   // game Lua bundles, in list order
    std::map<std::string, Corvath::AssetBundleItem> other;  // the first entry of each other name
  };
  // False, with the reason, when the list can't be used.
  static bool ParseLuaBundleList(const std::string& text, LuaBundleList& list, std::string& reason);

 private:
  void RequestQueryUrl();
  void OnQueryReply(bool ok, const std::string& text);
  int CheckPkgVertion();
  void LoadVersionTxt();
  void OnVersionsKnown();
  void LoadAssetBundleManifest();
  void LoadLuaAssetBundleMd5List();
  bool ReadLuaBundleList(const std::string& text, std::string& reason);
  void TryLoadLoginLuaAssetBundle();
  void OnLoadStepSuccess(LoadStepType step);
  // Ends the load with failure; `reason` is logged when not empty.
  void OnLoadFail(const LoadStepType* step, const std::string& reason = {});
  void LoadLuaAssetBundles();
  void LoadLuaAssetBundleOnce();
  void OnGameBundleFailed();
  void SendStep(const char* text);
  void Progress(LoadStepType step, float value);

  LoadParams loadParams;
  ProgressCallback loadProgressCallback;
  CompleteCallback loadCompeteCallback;
  StepCallback loadStepCallback;
  std::string queryContent;
  KestoEngine::Ref<Json::Analysis::JsonObject> queryContentTab;
  std::string updateUrl, assetVersion, luaVersion;
  std::string appVersion;
  LoadResult loadResult;
  bool loadStepCompleteDic[kStepCount] = {};
  std::deque<std::string> waitLoadAbQueue;  // game Lua bundle names not yet requested
  std::vector<std::string> failedLuaBundles;
  bool useDxt = false;
  Corvath::AssetBundleItem loingLuaAbItem;
  int loadedCount = 0, loadingCount = 0, totalLoadCount = 0;
  std::function<void(float)> loadLuaProgress;
  std::function<void(bool)> loadLuaComplete;
  bool luaFailureReported = false;  // in the current StartDownloadLuaAssetBundles call
  ManifestAction requireAssetBundleManifestAction;
  std::map<std::string, Corvath::AssetBundleItem> preDownloadMd5Dic;
  std::vector<std::string> preDownloadList;
  int preDownloadIndex = 0, preDownloadingCount = 0;
  bool stopped = false;
};

}  // namespace RazEngine::WebGL
