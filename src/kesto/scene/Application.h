// The application's own requests to the engine: quitting. Whoever runs the frames (the app)
// stops after the frame in which Quit was asked for, sends the quit hook, and shuts down.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kesto/base/Callback.h"
#include "kesto/base/Log.h"
#include "kesto/base/objects/Fields.h"

namespace KestoEngine {

// The platforms scripts can tell apart; this build runs as the Android player.
enum class RuntimePlatform {
  OSXEditor = 0,
  WindowsPlayer = 2,
  WindowsEditor = 7,
  LinuxPlayer = 13,
  Android = 11,
  IPhonePlayer = 8,
  WebGLPlayer = 17
};
// How eagerly background loads run.
enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

class Application {
 public:
  // The device's advertising identifier: (identifier, tracking enabled, error text).
  using AdvertisingIdentifierCallback =
      Callback<struct AdvertisingIdTag, void(std::string, bool, std::string)>;
  // Told when the device runs low on memory.
  using LowMemoryCallback = Callback<struct LowMemoryTag, void()>;
  // One log line: (message, stack trace, level).
  using LogCallback = Callback<struct LogCallbackTag, void(std::string, std::string, LogType)>;
  // Folders and facts the app sets at start-up.
  static const std::string& DataPath() noexcept { return dataPath_; }
  static const std::string& StreamingAssetsPath() noexcept { return streamingAssetsPath_; }
  static const std::string& PersistentDataPath() noexcept { return persistentDataPath_; }
  static const std::string& Version() noexcept { return version_; }
  static void SetPaths(std::string data, std::string streamingAssets, std::string persistent) {
    dataPath_ = std::move(data);
    streamingAssetsPath_ = std::move(streamingAssets);
    persistentDataPath_ = std::move(persistent);
  }
  static void SetVersion(std::string version) { version_ = std::move(version); }
  static ThreadPriority BackgroundLoadingPriority() noexcept { return loadingPriority_; }
  static void SetBackgroundLoadingPriority(ThreadPriority p) noexcept { loadingPriority_ = p; }
  static RuntimePlatform Platform() noexcept { return RuntimePlatform::Android; }
  static bool IsEditor() noexcept { return false; }

  // Frames a second the app paces itself to; -1 (the default) leaves it to the platform.
  static int TargetFrameRate() noexcept { return targetFrameRate_; }
  static void SetTargetFrameRate(int fps) noexcept { targetFrameRate_ = fps; }

  // Paused: the app is in the background (a minimised window, a phone's other app), and the
  // program runs no frames until it comes back. SetPaused asks for a change, wherever it is
  // noticed (an input item, the window's events); ApplyPause makes it between two frames, so that
  // no frame runs half in the background, and tells every active component: going away, focus is
  // lost and then pause sent; coming back, pause ends and then focus returns. True when the
  // state changed.
  static bool IsPaused() noexcept { return paused_; }
  static void SetPaused(bool paused) noexcept { wantPaused_ = paused; }
  static bool ApplyPause();
  // Told of each pause change after the components; ids for RemovePauseListener.
  static int AddPauseListener(std::function<void(bool)> listener);
  static void RemovePauseListener(int id);
  // Forgets a pause and the listeners without telling anyone (kesto's shutdown).
  static void ClearPaused() noexcept {
    paused_ = wantPaused_ = false;
    pauseListeners_.clear();
  }

  static void Quit() noexcept { quit_ = true; }
  static bool QuitRequested() noexcept { return quit_; }
  // Sends the quit hook to every active component and forgets the request.
  static void RunQuit();
  static void ClearQuit() noexcept { quit_ = false; }

 private:
  static inline bool quit_ = false;
  static inline bool paused_ = false;
  static inline bool wantPaused_ = false;
  static inline std::vector<std::pair<int, std::function<void(bool)>>> pauseListeners_;
  static inline int nextPauseListener_ = 1;
  static inline int targetFrameRate_ = -1;
  static inline std::string dataPath_, streamingAssetsPath_, persistentDataPath_;
  static inline std::string version_ = "0.1.0";
  static inline ThreadPriority loadingPriority_ = ThreadPriority::BelowNormal;
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::LogType, {"Error", 0}, {"Assert", 1}, {"Warning", 2}, {"Log", 3},
                 {"Exception", 4})
