// The mini-game SDK's desktop stand-in, as the Java library has its own: what the mini-game host
// would tell and do, answered by the desktop. System information comes from the screen and the
// machine (the platform name and the safe area as the command line gives them), launch options
// from the command line, touches from the pointer, the keyboard from the window's text input,
// the show event from the app coming back from the background, the frame rate from the engine's
// pacing, and storage from a file of its own in the persistent data folder.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/web/MiniGameSdk.h"

namespace RazEngine::WebGL {

class DesktopMiniGame final : public MiniGameSdk {
 public:
  struct Options {
    // The system information's platform: "WxDevTools" (the host's developer tools, which is
    // what a desktop runs), or "windows", "ios", "android", ... to play as one of those.
    std::string platform = "WxDevTools";
    // The safe area in screen pixels from the bottom left (x, y, width, height); none: the
    // whole screen.
    std::optional<std::array<float, 4>> safeArea;
    std::vector<std::pair<std::string, std::string>> launchQuery;  // in the given order
    std::string storageFile;  // "": minigame-storage.json in the persistent data folder
  };

  explicit DesktopMiniGame(Options options);
  ~DesktopMiniGame() override;

  // "a=1&b=2" into its pairs, in order; a pair without "=" has an empty value.
  static std::vector<std::pair<std::string, std::string>> ParseQuery(const std::string& text);

  WxSystemInfo GetSystemInfoSync() override;
  WxLaunchOptions GetLaunchOptionsSync() override;
  void SetPreferredFramesPerSecond(int32_t fps) override;
  void SetKeepScreenOn(bool keepScreenOn, std::function<void(std::string)> fail) override;
  void OnShow(ShowHandler handler) override;
  void OnTouchStart(TouchHandler handler) override;
  void OnTouchMove(TouchHandler handler) override;
  void OnTouchEnd(TouchHandler handler) override;
  void OffTouchStart(TouchHandler handler) override;
  void OffTouchMove(TouchHandler handler) override;
  void OffTouchEnd(TouchHandler handler) override;

  void ShowKeyboard(const std::string& defaultValue, int32_t maxLength,
                    const std::string& confirmType) override;
  void HideKeyboard() override;
  void OnKeyboardConfirm(const void* owner, KeyboardHandler handler) override;
  void OnKeyboardComplete(const void* owner, KeyboardHandler handler) override;
  void OffKeyboardInput(const void* owner) override;
  void OffKeyboardConfirm(const void* owner) override;
  void OffKeyboardComplete(const void* owner) override;

  void StorageSetIntSync(const std::string& key, int32_t value) override;
  int32_t StorageGetIntSync(const std::string& key, int32_t defaultValue) override;
  void StorageSetStringSync(const std::string& key, const std::string& value) override;
  std::string StorageGetStringSync(const std::string& key,
                                   const std::string& defaultValue) override;
  void StorageSetFloatSync(const std::string& key, float value) override;
  float StorageGetFloatSync(const std::string& key, float defaultValue) override;
  void StorageDeleteAllSync() override;
  void StorageDeleteKeySync(const std::string& key) override;
  bool StorageHasKeySync(const std::string& key) override;

 private:
  struct Stored {
    enum class Kind { Int, Float, Text } kind;
    std::string text;  // the value, written out
  };
  void Frame();  // touches and typing, once a frame after the input is applied
  void Touches();
  void Typing();
  void Raise(std::vector<TouchHandler>& handlers, const WxTouchEvent& event);
  void Store(const std::string& key, Stored value);
  const Stored* Find(const std::string& key, Stored::Kind kind);
  void Load();
  void Save() const;
  std::string StorageFile() const;

  Options options_;
  int work_ = -1, pauseListener_ = -1;
  std::vector<ShowHandler> show_;
  std::vector<TouchHandler> touchStart_, touchMove_, touchEnd_;
  using Owned = std::vector<std::pair<const void*, KeyboardHandler>>;
  Owned confirm_, complete_;
  bool keyboard_ = false;
  std::string typed_;
  int32_t maxLength_ = 0;
  std::map<std::string, Stored> storage_;
  bool loaded_ = false;
};

}  // namespace RazEngine::WebGL
