// The JNI back end of the bridge to Java, where a Java VM is there to talk to: on a phone the
// application's own, on a desktop one started in this process (one VM a process, never shut
// down). Listener proxies are java.lang.reflect.Proxy objects whose invocation handler
// (com.kesto.bridge.NativeProxy) calls back on the Java thread. Texts cross as UTF-16, so
// characters beyond the basic plane arrive whole.
#pragma once

#if KESTO_HAVE_JNI

#include <memory>
#include <string>
#include <vector>

#include "kesto/java/JavaBackend.h"

namespace KestoEngine {

class JniJava final : public JavaBackend {
 public:
  struct Options {
    // Folders and jars for java.class.path; the bridge's own classes are added.
    std::vector<std::string> classPath;
  };
  // Uses the VM this process already has, or starts one. Throws JavaException when no VM can be
  // had or the bridge's classes are missing.
  static std::unique_ptr<JniJava> Start(const Options& options);

  const char* Name() const noexcept override { return "jni"; }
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

 private:
  JniJava() = default;
};

}  // namespace KestoEngine

#endif
