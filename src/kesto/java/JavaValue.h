// The values that cross the bridge to Java: arguments, results, object handles and listener
// proxies. A text may be null (std::nullopt), and so may an object handle (a null Ref).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "kesto/base/Exceptions.h"
#include "kesto/base/objects/Ref.h"

namespace KestoEngine {

// A failed call into Java: a missing class, method or field, an argument kind the bridge does
// not carry, or the Java method threw. The message names the class and member.
KESTO_EXCEPTION(JavaException, Exception)

// A handle on one Java object (a class handle is one too). What it holds belongs to the back end
// that made it; it stays valid for as long as it is counted.
class JavaObject : public RefCounted {
 public:
  ~JavaObject() override = default;
};

struct JavaValue;

// An object of ours that Java holds as an implementation of one Java interface, named by its
// fully qualified name ("com.corvath.android.AudioPlayerListener"). Java calls Invoke on its own
// threads; an override copies what it needs and returns at once. An unknown method or argument
// list throws JavaException, which reaches the Java caller as its exception.
class JavaProxy : public RefCounted {
 public:
  explicit JavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
  ~JavaProxy() override;
  const std::string& InterfaceName() const noexcept { return interfaceName_; }
  virtual void Invoke(std::string_view method, std::span<const JavaValue> args) = 0;

  // The back end's own object for this proxy (the Java side of it), made on first pass to Java.
  struct Peer : RefCounted {};
  Ref<Peer>& BackendPeer() noexcept { return peer_; }

 protected:
  // The error for a method or argument list this proxy does not implement.
  [[noreturn]] void Unknown(std::string_view method, std::span<const JavaValue> args) const;

 private:
  std::string interfaceName_;
  Ref<Peer> peer_;
};

using JavaText = std::optional<std::string>;

// One value. monostate is "no value" (a void result).
struct JavaValue {
  std::variant<std::monostate, bool, int32_t, int64_t, float, double, JavaText, Ref<JavaObject>,
               Ref<JavaProxy>>
      v;

  JavaValue() = default;
  JavaValue(bool b) : v(b) {}
  JavaValue(int32_t i) : v(i) {}
  JavaValue(int64_t l) : v(l) {}
  JavaValue(float f) : v(f) {}
  JavaValue(double d) : v(d) {}
  JavaValue(JavaText t) : v(std::move(t)) {}
  JavaValue(std::string t) : v(JavaText(std::move(t))) {}
  JavaValue(const char* t) : v(t ? JavaText(t) : JavaText()) {}
  JavaValue(Ref<JavaObject> o) : v(std::move(o)) {}
  JavaValue(Ref<JavaProxy> p) : v(std::move(p)) {}

  // Readers: the value of that kind, or JavaException naming `what` when it is another kind.
  bool Bool(std::string_view what = "value") const;
  int32_t Int(std::string_view what = "value") const;
  int64_t Long(std::string_view what = "value") const;
  float Float(std::string_view what = "value") const;
  double Double(std::string_view what = "value") const;
  const JavaText& Text(std::string_view what = "value") const;
  const Ref<JavaObject>& Object(std::string_view what = "value") const;
  // "text", "int", ... for messages.
  const char* KindName() const noexcept;
};

// The kind a call expects back.
enum class JavaResult { None, Bool, Int, Long, Float, Double, Text, Object };

const char* JavaResultName(JavaResult kind) noexcept;

}  // namespace KestoEngine
