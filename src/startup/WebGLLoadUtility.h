// Downloads from the content server on the main thread: texts and bytes with a number of
// attempts and a time-out, and bundles either through the engine's bundle download or as raw
// bytes through the bundle cache. Around these it keeps the requests whose progress it reports
// once a facade tick, a count of bundle downloads in flight against MaxDownloadingCount slots,
// and a table of pre-downloaded bundles that later requests of the same URL are served from.
//
// Every transfer is a web request sent and awaited by a routine on the engine facade; nothing
// blocks. tryCount is the total number of attempts (0 and 1 both mean one), and a failed attempt
// is followed at once by the next. Failure comes back by value: false for texts and bytes, a
// null bundle for bundles.
//
// After Clear, downloads still running are no longer counted and still reach their callers;
// a pre-download that ends after it has its bundle unloaded, since nobody holds it any more.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "kesto/base/Callback.h"
#include "kesto/web/WebRequest.h"
#include "startup/BundleCheck.h"
#include "startup/WebGLLoadCache.h"

namespace RazEngine::WebGL {

class WebGLLoadUtility {
 public:
  using Progress = KestoEngine::ActionOf<float>;  // 0..1
  using TextComplete = KestoEngine::ActionOf<bool, std::string>;
  // The bytes are valid only during the call.
  using BytesComplete = KestoEngine::ActionOf<bool, std::span<const uint8_t>>;
  using PreDownloadComplete = KestoEngine::ActionOf<bool>;

  static constexpr int MaxDownloadingCount = 10;
  static constexpr int kRetryTimeout = 60;  // seconds, for every repeated bundle download

  static void RequestGet(const std::string& url, Progress progress, TextComplete complete,
                         int tryCount = 8, int timeout = 60);
  static void RequestGetBytes(const std::string& url, Progress progress, BytesComplete complete,
                              int tryCount = 8, int timeout = 60);
  // Through the cache when it is on, else a bundle download. `check` (the Lua bundles') is
  // tested on every copy, downloaded, cached or packaged; a mismatch is a failed attempt.
  static void LoadAssetBundle(const std::string& url, uint32_t crc, int32_t size, Progress progress,
                              BundleComplete complete, int tryCount, int timeout,
                              const BundleCheck& check = {});
  static void DownloadAssetBundle(const std::string& url, uint32_t crc, int32_t size,
                                  Progress progress, BundleComplete complete, int tryCount,
                                  int timeout, const BundleCheck& check = {});
  static void DownloadAssetBundleInFileSystem(const std::string& url, uint32_t crc, int32_t size,
                                              Progress progress, BundleComplete complete,
                                              int tryCount, int timeout,
                                              const BundleCheck& check = {});
  // The scripts' request: served from the pre-download table, else one attempt, no time-out.
  static void DownloadAssetBundle(const std::string& url, uint32_t crc, int32_t size,
                                  BundleComplete callback);
  static void PreDownloadAssetBundle(const std::string& url, PreDownloadComplete callback);
  static int GetFreeDownloadingCount();
  static void Clear();

  // One attempt each, without time-out or progress.
  static void InternalDownloadAssetBundle(const std::string& url, uint32_t crc, int32_t size,
                                          BundleComplete callback);
  static void InternalDownloadAssetBundleInFilSystem(const std::string& url, uint32_t crc,
                                                     int32_t size, BundleComplete callback);

  // The progress poller.
  static void AddLoadProgress(KestoEngine::Ref<KestoEngine::WebRequest> request, Progress progress);
  static void RemoveLodProgress(const KestoEngine::WebRequest* request);
  static void UpdateProgress();

  static int DownloadingCount();
  static size_t ProgressEntries();
  static bool HasProgressListener();
};

}  // namespace RazEngine::WebGL
