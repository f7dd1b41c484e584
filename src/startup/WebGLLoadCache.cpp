#include "startup/WebGLLoadCache.h"

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "kesto/base/Log.h"
#include "kesto/base/ProcessValue.h"
#include "kesto/scene/Application.h"
#include "startup/FilesUtility.h"

namespace RazEngine::WebGL {

using KestoEngine::AssetBundle;
using KestoEngine::Log;
using KestoEngine::Ref;
namespace fs = std::filesystem;

namespace {

struct CacheState {
  std::string updateUrl;
  std::string cacheRootDir;
  std::string streamingAssetsDir;
  bool isUseCache = false;
  std::set<std::string> streamingAssetsSet;
  std::deque<WebGLLoadCache::WriteCacheItem> waitCacheList;
  std::vector<uint8_t> writeMemBuffer;
};

CacheState& S() { return KestoEngine::ProcessValue<CacheState>(); }

std::vector<uint8_t> ReadWhole(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  if (!ok) return {};
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  ok = !in.bad();
  return bytes;
}

// The part of `path` below `root` ("a/b" of "ROOT/a/b"); empty when the path is not below it.
fs::path Below(const std::string& root, const std::string& path) {
  if (root.empty() || path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 ||
      path[root.size()] != '/')
    return {};
  return fs::path(path.substr(root.size() + 1));
}

// True when `path` lies below `root` and no step of the way there that exists is a link: what the
// cache reads, writes or removes there stays inside the cache, wherever a link would lead.
bool PlainWay(const std::string& root, const std::string& path) {
  const fs::path rest = Below(root, path);
  if (rest.empty()) return false;
  std::error_code ec;
  fs::path at(root);
  for (const auto& step : rest) {
    at /= step;
    const fs::file_status st = fs::symlink_status(at, ec);
    if (ec || !fs::exists(st)) return true;  // nothing further down exists
    if (fs::is_symlink(st)) return false;
  }
  return true;
}

// Writes under a temporary name beside the file and renames it into place; false on any error,
// leaving no file of that name behind, and false without writing when a link is on the way.
bool WriteAtomically(const std::string& root, const std::string& path,
                     std::span<const uint8_t> bytes) {
  if (!PlainWay(root, path)) return false;
  FilesUtility::InsureDirectory(path);
  const std::string temp = path + ".part";
  std::error_code ec;
  fs::remove(temp, ec);  // a leftover, or a link: the write below makes a new file or fails
  std::FILE* f = std::fopen(temp.c_str(), "wbx");
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  if (ok) fs::rename(temp, path, ec);
  if (!ok || ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

// Clears what stands in the way of a cache file at `path`, inside `root` and nowhere else: a
// directory (or anything but a file) at the path itself, and anything but a directory where one
// of its parent directories belongs. Links are removed, not followed. False when something in
// the way stays.
bool ClearWayTo(const std::string& root, const std::string& path) {
  const fs::path rest = Below(root, path);
  if (rest.empty()) return false;
  std::error_code ec;
  fs::path at(root);
  bool cleared = true;
  for (auto step = rest.begin(); step != rest.end(); ++step) {
    at /= *step;
    const bool last = std::next(step) == rest.end();
    const fs::file_status st = fs::symlink_status(at, ec);
    if (ec || !fs::exists(st)) break;  // nothing further down can be in the way
    const bool fits = last ? fs::is_regular_file(st) : fs::is_directory(st);
    if (fits) continue;
    Log::Error("[WebGLLoadCache] removing what stands where the cache needs {}: {}",
               last ? "a file" : "a directory", at.string());
    fs::remove_all(at, ec);
    cleared = cleared && !ec;
    break;
  }
  return cleared;
}

}  // namespace

void WebGLLoadCache::Initialize(const std::string& updateUrl) {
  CacheState& s = S();
  s.updateUrl = updateUrl;
  s.isUseCache = true;
  s.cacheRootDir = KestoEngine::Application::PersistentDataPath();
  s.streamingAssetsDir = KestoEngine::Application::StreamingAssetsPath();
  ReadStreamingAssets();
}

void WebGLLoadCache::ReadStreamingAssets() {
  const std::string text = StreamingAssets::ReadAllText("file_list.txt");
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) S().streamingAssetsSet.insert(text.substr(start, end - start));
    start = end + 1;
  }
}

bool WebGLLoadCache::IsUseCache() noexcept { return S().isUseCache; }

std::string WebGLLoadCache::RelativePart(const std::string& url) {
  const std::string& base = S().updateUrl;
  if (base.empty() || url.size() <= base.size() + 1 || url.compare(0, base.size(), base) != 0 ||
      url[base.size()] != '/')
    return "";
  const std::string rest = url.substr(base.size());
  if (rest.find_first_of("\\?#") != std::string::npos || rest.find('\0') != std::string::npos)
    return "";
  // Every step must be a plain name: no empty step, no "." and no "..".
  size_t start = 1;
  while (start <= rest.size()) {
    size_t end = rest.find('/', start);
    if (end == std::string::npos) end = rest.size();
    const std::string_view step(rest.data() + start, end - start);
    if (step.empty() || step == "." || step == "..") return "";
    start = end + 1;
  }
  return rest;
}

std::string WebGLLoadCache::ConvertUrlToCachePath(const std::string& url) {
  const std::string rest = RelativePart(url);
  return rest.empty() || S().cacheRootDir.empty() ? "" : S().cacheRootDir + rest;
}

std::string WebGLLoadCache::ConvertUrlToSteamingPath(const std::string& url) {
  const std::string rest = RelativePart(url);
  return rest.empty() ? "" : S().streamingAssetsDir + "/AssetBundle" + rest;
}

std::string WebGLLoadCache::ConvertUrlToStreamingKey(const std::string& url) {
  const std::string rest = RelativePart(url);
  return rest.empty() ? "" : "AssetBundle" + rest;
}

bool WebGLLoadCache::TryReadCacheAsync(const std::string& url, const BundleComplete& complete,
                                       const BundleCheck& check) {
  std::string path = ConvertUrlToCachePath(url);
  if (path.empty()) return false;
  // A copy reached through a link is not the cache's: the download replaces the link.
  const bool packaged = !PlainWay(S().cacheRootDir, path) || !FilesUtility::IsFileExists(path);
  if (packaged) {
    if (!S().streamingAssetsSet.count(ConvertUrlToStreamingKey(url))) return false;
    path = ConvertUrlToSteamingPath(url);
  }
  bool ok = false;
  std::vector<uint8_t> bytes = ReadWhole(path, ok);
  Ref<AssetBundle> bundle;
  if (ok && check.Matches(bytes, path))
    bundle = AssetBundle::LoadFromMemory(std::move(bytes), 0, path);
  if (!bundle) {
    // A cut or damaged copy would fail every later start: drop it and download again.
    Log::Error("[WebGLLoadCache] bad local copy, downloading again: {}", path);
    std::error_code ec;
    if (!packaged) fs::remove(path, ec);
    return false;
  }
  complete(bundle.get());
  return true;
}

void WebGLLoadCache::TryWriteCache(const std::string& url, Ref<KestoEngine::WebRequest> www,
                                   BundleComplete writeComplete) {
  const auto size = www ? static_cast<int32_t>(www->GetDownloadedBytes()) : 0;
  if (!www || www->GetResult() != KestoEngine::WebRequestResult::Success || size <= 0) {
    if (writeComplete) writeComplete(nullptr);
    return;
  }
  S().waitCacheList.push_back(
      WriteCacheItem{ConvertUrlToCachePath(url), std::move(www), std::move(writeComplete), size});
}

void WebGLLoadCache::Update() {
  CacheState& s = S();
  const size_t n = std::min<size_t>(s.waitCacheList.size(), kMaxWritesPerFrame);
  int64_t total = 0;
  for (size_t i = 0; i < n && !s.waitCacheList.empty() && total < kFrameWriteBudget; ++i) {
    WriteCacheItem item = std::move(s.waitCacheList.front());
    s.waitCacheList.pop_front();
    total += item.size;
    WriteCache(item);
  }
}

void WebGLLoadCache::WriteCache(WriteCacheItem& item) {
  CacheState& s = S();
  const std::span<const uint8_t> body = item.www->GetData();
  Ref<AssetBundle> bundle;
  if (item.path.empty()) {
    bundle = AssetBundle::LoadFromMemory(body, 0, item.www->GetUrl());
  } else {
    if (PlainWay(s.cacheRootDir, item.path) && FilesUtility::IsFileExists(item.path))
      Log::Error("[WebGLLoadCache] WriteCache BigBugg!!! Write File Repeat {}", item.path);
    if (s.writeMemBuffer.empty()) s.writeMemBuffer.resize(kWriteBufferSize);
    if (body.size() > s.writeMemBuffer.size()) {
      s.writeMemBuffer.resize(body.size());
      Log::Error("[WebGLLOadCache] WriteCache, file over big!!!! {}  {}", item.path, body.size());
    }
    std::copy(body.begin(), body.end(), s.writeMemBuffer.begin());
    const std::span<const uint8_t> bytes(s.writeMemBuffer.data(), body.size());
    const bool written = WriteAtomically(s.cacheRootDir, item.path, bytes) ||
                         (ClearWayTo(s.cacheRootDir, item.path) &&
                          WriteAtomically(s.cacheRootDir, item.path, bytes));
    if (written) {
      bundle = AssetBundle::LoadFromMemory(bytes, 0, item.path);
    } else {
      // The download is good; only the copy failed. The game starts from memory, and the next
      // start downloads the bundle again.
      Log::Error("[WebGLLoadCache] WriteCache: cannot write {}; using the download uncached",
                 item.path);
      bundle = AssetBundle::LoadFromMemory(body, 0, item.www->GetUrl());
    }
  }
  auto complete = std::move(item.writeComplete);
  item.www = nullptr;
  if (complete) complete(bundle.get());
}

void WebGLLoadCache::Clear() {
  S().waitCacheList.clear();
  S().streamingAssetsSet.clear();
}

size_t WebGLLoadCache::PendingWrites() noexcept { return S().waitCacheList.size(); }
size_t WebGLLoadCache::WriteBufferSize() noexcept { return S().writeMemBuffer.size(); }

}  // namespace RazEngine::WebGL
