#include "platform/java/device/ApplicationBrightness.h"

#include "kesto/base/Log.h"
#include "kesto/java/Java.h"

namespace Corvath {
namespace {

using KestoEngine::Java;
using KestoEngine::JavaObject;
using KestoEngine::JavaResult;
using KestoEngine::JavaValue;
using KestoEngine::Ref;

// The task the activity runs on its UI thread.
class ApplyBrightness final : public KestoEngine::JavaProxy {
 public:
  ApplyBrightness(Ref<JavaObject> activity, float brightness)
      : JavaProxy("java.lang.Runnable"), activity_(std::move(activity)), brightness_(brightness) {}

  void Invoke(std::string_view method, std::span<const JavaValue> args) override {
    if (method != "run" || !args.empty()) Unknown(method, args);
    try {
      Ref<JavaObject> window = Java::Call(*activity_, "getWindow", {}, JavaResult::Object).Object();
      if (!window) throw KestoEngine::JavaException("the activity has no window");
      Ref<JavaObject> attrs = Java::Call(*window, "getAttributes", {}, JavaResult::Object).Object();
      if (!attrs) throw KestoEngine::JavaException("the window has no attributes");
      Java::SetField(*attrs, "screenBrightness", brightness_);
      Java::Call(*window, "setAttributes", {attrs});
    } catch (const std::exception& e) {
      KestoEngine::Log::Error("[ApplicationBrightness] {} was not applied: {}", brightness_,
                              e.what());
    }
  }

 private:
  Ref<JavaObject> activity_;
  float brightness_;
};

}  // namespace

void ApplicationBrightness::SetApplicationBrightnessTo(float brightness) {
  Ref<JavaObject> player = Java::FindClass(KestoEngine::kJavaPlayerClass);
  Ref<JavaObject> activity =
      Java::GetStaticField(*player, "currentActivity", JavaResult::Object).Object();
  if (!activity)
    throw KestoEngine::JavaException(std::string(KestoEngine::kJavaPlayerClass) +
                                     ".currentActivity is null");
  Ref<KestoEngine::JavaProxy> task = KestoEngine::MakeRef<ApplyBrightness>(activity, brightness);
  Java::Call(*activity, "runOnUiThread", {task});
}

}  // namespace Corvath
