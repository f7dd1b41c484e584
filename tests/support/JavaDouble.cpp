/*
 * Drives the Java double through the engine's Java bridge, by static calls on its Calls class.
 * UseJavaDouble has to succeed first, as it puts the JNI back end in place.
 */
#include "JavaDouble.h"

#include "kesto/java/Java.h"
#include "kesto/java/JniJava.h"

#if defined(__SANITIZE_THREAD__)
#define CORVATH_NO_JVM 1
#endif

namespace test_support {

using KestoEngine::Java;

bool UseJavaDouble() {
#if KESTO_HAVE_JNI && !defined(CORVATH_NO_JVM)
  // A JNI back end that is already installed is kept, so later tests share it.
  if (std::string(Java::Backend().Name()) != "jni")
    Java::SetBackend(KestoEngine::JniJava::Start({}));
  // Drops calls left over from earlier tests.
  TakeJavaCalls();
  return true;
#else
  return false;
#endif
}

std::string TakeJavaCalls() {
  auto calls = Java::FindClass("com.corvath.testing.Calls");
  return Java::CallStatic(*calls, "take", {}, KestoEngine::JavaResult::Text).Text().value_or("");
}

void EmitJava(const std::string& iface, const std::string& method, const std::string& encoded) {
  auto calls = Java::FindClass("com.corvath.testing.Calls");
  Java::CallStatic(*calls, "emit", {iface, method, encoded});
}

}  // namespace test_support
