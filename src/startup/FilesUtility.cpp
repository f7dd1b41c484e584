/*
 * Tests and creates paths on disk, and reads packed text files through Java calls. A read takes
 * the asset manager from a cached holder, opens a stream, copies its bytes out and turns them into
 * ASCII. Failures don't leave as exceptions: Java errors are caught and logged, and file system
 * errors go into an error code that is dropped.
 */
#include "startup/FilesUtility.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/java/Java.h"

namespace RazEngine {

namespace fs = std::filesystem;

void FilesUtility::InsureDirectory(const std::string& path) {
  // "a/b/c.txt" gives "a/b"; a bare file name gives an empty path, and nothing is created. A
  // failure shows only when the caller tries to write.
  const fs::path dir = fs::path(path).parent_path();
  std::error_code ec;
  if (!dir.empty() && !fs::exists(dir, ec)) fs::create_directories(dir, ec);
}

bool FilesUtility::IsFileExists(const std::string& filePath) {
  std::error_code ec;
  return fs::is_regular_file(filePath, ec);
}

namespace {

using KestoEngine::Java;
using KestoEngine::JavaObject;
using KestoEngine::JavaResult;

// The activity's asset manager, or null when it cannot be had (logged then).
KestoEngine::Ref<JavaObject> ReachAssetManager() {
  KestoEngine::Ref<JavaObject> activity, assets;
  try {
    KestoEngine::Ref<JavaObject> player = Java::FindClass(KestoEngine::kJavaPlayerClass);
    activity = Java::GetStaticField(*player, "currentActivity", JavaResult::Object).Object();
  } catch (const KestoEngine::JavaException&) {
  }
  // A thrown exception and a null result both arrive here, so they share one log line.
  if (!activity) {
    KestoEngine::Log::Error("Can not get method: currentActivity");
    return assets;
  }
  try {
    assets = Java::Call(*activity, "getAssets", {}, JavaResult::Object).Object();
  } catch (const KestoEngine::JavaException&) {
  }
  if (!assets) KestoEngine::Log::Error("Can not get assetManager.");
  return assets;
}

// Reached on first use, and again after the engine's shutdown.
const KestoEngine::Ref<JavaObject>& AssetManager() {
  struct Reached {
    bool done = false;
    KestoEngine::Ref<JavaObject> manager;
  };
  // The holder is never deleted, so the shutdown callback's pointer to it stays valid. The
  // callback is registered once, with the first use.
  static Reached* reached = [] {
    auto* r = new Reached;
    KestoEngine::Shutdown::Register([r] { *r = Reached{}; });
    return r;
  }();
  if (!reached->done) {
    // Set before the attempt, so a failure is remembered too and not retried on every read.
    reached->done = true;
    reached->manager = ReachAssetManager();
  }
  return reached->manager;
}

}  // namespace

std::string StreamingAssets::ReadAllText(const std::string& filePath) {
  const KestoEngine::Ref<JavaObject>& assets = AssetManager();
  if (!assets) {
    KestoEngine::Log::Error("[StreamingAssets] ReadAllText: no asset manager for {}", filePath);
    return "";
  }
  std::vector<uint8_t> bytes;
  try {
    KestoEngine::Ref<JavaObject> stream =
        Java::Call(*assets, "open", {filePath}, JavaResult::Object).Object();
    if (!stream) throw KestoEngine::JavaException("AssetManager.open gave null");
    const int32_t available = Java::Call(*stream, "available", {}, JavaResult::Int).Int();
    KestoEngine::Ref<JavaObject> buffer = Java::NewByteArray(std::max(available, 0));
    const int32_t read = Java::Call(*stream, "read", {buffer}, JavaResult::Int).Int();
    Java::Call(*stream, "close", {});
    bytes = Java::GetBytes(*buffer);
    // At the end of a stream read gives -1, which becomes 0. With 10 bytes available and 6 read,
    // the 4 unused zeros are cut off.
    bytes.resize(static_cast<size_t>(std::clamp(read, 0, std::max(available, 0))));
  } catch (const KestoEngine::JavaException& e) {
    KestoEngine::Log::Error("[StreamingAssets] ReadAllText: cannot read {}: {}", filePath,
                            e.what());
    return "";
  }
  std::string text(bytes.begin(), bytes.end());
  for (char& c : text)
    if (static_cast<unsigned char>(c) > 127) c = '?';
  return text;
}

}  // namespace RazEngine
