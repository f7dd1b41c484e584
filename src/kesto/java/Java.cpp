/*
 * Hands calls on the static Java functions to the one back end in use, which a single process-wide
 * slot owns. The slot starts empty and is filled on first use with the desktop back end, so a
 * caller need not set anything up. Whoever wants another back end installs it before making
 * handles, because a handle means something only to the back end that made it.
 */
#include "kesto/java/Java.h"

#include "kesto/base/Shutdown.h"
#include "kesto/java/DesktopJava.h"

namespace KestoEngine {
namespace {

std::unique_ptr<JavaBackend>& Current() {
  static std::unique_ptr<JavaBackend> backend;
  // The engine's shutdown goes back to the default; a Java VM itself stays for the process.
  static const bool registered = [] {
    // Registered once, on the first use of the slot. A Backend() call after the reset finds it
    // empty and builds a new desktop back end.
    Shutdown::Register([] { backend.reset(); });
    return true;
  }();
  (void)registered;
  return backend;
}

JavaObject& Checked(JavaObject* o, const std::string& member) {
  if (!o) throw JavaException("null Java object for " + member);
  return *o;
}

}  // namespace

JavaBackend& Java::Backend() {
  auto& b = Current();
  if (!b) b = std::make_unique<DesktopJava>();
  return *b;
}

// The previous back end is destroyed here, at once. A null one just empties the slot.
void Java::SetBackend(std::unique_ptr<JavaBackend> backend) { Current() = std::move(backend); }

Ref<JavaObject> Java::FindClass(const std::string& name) { return Backend().FindClass(name); }

JavaValue Java::CallStatic(JavaObject& cls, const std::string& method, const Args& args,
                           JavaResult result) {
  return Backend().CallStatic(Checked(&cls, method), method, args, result);
}

JavaValue Java::Call(JavaObject& object, const std::string& method, const Args& args,
                     JavaResult result) {
  return Backend().Call(Checked(&object, method), method, args, result);
}

JavaValue Java::GetStaticField(JavaObject& cls, const std::string& field, JavaResult kind) {
  return Backend().GetStaticField(cls, field, kind);
}

JavaValue Java::GetField(JavaObject& object, const std::string& field, JavaResult kind) {
  return Backend().GetField(object, field, kind);
}

void Java::SetField(JavaObject& object, const std::string& field, const JavaValue& value) {
  Backend().SetField(object, field, value);
}

Ref<JavaObject> Java::NewByteArray(int32_t length) {
  // Checked here so that back ends get zero or more; zero is a valid empty array.
  if (length < 0) throw JavaException("negative Java array length " + std::to_string(length));
  return Backend().NewByteArray(length);
}

std::vector<uint8_t> Java::GetBytes(JavaObject& array) { return Backend().GetBytes(array); }

}  // namespace KestoEngine
