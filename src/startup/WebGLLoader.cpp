/*
 * Runs the start sequence and then the bundle downloads that follow it. The query reply leads to
 * the package check, the update URL and the two versions; then the manifest and the Lua bundle
 * list load side by side, and the list leads to the login bundle. Each step sets a flag, and the
 * step that sets the last one reports success, while the first failure ends the load. Only after a
 * success can the remaining Lua bundles be fetched from the queue that the list filled. Callbacks
 * hold a reference to the loader and test `stopped`, so late answers after Dispose do no work.
 */
#include "startup/WebGLLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>

#include "core/json/JsonConvert.h"
#include "kesto/base/Exceptions.h"
#include "kesto/base/Log.h"
#include "kesto/base/maths/Random.h"
#include "platform/java/device/DeviceTool.h"
#include "startup/BundleCheck.h"
#include "startup/WebGLLoadCache.h"
#include "startup/WebGLLoadUtility.h"

namespace RazEngine::WebGL {

using Corvath::AssetBundleItem;
using Json::Analysis::JsonBoolean;
using Json::Analysis::JsonConvert;
using Json::Analysis::JsonElement;
using Json::Analysis::JsonNumber;
using Json::Analysis::JsonObject;
using KestoEngine::AssetBundle;
using KestoEngine::Log;
using KestoEngine::Ref;
using Step = WebGLLoader::LoadStepType;

namespace {

// One handler for the whole process, created on first use. While it is empty, CheckPkgVertion
// calls the device's own update function instead.
WebGLLoader::UpdateApkHandler& ApkHandler() {
  static WebGLLoader::UpdateApkHandler handler;
  return handler;
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so a replacement that contains `from` is not
  // replaced again. `from` must not be empty.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

// A decimal 32-bit integer, with white space around it allowed.
bool ReadInt(std::string_view text, int32_t& out) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  // from_chars takes a minus sign but no plus sign, so a leading plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used up: " 12\r" gives 12, while "12x", an empty text and a number
  // beyond 32 bits give false. After false `out` may still have been written ("12x" leaves 12), so
  // callers must go by the result.
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Empty parts are kept and there is at least one part: "a||b" gives three, and an empty text gives
// one empty part. ReadVersionText relies on this when it takes the first part without a test.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(sep, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace

WebGLLoader::WebGLLoader() = default;
WebGLLoader::~WebGLLoader() = default;

void WebGLLoader::SetUpdateApkHandler(UpdateApkHandler handler) {
  ApkHandler() = std::move(handler);
}

void WebGLLoader::SendStep(const char* text) {
  if (loadStepCallback) loadStepCallback(text);
}

void WebGLLoader::Progress(LoadStepType step, float value) {
  if (loadProgressCallback) loadProgressCallback(step, value);
}

void WebGLLoader::StartLoad(const LoadParams& params, ProgressCallback progress,
                            CompleteCallback complete) {
  loadResult = LoadResult{};
  // A fresh table for each load. It must exist before the first reply, because the list and login
  // steps write into it without testing for null.
  loadResult.luaAbDic = KestoEngine::MakeRef<Corvath::AssetBundleTable>();
  // Opens the gate that OnLoadStepSuccess and OnLoadFail test; the first failure or the last
  // success closes it again.
  loadResult.isLoading = true;
  loadParams = params;
  loadProgressCallback = std::move(progress);
  loadCompeteCallback = std::move(complete);
  stopped = false;
  RequestQueryUrl();
  std::fill(std::begin(loadStepCompleteDic), std::end(loadStepCompleteDic), false);
}

void WebGLLoader::RequestQueryUrl() {
  Log::Info("[WebGLLoader] RequestQueryUrl, Start {}", loadParams.queryUrl);
  // The reference captured by the callback keeps the loader alive until the reply has come, even
  // if its owner lets go of it earlier.
  Ref<WebGLLoader> self(this);
  WebGLLoadUtility::RequestGet(loadParams.queryUrl, nullptr,
                               WebGLLoadUtility::TextComplete([self](bool ok, std::string text) {
                                 self->OnQueryReply(ok, text);
                               }),
                               8, 15);
}

void WebGLLoader::OnQueryReply(bool ok, const std::string& text) {
  if (stopped) return;
  const Step query = Step::QueryUrl;
  if (!ok) {
    Log::Error("[WebGLLoader] RequestQueryUrl Fail {}", loadParams.queryUrl);
    return OnLoadFail(&query);
  }
  queryContent = text;
  try {
    auto parsed = JsonConvert::AnalysisJson(text);
    // Valid JSON that is not an object ends up as null as well, so an unparsable reply and, say, a
    // bare array both fail the query step below.
    queryContentTab = Ref<JsonObject>(parsed ? parsed->As<JsonObject>() : nullptr);
  } catch (const std::exception&) {
    queryContentTab = nullptr;
  }
  if (!queryContentTab) return OnLoadFail(&query);
  OnLoadStepSuccess(Step::QueryUrl);
  const int rc = CheckPkgVertion();
  const Step apk = Step::ApkUpdate;
  if (rc == -1) return OnLoadFail(&apk);
  OnLoadStepSuccess(Step::ApkUpdate);
  if (rc == 1) return;  // the device's package update takes over

  const JsonElement* urlValue = queryContentTab->GetValue({"param_list", "update_url"});
  const JsonElement* version =
      queryContentTab->GetValue({"version_info", "assets_info", "version"});
  if (!urlValue || !version) {
    return OnLoadFail(&query, fmt::format("[WebGLLoader] RequestQueryUrl Fail {}: the reply has no "
                                          "{}",
                                          loadParams.queryUrl,
                                          !urlValue ? "param_list.update_url"
                                                    : "version_info.assets_info.version"));
  }
  updateUrl = MakeUpdateUrl(urlValue->ToString(), useDxt);
  // Must run before any bundle is requested, because the cache derives local paths from the update
  // URL.
  WebGLLoadCache::Initialize(updateUrl);
  const std::string v = version->ToString();
  Log::Info("[WebGLLoader] RequestQueryUrl Success {}, UpdateUrl = {}, version = {}",
            loadParams.queryUrl, updateUrl, v);
  // An empty version in the reply is not an error: the versions are then read from version.txt
  // under the update URL.
  if (v.empty()) return LoadVersionTxt();
  // The reply has already given the version, so this step is marked here without a download.
  // Without the flag the load could never count as complete.
  OnLoadStepSuccess(Step::VersionTxt);
  std::string part;
  if (!ReadVersionText(
          v, useDxt,
          fmt::format("[WebGLLoader] RequestQueryUrl Fail，使用了DXT格式，却没有指定版本号, "
                      "{} {}",
                      loadParams.queryUrl, v),
          assetVersion, luaVersion, part)) {
    Log::Error("[WebGLLoader] RequestQueryUrl Fail, version is Invalid {}  {}", loadParams.queryUrl,
               v);
    return OnLoadFail(&query);
  }
  OnVersionsKnown();
}

// Returns 0 to go on with the load, 1 when a package update was started, and -1 when it could not
// be started. Anything that throws, such as a missing url or an unreadable version number, is
// logged and gives 0, so bad package data does not stop the start.
int WebGLLoader::CheckPkgVertion() {
  try {
    const JsonElement* sw =
        queryContentTab->GetValue({"param_list", "switch_list", "update_package"});
    const auto* on = sw ? sw->As<JsonBoolean>() : nullptr;
    // Only a JSON boolean that is true turns the update on; a missing switch or a value of another
    // type counts as off.
    if (!on || !on->Value) return 0;
    const JsonElement* pv = queryContentTab->GetValue({"version_info", "package_info", "version"});
    const std::string packageVersion = pv ? pv->ToString() : "";
    // An update is offered only to an older application: 1.9.0 against a package 1.10.0 compares
    // as -1 and goes on, while equal or newer versions return 0 here.
    if (packageVersion.empty() || CompareVersions(appVersion, packageVersion) >= 0) return 0;
    const JsonElement* infoValue = queryContentTab->GetValue({"version_info", "package_info"});
    const auto* info = infoValue ? infoValue->As<JsonObject>() : nullptr;
    if (!info) throw KestoEngine::InvalidOperationException("package_info is not an object");
    // The url, md5 and version are required and throw when absent, which ends in the catch below;
    // name, desc and msg become empty texts.
    auto need = [&](const char* key) {
      const JsonElement* e = (*info)[key];
      if (!e)
        throw KestoEngine::InvalidOperationException(fmt::format("package_info has no {}", key));
      return e->ToString();
    };
    auto optional = [&](const char* key) {
      const JsonElement* e = (*info)[key];
      return e ? e->ToString() : std::string();
    };
    UpdateApkData data;
    data.ApkUrl = need("url");
    data.ApkMD5 = need("md5");
    data.ApkVersion = need("version");
    data.ApkName = optional("name");
    data.ApkDesc = optional("desc");
    data.Msg = optional("msg");
    const JsonElement* size = (*info)["size"];
    const auto* number = size ? size->As<JsonNumber>() : nullptr;
    if (!number) throw KestoEngine::InvalidOperationException("package_info.size is not a number");
    data.ApkSize = static_cast<int32_t>(number->Value);
    const std::string json = MakeUpdateApkJson(data);
    const bool started = ApkHandler() ? ApkHandler()(json) : Corvath::DeviceTool::UpdateApk(json);
    return started ? 1 : -1;
  } catch (const std::exception& e) {
    Log::Error("Upgrade APK Error!!!!：{}", e.what());
    return 0;
  }
}

void WebGLLoader::LoadVersionTxt() {
  // The random number makes the URL differ from one call to the next, so a reply cached under an
  // earlier URL does not match it. All tries of one call share the same URL.
  const std::string url =
      fmt::format("{}/version.txt?versio={}", updateUrl, KestoEngine::Random::Range(1, 1000000));
  Log::Info("[WebGLLoader] LoadVersionTxt, Start {}", url);
  Ref<WebGLLoader> self(this);
  WebGLLoadUtility::RequestGet(
      url, nullptr, WebGLLoadUtility::TextComplete([self, url](bool ok, std::string content) {
        if (self->stopped) return;
        if (!ok) {
          Log::Error("[WebGLLoader] LoadVersionTxt Fail {}", url);
          // With no step given, no failure text is sent; the load still ends and the complete
          // callback still gets its result.
          return self->OnLoadFail(nullptr);
        }
        self->Progress(Step::VersionTxt, 1);
        // Set directly rather than through OnLoadStepSuccess. The manifest, list and login steps
        // start only after this one, so it cannot be the step that completes the load.
        self->loadStepCompleteDic[static_cast<int>(Step::VersionTxt)] = true;
        std::string part;
        if (!ReadVersionText(
                content, self->useDxt,
                fmt::format(
                    "[WebGLLoader] LoadVersionTxt 失败，使用了DXT格式，却没有指定版本号, {}",
                    content),
                self->assetVersion, self->luaVersion, part)) {
          Log::Error("[WebGLLoader] LoadVersionTxt Fail, version is Invalid {}  {}", url, part);
          return self->OnLoadFail(nullptr);
        }
        Log::Info("[WebGLLoader] LoadVersionTxt Succes, url = {}, luaVersion = {}", url, part);
        self->OnVersionsKnown();
      }),
      8, 60);
}

// Both versions and the cache must be set before this point. The two downloads run at the same
// time and may finish in either order, since completion depends on the flags and not on the
// sequence.
void WebGLLoader::OnVersionsKnown() {
  LoadAssetBundleManifest();
  LoadLuaAssetBundleMd5List();
}

void WebGLLoader::LoadAssetBundleManifest() {
  const std::string url = fmt::format("{}/AssetBundle.lua_{}.txt", updateUrl, assetVersion);
  Log::Info("[WebGLLoader] LoadAssetBundleManifest, Start {}", url);
  SendStep("minifest_start");
  Ref<WebGLLoader> self(this);
  WebGLLoadUtility::RequestGetBytes(
      url,
      WebGLLoadUtility::Progress([self](float f) { self->Progress(Step::AssetBundleManifest, f); }),
      WebGLLoadUtility::BytesComplete([self, url](bool ok, std::span<const uint8_t> bytes) {
        if (self->stopped) return;
        const Step step = Step::AssetBundleManifest;
        if (!ok) {
          Log::Error("[WebGLLoader] LoadAssetBundleManifest Fail {}", url);
          return self->OnLoadFail(&step);
        }
        // The bytes belong to the request and end with this callback, so the action has to read or
        // copy them before it returns. An exception from it means an unusable manifest and fails
        // the step.
        try {
          if (self->requireAssetBundleManifestAction) self->requireAssetBundleManifestAction(bytes);
        } catch (const std::exception& e) {
          return self->OnLoadFail(
              &step,
              fmt::format("[WebGLLoader] LoadAssetBundleManifest Fail {}: {}", url, e.what()));
        }
        self->OnLoadStepSuccess(step);
        Log::Info("[WebGLLoader] LoadAssetBundleManifest Success {}  {} ", url, bytes.size());
      }),
      8, 60);
}

void WebGLLoader::LoadLuaAssetBundleMd5List() {
  const std::string url =
      fmt::format("{}/LuaAssetBundle/lua_md5_list.txt_{}", updateUrl, luaVersion);
  Log::Info("[WebGLLoader] LoadLuaAssetBundleMd5List, Start {}", url);
  SendStep("md5_start");
  Ref<WebGLLoader> self(this);
  WebGLLoadUtility::RequestGet(
      url, nullptr, WebGLLoadUtility::TextComplete([self, url](bool ok, std::string text) {
        if (self->stopped) return;
        const Step step = Step::LuaAssetBundleMd5List;
        if (!ok) {
          Log::Error("[WebGLLoader] LoadLuaAssetBundleMd5List Fail {}", url);
          return self->OnLoadFail(&step);
        }
        std::string reason;
        if (!self->ReadLuaBundleList(text, reason))
          return self->OnLoadFail(
              &step,
              fmt::format("[WebGLLoader] LoadLuaAssetBundleMd5List Fail {}: {}", url, reason));
        // Marked before the login bundle is requested. A local copy can complete inside that call,
        // and its success would otherwise be reported ahead of the list's.
        self->OnLoadStepSuccess(step);
        Log::Info("[WebGLLoader] LoadLuaAssetBundleMd5List Success {} ,  luaCount = {}", url,
                  self->loadResult.luaAbDic->items.size());
        Log::Info("[WebGLLoader] TryLoadLoginLuaAssetBundle, Start");
        self->TryLoadLoginLuaAssetBundle();
      }),
      8, 60);
}

// Reads lines of the form "name md5 size count", separated by single spaces. On false `list` may
// be partly filled, so callers should pass a temporary one, as ReadLuaBundleList does.
bool WebGLLoader::ParseLuaBundleList(const std::string& text, LuaBundleList& list,
                                     std::string& reason) {
  bool haveLogin = false;
  int lineNo = 0;
  for (const std::string& line : Split(text, '\n')) {
    ++lineNo;
    const std::vector<std::string> fields = Split(line, ' ');
    // Lines with any other number of fields, such as the empty one after the last line break, are
    // skipped but still counted in lineNo. Two spaces in a row make an extra empty field, so such
    // a line is skipped too.
    if (fields.size() != 4) continue;
    AssetBundleItem item;
    item.abName = fields[0];
    item.md5 = fields[1];
    int32_t size = 0, count = 0;
    // A line ending in "\r\n" leaves the "\r" on the count field, and ReadInt strips it.
    if (!ReadInt(fields[2], size) || !ReadInt(fields[3], count)) {
      reason = fmt::format("line {}: the size or the script count is not a number", lineNo);
      return false;
    }
    item.size = size;
    item.assetCount = count;
    const bool isLua = item.abName.starts_with("lua/");
    // The MD5 is part of the download URL and also the value the bundle is checked against, so a
    // Lua entry without a well-formed one rejects the whole list.
    if (isLua && !BundleCheck::IsMd5Text(item.md5)) {
      reason = fmt::format("line {}: {} has no MD5 of 32 hexadecimal digits", lineNo, item.abName);
      return false;
    }
    if (isLua && list.lua.count(item.abName)) {
      reason = fmt::format("line {}: {} is listed twice", lineNo, item.abName);
      return false;
    }
    // The login bundle goes into the table but not into gameBundles: it is loaded as a step of the
    // start, and queuing it as well would load it twice and raise the total by one.
    if (item.abName == loginLuaAbName) {
      haveLogin = true;
      list.login = item;
      list.lua[item.abName] = item;
    } else if (isLua) {
      // Example: "lua/ui", an MD5, 2048 and 12 give an item of size 2048 with assetCount 12,
      // queued for the later download. A name outside "lua/" lands in `other`, where the first of
      // two equal names is kept.
      list.gameBundles.push_back(item.abName);
      list.lua[item.abName] = item;
    } else {
      list.other.try_emplace(item.abName, item);
    }
  }
  if (!haveLogin) {
    reason = fmt::format("no {} entry", loginLuaAbName);
    return false;
  }
  return true;
}

bool WebGLLoader::ReadLuaBundleList(const std::string& text, std::string& reason) {
  // Parsed into a local list and taken over only when the whole text is good, so a rejected list
  // leaves the table, the queue and the total untouched.
  LuaBundleList list;
  if (!ParseLuaBundleList(text, list, reason)) return false;
  loadResult.luaAbDic->items.merge(list.lua);
  loingLuaAbItem = list.login;
  // The total grows together with the queue; LoadLuaAssetBundles compares loadedCount with it to
  // find the end.
  totalLoadCount += static_cast<int>(list.gameBundles.size());
  waitLoadAbQueue.insert(waitLoadAbQueue.end(), list.gameBundles.begin(), list.gameBundles.end());
  preDownloadMd5Dic.merge(list.other);
  return true;
}

void WebGLLoader::TryLoadLoginLuaAssetBundle() {
  SendStep("login_lua_start");
  const std::string url =
      fmt::format("{}/LuaAssetBundle/{}_{}", updateUrl, loingLuaAbItem.abName, loingLuaAbItem.md5);
  Ref<WebGLLoader> self(this);
  WebGLLoadUtility::LoadAssetBundle(
      url, 0, static_cast<int32_t>(loingLuaAbItem.size), nullptr,
      BundleComplete([self, url](AssetBundle* bundle) {
        if (self->stopped) {
          // Dispose has already emptied the table, so nobody would take this bundle over; it is
          // unloaded here instead.
          if (bundle) bundle->Unload(true);
          return;
        }
        if (!bundle) {
          Log::Error("[WebGLLoader] LoadLuaConfigAssetBundleOnce Fail {}", url);
          const Step step = Step::LoadLoginLuaAssetBundle;
          return self->OnLoadFail(&step);
        }
        // Stored before the step is marked, because marking the last step calls the complete
        // callback with this table.
        self->loadResult.luaAbDic->items[loginLuaAbName].ab = Ref<AssetBundle>(bundle);
        self->Progress(Step::LoadLoginLuaAssetBundle, 1);
        self->OnLoadStepSuccess(Step::LoadLoginLuaAssetBundle);
      }),
      8, 60, BundleCheck{loingLuaAbItem.md5, loingLuaAbItem.size});
}

void WebGLLoader::OnLoadStepSuccess(LoadStepType step) {
  // Replies that arrive after a failure or after StopLoad end here, so they neither send step
  // texts nor complete the load a second time.
  if (!loadResult.isLoading) return;
  Progress(step, 1);
  loadStepCompleteDic[static_cast<int>(step)] = true;
  // Indexed by the step's value, so the entries must stay in the order of LoadStepType, one for
  // each step. A null entry means that no text is sent for that step.
  static constexpr const char* kSuccess[] = {"query_suc",    "upgrade_apk_suc", nullptr,
                                             "minifest_suc", "md5_suc",         "login_lua_suc"};
  if (const char* s = kSuccess[static_cast<int>(step)]) SendStep(s);
  if (!std::all_of(std::begin(loadStepCompleteDic), std::end(loadStepCompleteDic),
                   [](bool done) { return done; }))
    return;
  Log::Info("[WebGLLoader] OnAllSucc!");
  loadResult.isSucc = true;
  // Closed before the callback runs, so nothing that happens inside it can report this load again.
  loadResult.isLoading = false;
  if (loadCompeteCallback) loadCompeteCallback(loadResult);
}

void WebGLLoader::OnLoadFail(const LoadStepType* step, const std::string& reason) {
  // Only the first failure is reported. The manifest and the list load side by side, so a second
  // one may still fail after the load has ended, and it is ignored here.
  if (!loadResult.isLoading) return;
  if (!reason.empty()) Log::Error("{}", reason);
  static constexpr const char* kFailure[] = {"query_fail",    "upgrade_apk_fail", nullptr,
                                             "minifest_fail", "md5_fail",         "login_lua_fail"};
  if (step)
    if (const char* s = kFailure[static_cast<int>(*step)]) SendStep(s);
  loadResult.isSucc = false;
  loadResult.isLoading = false;
  if (loadCompeteCallback) loadCompeteCallback(loadResult);
}

void WebGLLoader::StartDownloadLuaAssetBundles(std::function<void(float)> progress,
                                               std::function<void(bool)> complete) {
  if (!loadResult.isSucc) {
    Log::Error(
        "[WebGLLoader] StartDownloadLuaAssetBundles， "
        "请在加载游戏的LuaBundles前先执行完WebGLLoader的"
        "所有Step!");
    return;
  }
  loadLuaProgress = std::move(progress);
  loadLuaComplete = std::move(complete);
  // Each call may report false once more, even if the previous one already did.
  luaFailureReported = false;
  // Bundles that failed before are tried again.
  for (auto& name : failedLuaBundles) {
    waitLoadAbQueue.push_back(name);
    // Failed bundles were counted as loaded when their answer came. With 10 bundles of which 2
    // failed, loadedCount goes from 10 back to 8 and the queue gets those 2 again.
    --loadedCount;
  }
  failedLuaBundles.clear();
  LoadLuaAssetBundles();
}

// Runs at the start and again after each bundle that loads. The end is reached when the queue is
// empty and loadedCount equals the total; a list without game bundles is there at once and reports
// true on the first call.
void WebGLLoader::LoadLuaAssetBundles() {
  if (!waitLoadAbQueue.empty() || loadedCount < totalLoadCount) {
    // The result can be zero or negative, and then the loop starts nothing: an empty queue with 2
    // bundles still loading gives -2. Their own answers bring control back here.
    const int n =
        std::min(static_cast<int>(waitLoadAbQueue.size()) - loadingCount, maxLoadingCount);
    for (int i = 0; i < n; ++i) LoadLuaAssetBundleOnce();
    return;
  }
  if (!failedLuaBundles.empty()) return;  // false has been reported; never true now
  Log::Info("[WebGLLoader] TryLoadLuaAssetBundles Succ {} {}", loadedCount, totalLoadCount);
  if (loadLuaComplete) loadLuaComplete(true);
}

void WebGLLoader::LoadLuaAssetBundleOnce() {
  // Cache hits complete inside this call and start more: the queue may be empty by now.
  if (waitLoadAbQueue.empty()) return;
  const std::string name = waitLoadAbQueue.front();
  waitLoadAbQueue.pop_front();
  const AssetBundleItem item = loadResult.luaAbDic->items[name];
  const std::string url = fmt::format("{}/LuaAssetBundle/{}_{}", updateUrl, item.abName, item.md5);
  // Raised before the request, because a cached bundle answers inside the call below and lowers it
  // again.
  ++loadingCount;
  Ref<WebGLLoader> self(this);
  WebGLLoadUtility::LoadAssetBundle(
      url, 0, static_cast<int32_t>(item.size), nullptr,
      BundleComplete([self, url, name](AssetBundle* bundle) {
        if (self->stopped) {
          if (bundle) bundle->Unload(true);
          return;
        }
        // Both counters change before the result is looked at, so a failed bundle counts as
        // answered; the name in failedLuaBundles is what tells it apart.
        ++self->loadedCount;
        --self->loadingCount;
        if (!bundle) {
          Log::Error("[WebGLLoader] LoadLuaConfigAssetBundleOnce Fail {}", url);
          self->failedLuaBundles.push_back(name);
          return self->OnGameBundleFailed();
        }
        if (self->loadLuaProgress && self->totalLoadCount > 0)
          self->loadLuaProgress(static_cast<float>(self->loadedCount) /
                                static_cast<float>(self->totalLoadCount));
        // The bundle must be in the table before the next line, which may report completion to a
        // caller that then reads the table.
        self->loadResult.luaAbDic->items[name].ab = Ref<AssetBundle>(bundle);
        self->LoadLuaAssetBundles();
      }),
      8, 60, BundleCheck{item.md5, item.size});
}

void WebGLLoader::OnGameBundleFailed() {
  // Several bundles can fail in one run, but the caller hears false only for the first;
  // StartDownloadLuaAssetBundles resets the flag.
  if (luaFailureReported) return;
  luaFailureReported = true;
  if (loadLuaComplete) loadLuaComplete(false);
}

void WebGLLoader::StartPreDownload() {
  if (preDownloadMd5Dic.empty() || preDownloadIndex >= static_cast<int>(preDownloadList.size()))
    return;
  // Pre-downloads use only the slots that other bundle downloads leave free: with 7 of 10 taken,
  // this call starts at most 3. Each further call goes on from preDownloadIndex.
  const int n = WebGLLoadUtility::GetFreeDownloadingCount();
  if (n < 1) return;
  Ref<WebGLLoader> self(this);
  for (int i = 0; i < n && preDownloadIndex < static_cast<int>(preDownloadList.size()) &&
                  preDownloadingCount < kMaxPreDownloads;
       ++i) {
    // The index moves on whether or not the name is known or its download succeeds, so a name is
    // tried once per pass over the list.
    const std::string& name = preDownloadList[preDownloadIndex++];
    auto it = preDownloadMd5Dic.find(name);
    if (it == preDownloadMd5Dic.end()) {
      Log::Error("[WebGLLoader] TryPreDownload, 没有找到对应的AB包名字 {}", name);
      continue;
    }
    // Raised before the call, since a URL that was already requested is refused at once and its
    // callback lowers the count before the call returns.
    ++preDownloadingCount;
    WebGLLoadUtility::PreDownloadAssetBundle(
        fmt::format("{}/{}_{}", updateUrl, it->second.abName, it->second.md5),
        WebGLLoadUtility::PreDownloadComplete([self](bool) { --self->preDownloadingCount; }));
  }
}

void WebGLLoader::StopLoad() {
  // The gate is closed and the complete callback dropped before Dispose, so stopping a load
  // reports neither success nor failure.
  loadResult.isLoading = false;
  loadCompeteCallback = nullptr;
  preDownloadMd5Dic.clear();
  preDownloadIndex = 0;
  Dispose();
}

void WebGLLoader::Dispose() {
  // Replies still under way test this flag first: they return without touching the loader's state
  // and unload any bundle they bring.
  stopped = true;
  loadLuaComplete = nullptr;
  loadLuaProgress = nullptr;
  loadProgressCallback = nullptr;
  loadStepCallback = nullptr;
  if (loadResult.luaAbDic) {
    // The bundles are unloaded while the table still names them; a bundle that was already
    // destroyed elsewhere is passed over.
    for (auto& [name, item] : loadResult.luaAbDic->items)
      if (item.ab && !item.ab->IsDestroyed()) item.ab->Unload(true);
    loadResult.luaAbDic->items.clear();
  }
  // Both calls clear process-wide state, so this also ends pre-downloads and queued cache writes
  // that were started outside this loader.
  WebGLLoadUtility::Clear();
  WebGLLoadCache::Clear();
}

// Takes "asset_lua" with an optional further "_" part, and after a "|" the same for DXT. From
// "101_205_7|102_206" it reads 101 and 205, or with dxt 102 and 206. Without a "|" part, dxt logs
// dxtLine and falls back to the first part.
bool WebGLLoader::ReadVersionText(const std::string& text, bool dxt, const std::string& dxtLine,
                                  std::string& asset, std::string& lua, std::string& partUsed) {
  const std::vector<std::string> parts = Split(text, '|');
  partUsed = parts[0];
  if (dxt) {
    if (parts.size() > 1)
      partUsed = parts[1];
    else
      Log::Error("{}", dxtLine);
  }
  const size_t first = partUsed.find('_');
  // A part with no "_" or with nothing before it is refused, and `asset` and `lua` keep their old
  // values; partUsed is set even then, so the caller can log it.
  if (first == std::string::npos || first == 0) return false;
  const size_t second = partUsed.find('_', first + 1);
  asset = partUsed.substr(0, first);
  lua = partUsed.substr(first + 1,
                        second == std::string::npos ? std::string::npos : second - first - 1);
  return true;
}

// Compares number by number, not as text, so 1.10 is newer than 1.9. Missing parts count as 0,
// which makes 1.2 equal to 1.2.0. A part that is not a number throws, but parts after the first
// difference are not read.
int WebGLLoader::CompareVersions(const std::string& a, const std::string& b) {
  const auto pa = Split(a, '.'), pb = Split(b, '.');
  for (size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
    int32_t x = 0, y = 0;
    if ((i < pa.size() && !ReadInt(pa[i], x)) || (i < pb.size() && !ReadInt(pb[i], y)))
      throw KestoEngine::FormatException(fmt::format("not a version: \"{}\" or \"{}\"", a, b));
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// Example with dxt: "cdn\/StreamingAssets\/" loses its backslashes, then one final slash, gets
// "/dxt" and ends as "cdn/Android/dxt". The final slash has to go because the URLs built from the
// result add their own.
std::string WebGLLoader::MakeUpdateUrl(std::string text, bool dxt) {
  text.erase(std::remove(text.begin(), text.end(), '\\'), text.end());
  if (!text.empty() && text.back() == '/') text.pop_back();
  if (dxt) text += "/dxt";
  ReplaceAll(text, "StreamingAssets", "Android");
  return text;
}

std::string WebGLLoader::MakeUpdateApkJson(const UpdateApkData& d) {
  return fmt::format(
      "{{\"ApkUrl\":\"{}\",\"ApkMD5\":\"{}\",\"ApkVersion\":\"{}\",\"ApkName\":\"{}\","
      "\"ApkDesc\":\"{}\",\"ApkSize\":{},\"Msg\":\"{}\",\"ClearCache\":false}}",
      d.ApkUrl, d.ApkMD5, d.ApkVersion, d.ApkName, d.ApkDesc, d.ApkSize, d.Msg);
}

}  // namespace RazEngine::WebGL
