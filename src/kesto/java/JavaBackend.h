// What a back end of the bridge to Java provides. The JNI back end talks to a Java VM; the
// desktop back end answers the companion library's classes itself where the desktop has the
// thing, and fails honestly elsewhere. Calls come from the main thread; proxies are invoked on
// the back end's own threads.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kesto/java/JavaValue.h"

namespace KestoEngine {

// The engine's player class; its public static field currentActivity is the running activity.
inline constexpr const char* kJavaPlayerClass = "com.kesto.engine.KestoPlayer";

class JavaBackend {
 public:
  virtual ~JavaBackend() = default;
  virtual const char* Name() const noexcept = 0;

  // A class by its fully qualified name ("com.corvath.android.DeviceTool").
  virtual Ref<JavaObject> FindClass(const std::string& name) = 0;
  // A method chosen by name and by the kinds of `args`; its result must be of kind `result`.
  virtual JavaValue CallStatic(JavaObject& cls, const std::string& method,
                               std::span<const JavaValue> args, JavaResult result) = 0;
  virtual JavaValue Call(JavaObject& object, const std::string& method,
                         std::span<const JavaValue> args, JavaResult result) = 0;
  // Public fields, read as `kind`; a value written must fit the field's type.
  virtual JavaValue GetStaticField(JavaObject& cls, const std::string& field, JavaResult kind) = 0;
  virtual JavaValue GetField(JavaObject& object, const std::string& field, JavaResult kind) = 0;
  virtual void SetField(JavaObject& object, const std::string& field, const JavaValue& value) = 0;
  // A Java byte[] of `length` zero bytes, and the bytes of one.
  virtual Ref<JavaObject> NewByteArray(int32_t length) = 0;
  virtual std::vector<uint8_t> GetBytes(JavaObject& array) = 0;
};

}  // namespace KestoEngine
