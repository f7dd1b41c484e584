// The replaceable script file reader: the runtime asks the current reader for every script it
// loads (require, start scripts, tolk.lua) and tells it when a compile has finished.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tolk {

class ScriptFileReader {
 public:
  ScriptFileReader();
  virtual ~ScriptFileReader();

  // Stops being the current reader; the default reader takes over.
  virtual void Dispose();
  // Called right after a chunk that was read has compiled: bytes handed out may go now.
  virtual void UnloadTextAssets() {}
  // The bytes of `fileName` and their count, or null when there is no such script. The bytes
  // stay valid until UnloadTextAssets runs.
  virtual const char* ReadFile(const std::string& fileName, size_t& length);
  // The text reported for a missing script: the places that were tried, one a line.
  virtual std::string FindFileError(const std::string& fileName);

  // The folders the plain file lookup searches, in order.
  void AddSearchPath(const std::string& dir) { searchPaths_.push_back(dir); }
  const std::vector<std::string>& SearchPaths() const { return searchPaths_; }

  // The process-wide reader the runtime asks; never null (a default reader stands in).
  static ScriptFileReader& Current();
  // Makes `reader` the current one (null restores the default).
  static void SetCurrent(ScriptFileReader* reader);

 protected:
  // The buffer handed out last; the plain lookup owns it until the next read.
  std::string buffer_;

 private:
  std::string PathFor(const std::string& dir, const std::string& fileName) const;
  std::vector<std::string> searchPaths_;
};

}  // namespace tolk
