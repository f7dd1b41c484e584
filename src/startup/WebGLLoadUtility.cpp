/*
 * Sends web requests through routines on the engine facade and hands the outcome to callbacks,
 * trying again while attempts remain. Bundles take one of two routes: a bundle handler that yields
 * a loaded bundle, or a raw download whose size and check are tested before the cache gets the
 * bytes. The retrying loads, the script request and the pre-downloads all end in one of these two
 * attempt functions, which also keep the in-flight count. Count, progress list and pre-download
 * table live in one process-wide state; Clear empties it and raises a generation number, by which
 * late answers learn that their bookkeeping is gone.
 */
#include "startup/WebGLLoadUtility.h"

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/RAZScheduler.h"
#include "kesto/base/Exceptions.h"
#include "kesto/base/Log.h"
#include "kesto/base/ProcessValue.h"
#include "kesto/scene/routines/Routine.h"

namespace RazEngine::WebGL {

using KestoEngine::AssetBundle;
using KestoEngine::Log;
using KestoEngine::Ref;
using KestoEngine::WebRequest;
using KestoEngine::WebRequestResult;
using Modules::RAZScheduler;

namespace {

// One polled request. The reference keeps the request alive while it is listed; the callback may
// be null, in which case the entry is carried but reports nothing.
struct LoadProgressItem {
  Ref<WebRequest> www;
  WebGLLoadUtility::Progress progressCallback;
};

// One pre-downloaded URL. While isDownloading is true the bundle is null and callers collect in
// `callbacks`; afterwards the bundle is set and the list stays empty. A failed pre-download has no
// such state, since its entry is erased.
struct PredownloadItem {
  std::string url;
  Ref<AssetBundle> bundle;
  bool isDownloading = true;
  std::vector<BundleComplete> callbacks;  // callers waiting while it downloads, in order
};

struct UtilityState {
  std::vector<LoadProgressItem> loadProgressList;
  Corvath::FrameListenerHandle updateProgressHandle;
  // Counts bundle transfers only: texts and bytes fetched through GetWithRetries do not take a
  // slot.
  int downloadLoadingCount = 0;
  // Bumped by Clear: downloads started before it are no longer counted.
  int generation = 0;
  std::map<std::string, PredownloadItem> preDownloadDic;
  // URLs that were requested or pre-downloaded since the last Clear. A URL stays here even when
  // its download fails, so a second pre-download of it is refused.
  std::set<std::string> ignorePreDownloadedSets;
};

UtilityState& S() { return KestoEngine::ProcessValue<UtilityState>(); }

// Turns a caller's tryCount into at least one attempt: 0 and -3 give 1, 8 stays 8. Callers
// subtract one to get the tries left after the first.
int Attempts(int tryCount) { return tryCount < 1 ? 1 : tryCount; }

// Both parameters are taken by value so that they live in the coroutine frame across the wait. The
// frame's reference keeps the request alive until `then` has returned, which is why the attempts
// below can capture a bare pointer.
KestoEngine::Routine AwaitRequest(Ref<WebRequest> request, std::function<void()> then) {
  co_await KestoEngine::Wait::For(request->SendWebRequest());
  then();
}

void Run(Ref<WebRequest> request, std::function<void()> then) {
  // The URL is copied first because the request is moved into the routine on the next line and can
  // no longer be asked for it.
  const std::string url = request->GetUrl();
  if (!RAZScheduler::Instance().RunCoroutine(AwaitRequest(std::move(request), std::move(then))))
    Log::Error("[WebGLLoadUtility] no engine facade to run the download of {}", url);
}

// A bundle download took a slot in generation `gen`: it gives it back only when no Clear came
// in between.
void FreeSlot(int gen) {
  // Example: three downloads run, Clear sets the count to 0, and two new ones raise it to 2. When
  // the three old ones end, their generation no longer matches and the count stays 2.
  if (gen == S().generation && S().downloadLoadingCount > 0) --S().downloadLoadingCount;
}

bool SizeDiffers(const std::string& url, int32_t size, const WebRequest& request) {
  const auto got = static_cast<int32_t>(request.GetDownloadedBytes());
  // A size of zero or less means that the expected size is unknown, so such a download passes
  // untested. With size 2048 and 2000 bytes received the answer is true and the attempt counts as
  // failed.
  if (size <= 0 || got == size) return false;
  Log::Error("[DownloadAssetBundle] 下载无效资源，大小不一致, {} {} {}", url, size, got);
  return true;
}

void RemoveListener() {
  UtilityState& s = S();
  if (!s.updateProgressHandle) return;
  // The handle is taken out of the state before the scheduler is called, so the state already
  // reads as "no listener" even if the call throws. The next AddLoadProgress then registers a new
  // one.
  auto handle = std::move(s.updateProgressHandle);
  s.updateProgressHandle = nullptr;
  try {
    RAZScheduler::Instance().RemoveFrameListener(handle);
  } catch (const KestoEngine::InvalidOperationException&) {
    // The facade's scheduler dropped its listeners (a restart): the handle is simply forgotten.
  }
}

// One bundle-handler attempt; `then` gets the bundle or null.
void BundleHandlerAttempt(const std::string& url, uint32_t crc, int32_t size, int timeout,
                          const WebGLLoadUtility::Progress* progress,
                          std::function<void(AssetBundle*)> then) {
  Ref<WebRequest> request = WebRequest::GetAssetBundle(url, crc);
  request->SetTimeout(timeout);
  if (progress) WebGLLoadUtility::AddLoadProgress(request, *progress);
  ++S().downloadLoadingCount;
  // The generation is noted at the start, together with the increment, so that FreeSlot can match
  // the two when the answer comes.
  const int gen = S().generation;
  WebRequest* raw = request.get();
  // Only this flag goes into the lambda. `progress` points at a parameter of the calling function,
  // which is gone by the time the answer arrives.
  const bool listed = progress != nullptr;
  Run(request, [raw, url, size, gen, listed, then = std::move(then)] {
    Ref<WebRequest> keep(raw);
    // The slot and the progress entry are given back before `then` runs, because `then` may start
    // the next attempt, which takes a slot and an entry of its own.
    FreeSlot(gen);
    if (listed) WebGLLoadUtility::RemoveLodProgress(raw);
    auto* handler =
        static_cast<KestoEngine::DownloadHandlerAssetBundle*>(raw->GetDownloadHandler());
    Ref<AssetBundle> bundle(handler ? handler->GetAssetBundle() : nullptr);
    // The handler has already made a bundle from the data, so one of the wrong size must be
    // unloaded here before the attempt is reported as null.
    if (bundle && SizeDiffers(url, size, *raw)) {
      bundle->Unload(true);
      bundle = nullptr;
    }
    then(bundle.get());
    raw->Dispose();
  });
}

// A raw attempt checked against `check` and handed to the cache; `then` gets the bundle or null.
void RawAttempt(const std::string& url, int32_t size, int timeout, const BundleCheck& check,
                const WebGLLoadUtility::Progress* progress, BundleComplete then) {
  Ref<WebRequest> request = WebRequest::Get(url);
  request->SetTimeout(timeout);
  if (progress) WebGLLoadUtility::AddLoadProgress(request, *progress);
  ++S().downloadLoadingCount;
  const int gen = S().generation;
  WebRequest* raw = request.get();
  const bool listed = progress != nullptr;
  Run(request, [raw, url, size, gen, check, listed, then = std::move(then)] {
    Ref<WebRequest> keep(raw);
    FreeSlot(gen);
    if (listed) WebGLLoadUtility::RemoveLodProgress(raw);
    const bool ok = raw->GetResult() == WebRequestResult::Success;
    // Size and check are tested before the cache sees the data, so a mismatching download is never
    // queued for writing. It is reported as null, which the callers treat like a failed transfer.
    if (ok && (SizeDiffers(url, size, *raw) || !check.Matches(raw->GetData(), url))) {
      raw->Dispose();
      then(nullptr);
      return;
    }
    // The reference goes along because the data may be written only in a later frame. For that
    // reason the request is not disposed of here, unlike in the branch above. A failed transfer
    // takes this way too and comes back as null.
    WebGLLoadCache::TryWriteCache(raw->GetUrl(), keep, then);
  });
}

// A GET that reports progress and is sent again while it fails and `left` more tries remain.
// The last answer goes to `finish`, which disposes of the request.
void GetWithRetries(const std::string& url, WebGLLoadUtility::Progress progress, int left,
                    int timeout, std::function<void(bool ok, WebRequest& request)> finish) {
  Ref<WebRequest> request = WebRequest::Get(url);
  request->SetTimeout(timeout);
  WebGLLoadUtility::AddLoadProgress(request, progress);
  WebRequest* raw = request.get();
  Run(request, [raw, url, progress, left, timeout, finish = std::move(finish)] {
    Ref<WebRequest> keep(raw);
    WebGLLoadUtility::RemoveLodProgress(raw);
    const bool ok = raw->GetResult() == WebRequestResult::Success;
    // `left` counts the tries after this one: with tryCount 8 it starts at 7, and the eighth
    // request runs with 0 and reports whatever it got. Failures in between are not passed to the
    // caller.
    if (!ok && left > 0) return GetWithRetries(url, progress, left - 1, timeout, finish);
    finish(ok, *raw);
  });
}

}  // namespace

void WebGLLoadUtility::RequestGet(const std::string& url, Progress progress, TextComplete complete,
                                  int tryCount, int timeout) {
  GetWithRetries(url, std::move(progress), Attempts(tryCount) - 1, timeout,
                 [complete](bool ok, WebRequest& request) {
                   // The text is copied out before the request is disposed of, so the callback may
                   // keep it or start new requests.
                   const std::string text = request.GetText();
                   request.Dispose();
                   if (complete) complete(ok, text);
                 });
}

void WebGLLoadUtility::RequestGetBytes(const std::string& url, Progress progress,
                                       BytesComplete complete, int tryCount, int timeout) {
  GetWithRetries(url, std::move(progress), Attempts(tryCount) - 1, timeout,
                 [complete](bool ok, WebRequest& request) {
                   // The callback gets a view of the request's own buffer, so here the request is
                   // disposed of only after the call. Swapping the two lines would hand out a
                   // dangling view.
                   if (complete) complete(ok, request.GetData());
                   request.Dispose();
                 });
}

void WebGLLoadUtility::LoadAssetBundle(const std::string& url, uint32_t crc, int32_t size,
                                       Progress progress, BundleComplete complete, int tryCount,
                                       int timeout, const BundleCheck& check) {
  if (!WebGLLoadCache::IsUseCache()) {
    DownloadAssetBundle(url, crc, size, progress, complete, tryCount, timeout, check);
    return;
  }
  // The size argument takes the place of any size inside `check`, so a local copy is held against
  // the same number as a download in SizeDiffers.
  const BundleCheck fileCheck{check.md5, size};
  // True means that the local copy has already been delivered to `complete`, before this function
  // returns. Callers must have their own state ready before they call.
  if (WebGLLoadCache::TryReadCacheAsync(url, complete, fileCheck)) return;
  DownloadAssetBundleInFileSystem(url, crc, size, progress, complete, tryCount, timeout, check);
}

void WebGLLoadUtility::DownloadAssetBundle(const std::string& url, uint32_t crc, int32_t size,
                                           Progress progress, BundleComplete complete, int tryCount,
                                           int timeout, const BundleCheck& check) {
  const int left = Attempts(tryCount) - 1;
  // Each retry passes `left` on as the new tryCount, so the number shrinks by one per round: 3
  // gives left 2, then 1, then 0, which makes three attempts. The retry enters through
  // LoadAssetBundle and so looks at the cache switch again.
  auto finish = [url, crc, size, progress, complete, left, check](AssetBundle* bundle) {
    if (!bundle && left > 0)
      return LoadAssetBundle(url, crc, size, progress, complete, left, kRetryTimeout, check);
    if (complete) complete(bundle);
  };
  if (check.md5.empty()) {
    BundleHandlerAttempt(url, crc, size, timeout, &progress, finish);
    return;
  }
  // A checked bundle must be seen as bytes before it loads: the raw path, loaded uncached when
  // the cache is off.
  RawAttempt(url, size, timeout, check, &progress, BundleComplete(finish));
}

void WebGLLoadUtility::DownloadAssetBundleInFileSystem(const std::string& url, uint32_t crc,
                                                       int32_t size, Progress progress,
                                                       BundleComplete complete, int tryCount,
                                                       int timeout, const BundleCheck& check) {
  const int left = Attempts(tryCount) - 1;
  // A retry calls this function again and not LoadAssetBundle: the local copy was looked for
  // before the first download, so the further attempts go straight to the server.
  RawAttempt(url, size, timeout, check, &progress,
             BundleComplete([url, crc, size, progress, complete, left, check](AssetBundle* b) {
               if (!b && left > 0)
                 return DownloadAssetBundleInFileSystem(url, crc, size, progress, complete, left,
                                                        kRetryTimeout, check);
               if (complete) complete(b);
             }));
}

void WebGLLoadUtility::DownloadAssetBundle(const std::string& url, uint32_t crc, int32_t size,
                                           BundleComplete callback) {
  UtilityState& s = S();
  auto it = s.preDownloadDic.find(url);
  if (it != s.preDownloadDic.end()) {
    // The pre-download owns this URL now. While it runs the caller is queued, so the bundle is not
    // fetched twice; once it is done the caller is answered inside this call. A bundle that has
    // been destroyed meanwhile is answered with null.
    PredownloadItem& item = it->second;
    if (item.isDownloading) {
      item.callbacks.push_back(std::move(callback));
      return;
    }
    if (!item.bundle || item.bundle->IsDestroyed())
      Log::Error("[DownloadAssetBundle] BigBug!!!  bundle被外部释放了 {}", url);
    if (callback)
      callback(item.bundle && !item.bundle->IsDestroyed() ? item.bundle.get() : nullptr);
    return;
  }
  // Marks the URL as taken before any loading starts, so that a later PreDownloadAssetBundle for
  // it is refused instead of fetching the same bundle again.
  s.ignorePreDownloadedSets.insert(url);
  if (!WebGLLoadCache::IsUseCache()) return InternalDownloadAssetBundle(url, crc, size, callback);
  if (WebGLLoadCache::TryReadCacheAsync(url, callback, BundleCheck{"", size})) return;
  InternalDownloadAssetBundleInFilSystem(url, crc, size, callback);
}

void WebGLLoadUtility::PreDownloadAssetBundle(const std::string& url,
                                              PreDownloadComplete callback) {
  UtilityState& s = S();
  if (s.ignorePreDownloadedSets.count(url)) {
    Log::Error("[WebGLLoadUtility] PreDownloadAssetBundle, 已经被加载，不需要执行预加载 {}", url);
    if (callback) callback(false);
    return;
  }
  s.ignorePreDownloadedSets.insert(url);
  // The entry must be in the table before the download starts: the completion looks it up by URL,
  // and script requests arriving in the meantime add their callbacks to it.
  s.preDownloadDic.try_emplace(url, PredownloadItem{url, nullptr, true, {}});
  const int gen = s.generation;
  InternalDownloadAssetBundle(
      url, 0, 0, BundleComplete([url, callback, gen](AssetBundle* b) {
        UtilityState& s = S();
        auto it = s.preDownloadDic.find(url);
        // The generation is compared as well as the entry, because after a Clear the same URL may
        // have been entered again by a newer pre-download, which this late answer must not fill.
        if (gen != s.generation || it == s.preDownloadDic.end()) {
          Log::Error("[WebGLLoadUtility] Big Bug!!! PreDownloadAssetBundle {}", url);
          // Nobody holds this bundle any more.
          if (b) b->Unload(true);
          return;
        }
        // The waiting callers are moved out before any of them runs. A callback may call Clear,
        // which destroys the table entry and would end a walk over its own list.
        std::vector<BundleComplete> waiting = std::move(it->second.callbacks);
        if (!b) {
          Log::Error("[WebGLLoadUtility] 预加载失败 {}，不尝试重新下载", url);
          // With the entry gone, a later script request for this URL starts its own download. A
          // new pre-download stays refused, since the URL is still in the ignore set.
          s.preDownloadDic.erase(it);
        } else {
          it->second.bundle = Ref<AssetBundle>(b);
          it->second.isDownloading = false;
          it->second.callbacks.clear();
        }
        for (auto& w : waiting)
          if (w) w(b);
        if (callback) callback(b != nullptr);
      }));
}

int WebGLLoadUtility::GetFreeDownloadingCount() {
  // Can be zero or negative: the attempts raise the count without testing the limit, so 12 running
  // downloads give -2. Callers have to test for less than one.
  return MaxDownloadingCount - S().downloadLoadingCount;
}

void WebGLLoadUtility::Clear() {
  UtilityState& s = S();
  s.downloadLoadingCount = 0;
  ++s.generation;
  s.loadProgressList.clear();
  s.ignorePreDownloadedSets.clear();
  // The table is moved into a local one first, so the shared state is already empty while the
  // bundles are being unloaded.
  auto items = std::move(s.preDownloadDic);
  s.preDownloadDic.clear();
  for (auto& [url, item] : items)
    if (item.bundle && !item.bundle->IsDestroyed()) item.bundle->Unload(true);
  RemoveListener();
}

void WebGLLoadUtility::InternalDownloadAssetBundle(const std::string& url, uint32_t crc,
                                                   int32_t size, BundleComplete callback) {
  // Time-out 0 and no progress pointer, so the transfer is counted but not listed for polling.
  BundleHandlerAttempt(url, crc, size, 0, nullptr, [callback](AssetBundle* b) {
    if (callback) callback(b);
  });
}

void WebGLLoadUtility::InternalDownloadAssetBundleInFilSystem(const std::string& url,
                                                              uint32_t /*crc*/, int32_t size,
                                                              BundleComplete callback) {
  RawAttempt(url, size, 0, BundleCheck{}, nullptr, std::move(callback));
}

void WebGLLoadUtility::AddLoadProgress(Ref<WebRequest> request, Progress progress) {
  UtilityState& s = S();
  s.loadProgressList.push_back({std::move(request), std::move(progress)});
  // One frame listener serves the whole list. It is registered with the first entry, and
  // RemoveLodProgress drops it again with the last, so nothing is polled while no request is
  // listed.
  if (!s.updateProgressHandle)
    s.updateProgressHandle = RAZScheduler::Instance().AddFrameListener(
        KestoEngine::Action([] { WebGLLoadUtility::UpdateProgress(); }));
}

void WebGLLoadUtility::RemoveLodProgress(const WebRequest* request) {
  auto& list = S().loadProgressList;
  for (auto it = list.begin(); it != list.end(); ++it) {
    // Entries are matched by request identity, not by URL, as two requests for one URL may be
    // listed together. A request that Clear has already dropped is simply not found.
    if (it->www.get() != request) continue;
    list.erase(it);
    break;
  }
  if (list.empty()) RemoveListener();
}

void WebGLLoadUtility::UpdateProgress() {
  auto& list = S().loadProgressList;
  // A progress action may start or end requests: walk by index and copy each entry.
  for (size_t i = 0; i < list.size(); ++i) {
    // The copy holds its own reference, so request and callback outlive an entry that the callback
    // removes. If a removal shifts the list, the entry that moves up is reported on the next tick.
    // Finished requests are passed over, so the final value of 1 has to come from the caller.
    LoadProgressItem item = list[i];
    if (item.progressCallback && item.www && !item.www->IsDone())
      item.progressCallback(item.www->GetDownloadProgress());
  }
}

int WebGLLoadUtility::DownloadingCount() { return S().downloadLoadingCount; }
size_t WebGLLoadUtility::ProgressEntries() { return S().loadProgressList.size(); }
bool WebGLLoadUtility::HasProgressListener() { return static_cast<bool>(S().updateProgressHandle); }

}  // namespace RazEngine::WebGL
