// File helpers for scripts: write the body of a finished web request to a file, make a file's
// directory, delete files and directory trees. A write goes to a temporary file beside the
// target and is renamed into place, so a failed write leaves the old file as it was. Deleting a
// tree removes links themselves and never follows them.
#pragma once

#include <string>

#include "kesto/base/objects/Object.h"
#include "kesto/scene/routines/Routine.h"
#include "kesto/web/WebRequest.h"

namespace Corvath {

struct RuntimeAssetWriteHandle;

class RuntimeAssetHelper {
 public:
  static void InsureDirectory(const std::string& path);
  // False for no request, an empty body, or any failure to write, close or rename.
  static bool TryWriteWebRequestData(const std::string& path, KestoEngine::WebRequest* request);
  // Nothing when the directory is missing. A failed deletion is logged and the walk goes on.
  static void DeleteDirectory(const std::string& directoryPath);
  static void DeleteFile(const std::string& filePath);

  using WriteHandle = RuntimeAssetWriteHandle;
};

// A script's handle of a running routine, which it may stop through the main scheduler. A value:
// scripts hold copies of it.
struct RuntimeAssetWriteHandle {
  static constexpr const char* kScriptValue = "WriteHandle";
  // Nothing without a routine.
  void Stop();
  KestoEngine::RoutineHandle co;
};

}  // namespace Corvath
