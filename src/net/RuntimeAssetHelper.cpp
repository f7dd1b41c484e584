/*
 * Saves web response bodies to disk and removes files and directory trees. A write makes the
 * parent directory, fills a temporary file and moves it over the target; deleting a tree goes
 * depth first and passes whatever is not a directory to the single-file deletion. Writes report
 * failure through their result, deletions through the log.
 */
#include "net/RuntimeAssetHelper.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/scheduler/Scheduler.h"
#include "kesto/base/Log.h"

namespace Corvath {

namespace fs = std::filesystem;
using KestoEngine::Log;

void RuntimeAssetHelper::InsureDirectory(const std::string& path) {
  const fs::path dir = fs::path(path).parent_path();
  std::error_code ec;
  // A bare file name has an empty parent, so there is nothing to make. An error is dropped here
  // and shows up when the caller opens its file.
  if (!dir.empty() && !fs::exists(dir, ec)) fs::create_directories(dir, ec);
}

bool RuntimeAssetHelper::TryWriteWebRequestData(const std::string& path,
                                                KestoEngine::WebRequest* request) {
  if (!request) return false;
  const auto body = request->GetData();
  if (body.empty()) return false;
  InsureDirectory(path);
  // For "a/b.png" the bytes go to "a/b.png.part": the same directory keeps the rename within one
  // file system.
  const std::string temp = path + ".part";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(body.data(), 1, body.size(), f) == body.size();
  // fclose stands first so that the file is closed even after a short write. It also flushes, so a
  // full disk may only show here.
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) fs::rename(temp, path, ec);
  if (!ok || ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

void RuntimeAssetHelper::DeleteFile(const std::string& filePath) {
  std::error_code ec;
  const auto status = fs::symlink_status(filePath, ec);
  // A missing file is no error. The status is the link's own, so a dangling link still exists here
  // and gets removed.
  if (ec || !fs::exists(status)) return;
  if (!fs::remove(filePath, ec) || ec)
    Log::Error("[RuntimeAssetHelper] DeleteFile {}: {}", filePath,
               ec ? ec.message() : std::string("not removed"));
}

void RuntimeAssetHelper::DeleteDirectory(const std::string& directoryPath) {
  std::error_code ec;
  // A link to a directory fails this test too and is left in place.
  if (!fs::is_directory(fs::symlink_status(directoryPath, ec))) return;
  // Listing is not guarded: a directory that can't be read reaches the caller.
  for (const auto& entry : fs::directory_iterator(directoryPath)) {
    const auto status = entry.symlink_status();
    if (fs::is_directory(status)) {
      DeleteDirectory(entry.path().string());
      continue;
    }
    // Files of every kind, and links themselves, which are never followed.
    if (fs::is_regular_file(status))
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ec);
    DeleteFile(entry.path().string());
  }
  // Removal needs an empty directory, so one stuck file also logs a line for each directory above
  // it, up to the starting one.
  if (!fs::remove(directoryPath, ec) || ec)
    Log::Error("[RuntimeAssetHelper] DeleteDirectory {}: {}", directoryPath,
               ec ? ec.message() : std::string("not removed"));
}

void RuntimeAssetWriteHandle::Stop() {
  if (co) Scheduler::StopShcCoroutine(co);
}

}  // namespace Corvath
