// Whether this run is a debug build as far as scripts and logs can tell (`--debug`).
#pragma once

namespace KestoEngine {

class Debug {
 public:
  static bool IsDebugBuild() noexcept { return debugBuild_; }
  static void SetDebugBuild(bool on) noexcept { debugBuild_ = on; }

 private:
  static inline bool debugBuild_ = false;
};

}  // namespace KestoEngine
