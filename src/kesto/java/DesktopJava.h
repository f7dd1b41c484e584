// The desktop back end of the bridge to Java: the companion library's classes answered by the
// desktop itself. Real where Linux has the thing: a lasting device id, the clipboard, network
// state, opening an http or https address (spawned without a shell), quitting, and the
// package's files through the engine's player activity. Everything else fails honestly: an
// operation with an answer callback answers with failure on a thread of ours, as Java would; one
// without throws JavaException. It never makes up a login, a payment or a picture.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kesto/java/JavaBackend.h"

namespace KestoEngine {

class DesktopJava final : public JavaBackend {
 public:
  static constexpr const char* kPlayerClass = kJavaPlayerClass;

  DesktopJava();
  ~DesktopJava() override;
  const char* Name() const noexcept override { return "desktop"; }

  Ref<JavaObject> FindClass(const std::string& name) override;
  JavaValue CallStatic(JavaObject& cls, const std::string& method, std::span<const JavaValue> args,
                       JavaResult result) override;
  JavaValue Call(JavaObject& object, const std::string& method, std::span<const JavaValue> args,
                 JavaResult result) override;
  JavaValue GetStaticField(JavaObject& cls, const std::string& field, JavaResult kind) override;
  JavaValue GetField(JavaObject& object, const std::string& field, JavaResult kind) override;
  void SetField(JavaObject& object, const std::string& field, const JavaValue& value) override;
  Ref<JavaObject> NewByteArray(int32_t length) override;
  std::vector<uint8_t> GetBytes(JavaObject& array) override;

  // The program that opens web addresses, found on PATH; it gets the address as its only
  // argument.
  static void SetUrlOpener(std::string program);
  // The notch, as the device reports it: "x_y_w_h_screenW_screenH" (the safe area in screen
  // pixels from the bottom left, then the screen); empty, the default: a desktop has none.
  static void SetNotchInfo(std::string info);
  // Whether some interface other than loopback is up with an address.
  static bool NetworkReachable(std::string* interfaceName = nullptr);

  // Waits until every answer given so far has been handed to its listener.
  void Settle();

  class Object;
  using Method = std::function<JavaValue(DesktopJava&, Object* self, std::span<const JavaValue>)>;

 private:
  JavaValue Invoke(const std::string& cls, Object* self, const std::string& method,
                   std::span<const JavaValue> args, JavaResult result);
  // Runs `answer` on a thread of ours, as Java runs a listener; joined before the back end goes.
  void Answer(std::function<void()> answer);

  std::map<std::string, Method> methods_;  // "class#method"
  std::mutex threadsLock_;
  std::vector<std::thread> threads_;
  Ref<JavaObject> activity_;
};

}  // namespace KestoEngine
