// The engine's bridge to Java: class handles, static and instance calls, field access, byte
// arrays and listener proxies, through the back end in use. The desktop back end is the
// default; the JNI one is installed where a Java VM is there to talk to.
//
// Main thread only, except that proxies are invoked on the back end's threads.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "kesto/java/JavaBackend.h"

namespace KestoEngine {

class Java {
 public:
  using Args = std::vector<JavaValue>;

  static Ref<JavaObject> FindClass(const std::string& name);
  static JavaValue CallStatic(JavaObject& cls, const std::string& method, const Args& args,
                              JavaResult result = JavaResult::None);
  static JavaValue Call(JavaObject& object, const std::string& method, const Args& args,
                        JavaResult result = JavaResult::None);
  static JavaValue GetStaticField(JavaObject& cls, const std::string& field, JavaResult kind);
  static JavaValue GetField(JavaObject& object, const std::string& field, JavaResult kind);
  static void SetField(JavaObject& object, const std::string& field, const JavaValue& value);
  static Ref<JavaObject> NewByteArray(int32_t length);
  static std::vector<uint8_t> GetBytes(JavaObject& array);

  // The back end in use; the desktop one until another is installed. Installing replaces the
  // previous one (handles made by it must be gone by then).
  static JavaBackend& Backend();
  static void SetBackend(std::unique_ptr<JavaBackend> backend);
};

}  // namespace KestoEngine
