/*
 * Looks up a Java class on first use and sends static calls through the kept handle, converting
 * the results for the typed variants.
 */
#include "platform/java/NativeClass.h"

#include "kesto/base/Shutdown.h"

namespace Corvath {

using KestoEngine::Java;
using KestoEngine::JavaResult;

NativeClass::NativeClass(const char* name, std::function<void(KestoEngine::JavaObject&)> onMade)
    : name_(name), onMade_(std::move(onMade)) {
  // Captures this, so the object must still exist when shutdown runs.
  KestoEngine::Shutdown::Register([this] { handle_ = nullptr; });
}

KestoEngine::JavaObject& NativeClass::Get() {
  // After shutdown has cleared the handle, the next call finds the class again and repeats
  // onMade_, which hands the listener over anew.
  if (!handle_) {
    handle_ = Java::FindClass(name_);
    if (onMade_) onMade_(*handle_);
  }
  return *handle_;
}

KestoEngine::JavaValue NativeClass::Static(const std::string& method,
                                           const KestoEngine::Java::Args& args, JavaResult result) {
  return Java::CallStatic(Get(), method, args, result);
}

bool NativeClass::StaticBool(const std::string& method, const KestoEngine::Java::Args& args) {
  return Static(method, args, JavaResult::Bool).Bool(method);
}

NullableText NativeClass::StaticText(const std::string& method,
                                     const KestoEngine::Java::Args& args) {
  return Static(method, args, JavaResult::Text).Text(method);
}

}  // namespace Corvath
