// The WeChat mini-game SDK as this layer uses it: system information, launch options, the show
// event, touches, keep-screen-on, the frame rate, the on-screen keyboard and storage, and nothing
// more. The SDK lives in the mini-game host; a build for it installs its implementation here.
// Without one, a Weixin branch fails with NotSupportedException rather than answering for the
// SDK.
//
// The SDK delivers its events on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace RazEngine::WebGL {

struct WxSafeArea {
  double left = 0, top = 0, height = 0;
};

struct WxSystemInfo {
  std::string platform;  // "windows", "ios", "WxDevTools", ...
  std::string system;
  double screenWidth = 0, screenHeight = 0;
  WxSafeArea safeArea;
  double benchmarkLevel = 0;
};

struct WxLaunchOptions {
  std::vector<std::pair<std::string, std::string>> query;  // in the SDK's order
};

struct WxTouch {
  int32_t identifier = 0;
  double clientX = 0, clientY = 0;
};

struct WxTouchEvent {
  std::vector<WxTouch> changedTouches;
};

struct WxShowResult {
  WxLaunchOptions options;
};

struct WxKeyboardResult {
  std::string value;
};

class MiniGameSdk {
 public:
  using TouchHandler = void (*)(const WxTouchEvent&);
  using ShowHandler = void (*)(const WxShowResult&);

  virtual ~MiniGameSdk() = default;

  virtual WxSystemInfo GetSystemInfoSync() = 0;
  virtual WxLaunchOptions GetLaunchOptionsSync() = 0;
  virtual void SetPreferredFramesPerSecond(int32_t fps) = 0;
  // `fail` gets the failure's errMsg.
  virtual void SetKeepScreenOn(bool keepScreenOn, std::function<void(std::string)> fail) = 0;
  virtual void OnShow(ShowHandler handler) = 0;
  virtual void OnTouchStart(TouchHandler handler) = 0;
  virtual void OnTouchMove(TouchHandler handler) = 0;
  virtual void OnTouchEnd(TouchHandler handler) = 0;
  virtual void OffTouchStart(TouchHandler handler) = 0;
  virtual void OffTouchMove(TouchHandler handler) = 0;
  virtual void OffTouchEnd(TouchHandler handler) = 0;

  // The on-screen keyboard. Its handlers belong to an owner: an Off call takes away every
  // handler of that owner for the event.
  using KeyboardHandler = std::function<void(const WxKeyboardResult&)>;
  virtual void ShowKeyboard(const std::string& defaultValue, int32_t maxLength,
                            const std::string& confirmType) = 0;
  virtual void HideKeyboard() = 0;
  virtual void OnKeyboardConfirm(const void* owner, KeyboardHandler handler) = 0;
  virtual void OnKeyboardComplete(const void* owner, KeyboardHandler handler) = 0;
  virtual void OffKeyboardInput(const void* owner) = 0;
  virtual void OffKeyboardConfirm(const void* owner) = 0;
  virtual void OffKeyboardComplete(const void* owner) = 0;

  virtual void StorageSetIntSync(const std::string& key, int32_t value) = 0;
  virtual int32_t StorageGetIntSync(const std::string& key, int32_t defaultValue) = 0;
  virtual void StorageSetStringSync(const std::string& key, const std::string& value) = 0;
  virtual std::string StorageGetStringSync(const std::string& key,
                                           const std::string& defaultValue) = 0;
  virtual void StorageSetFloatSync(const std::string& key, float value) = 0;
  virtual float StorageGetFloatSync(const std::string& key, float defaultValue) = 0;
  virtual void StorageDeleteAllSync() = 0;
  virtual void StorageDeleteKeySync(const std::string& key) = 0;
  virtual bool StorageHasKeySync(const std::string& key) = 0;

  // The installed SDK; NotSupportedException when there is none.
  static MiniGameSdk& Current();
  static bool Installed();
  // Replaces the SDK (null removes it). The engine's shutdown removes it.
  static void Install(std::unique_ptr<MiniGameSdk> sdk);
};

}  // namespace RazEngine::WebGL
