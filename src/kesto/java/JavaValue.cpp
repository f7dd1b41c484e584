/*
 * Reads and names the values that cross the bridge. Reading is strict, with no conversion between
 * kinds, and a mismatch becomes a JavaException that tells both kinds.
 */
#include "kesto/java/JavaValue.h"

#include <string>

namespace KestoEngine {
namespace {

// An int32_t of 5 read with Long("id") throws "id: expected long, got int".
template <class T>
const T& Read(const JavaValue& value, std::string_view what, const char* kind) {
  if (auto* p = std::get_if<T>(&value.v)) return *p;
  throw JavaException(std::string(what) + ": expected " + kind + ", got " + value.KindName());
}

}  // namespace

JavaProxy::~JavaProxy() = default;

void JavaProxy::Unknown(std::string_view method, std::span<const JavaValue> args) const {
  // Lists the kinds received, so that a wrong overload shows in the message, as in "onDone(int,
  // text)".
  std::string kinds;
  for (const JavaValue& a : args) kinds += std::string(kinds.empty() ? "" : ", ") + a.KindName();
  throw JavaException(interfaceName_ + " has no method " + std::string(method) + "(" + kinds + ")");
}

bool JavaValue::Bool(std::string_view what) const { return Read<bool>(*this, what, "bool"); }
int32_t JavaValue::Int(std::string_view what) const { return Read<int32_t>(*this, what, "int"); }
int64_t JavaValue::Long(std::string_view what) const { return Read<int64_t>(*this, what, "long"); }
float JavaValue::Float(std::string_view what) const { return Read<float>(*this, what, "float"); }
double JavaValue::Double(std::string_view what) const {
  return Read<double>(*this, what, "double");
}
const JavaText& JavaValue::Text(std::string_view what) const {
  // Java's null carries no type: a null object reads as a null text.
  static const JavaText none;
  // Returns the static empty text, since the result is a reference and must outlive the call.
  if (auto* o = std::get_if<Ref<JavaObject>>(&v); o && !*o) return none;
  return Read<JavaText>(*this, what, "text");
}
const Ref<JavaObject>& JavaValue::Object(std::string_view what) const {
  return Read<Ref<JavaObject>>(*this, what, "object");
}

const char* JavaValue::KindName() const noexcept {
  // Indexed by the variant's position, so the order must match the alternatives of JavaValue::v:
  // an int32_t sits at index 2, "int".
  static const char* const names[] = {"none",   "bool", "int",    "long", "float",
                                      "double", "text", "object", "proxy"};
  return names[v.index()];
}

const char* JavaResultName(JavaResult kind) noexcept {
  // Same order as the JavaResult enumerators. It differs from the table above by having no proxy,
  // as a call cannot ask for one back.
  static const char* const names[] = {"none",  "bool",   "int",  "long",
                                      "float", "double", "text", "object"};
  return names[static_cast<int>(kind)];
}

}  // namespace KestoEngine
