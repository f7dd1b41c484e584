// A facade's handle on its Java class: made on the first call and kept for the process (the
// engine's shutdown forgets it). `onMade` runs once, right after the handle is made, for the
// facades that register their listener then. Each lives for the process (a function-local
// static): the shutdown step it registers refers to it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kesto/java/Java.h"

namespace Corvath {

// A text from Java, or from a script, that may be null.
using NullableText = std::optional<std::string>;

class NativeClass {
 public:
  explicit NativeClass(const char* name, std::function<void(KestoEngine::JavaObject&)> onMade = {});
  NativeClass(const NativeClass&) = delete;

  KestoEngine::JavaObject& Get();
  bool IsMade() const noexcept { return static_cast<bool>(handle_); }
  const char* Name() const noexcept { return name_; }

  KestoEngine::JavaValue Static(const std::string& method, const KestoEngine::Java::Args& args = {},
                                KestoEngine::JavaResult result = KestoEngine::JavaResult::None);
  bool StaticBool(const std::string& method, const KestoEngine::Java::Args& args = {});
  NullableText StaticText(const std::string& method, const KestoEngine::Java::Args& args = {});

 private:
  const char* name_;
  std::function<void(KestoEngine::JavaObject&)> onMade_;
  KestoEngine::Ref<KestoEngine::JavaObject> handle_;
};

}  // namespace Corvath
