// Local copies of the bundles downloaded from the content server, so that a later start reads
// them from the device. A bundle's local path is its URL with the update URL replaced by the
// persistent data directory; copies packed with the application are used too when the packaged
// list "file_list.txt" names them. New downloads are written by a deferred writer that the game
// root runs once a frame within a budget; then the bundle goes to the waiting caller.
//
// A copy is written under a temporary name and renamed, so a cut write leaves no copy. A copy
// that fails its check or does not load is dropped and downloaded again. Only URLs below the
// update URL, without "." or ".." steps, map to files: any other loads uncached.
// Main thread only; the state is process-wide and ends with the engine's shutdown.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "kesto/assets/AssetBundle.h"
#include "kesto/base/Callback.h"
#include "kesto/web/WebRequest.h"
#include "startup/BundleCheck.h"

namespace RazEngine::WebGL {

using BundleComplete = KestoEngine::ActionOf<KestoEngine::AssetBundle*>;

class WebGLLoadCache {
 public:
  static constexpr int kMaxWritesPerFrame = 5;
  static constexpr int64_t kFrameWriteBudget = 3 * 1024 * 1024;  // bytes
  static constexpr size_t kWriteBufferSize = 8 * 1024 * 1024;    // bytes

  struct WriteCacheItem {
    std::string path;  // "" for a URL that is not cached: the bundle loads from memory
    KestoEngine::Ref<KestoEngine::WebRequest> www;
    BundleComplete writeComplete;
    int32_t size = 0;
  };

  // Stores the update URL, turns the cache on, takes the two directories from the application
  // and reads "file_list.txt".
  static void Initialize(const std::string& updateUrl);
  static void ReadStreamingAssets();
  static bool IsUseCache() noexcept;

  // Serves a local copy, completing before it returns; false when there is none (or the local
  // copy was bad and is gone), and the caller downloads.
  static bool TryReadCacheAsync(const std::string& url, const BundleComplete& complete,
                                const BundleCheck& check = {});
  // Queues a finished raw download for writing; a failed or empty one completes with null now.
  static void TryWriteCache(const std::string& url, KestoEngine::Ref<KestoEngine::WebRequest> www,
                            BundleComplete writeComplete);
  // The deferred writer: at most kMaxWritesPerFrame files, and none after the frame's total has
  // reached kFrameWriteBudget.
  static void Update();
  static void WriteCache(WriteCacheItem& item);

  // The local path of a URL below the update URL; "" for any other.
  static std::string ConvertUrlToCachePath(const std::string& url);
  static std::string ConvertUrlToSteamingPath(const std::string& url);
  // The packaged list's key of a URL ("AssetBundle/..."); "" as above.
  static std::string ConvertUrlToStreamingKey(const std::string& url);
  // Drops queued writes (they never complete) and the packaged list; the cache stays on.
  static void Clear();

  static size_t PendingWrites() noexcept;
  static size_t WriteBufferSize() noexcept;

 private:
  // The path below the update URL ("/LuaAssetBundle/lua/s_..."), or "" when the URL is not
  // below it or steps outside it.
  static std::string RelativePart(const std::string& url);
};

}  // namespace RazEngine::WebGL
