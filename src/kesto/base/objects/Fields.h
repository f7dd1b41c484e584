// Authored fields. A class lists them once, in a static Describe(Fields<T>&); content loading,
// cloning with inner references remapped, and the reference documentation all read that list.
//
//   void FloatTween::Describe(Fields<FloatTween>& fields) {
//     fields.Add("distance", &FloatTween::distance, "how far it bobs up and down, in units");
//   }
//
// The third argument says what the field does for whoever writes content; every field has one,
// and the reference lists it.
//
// A value type takes part by specialising FieldCodecFor<V>. Numbers, enumerations (with
// KESTO_ENUM_NAMES), strings, arrays, nested records (any struct with its own Describe) and
// references to objects and assets are built in here; vectors, rotations, colours and curves
// beside their own types.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "kesto/base/objects/Handle.h"
#include "kesto/base/objects/Object.h"

namespace KestoEngine {

enum class FieldKind {
  Bool,
  Integer,
  Float,
  Enum,
  String,
  Vector,
  Color,
  Curve,
  Array,
  Record,
  ObjectRef,
  AssetRef,
  Event
};

// Remaps references while a tree of objects is cloned: an original inside the tree gives its
// clone, anything else gives itself.
class CloneMap {
 public:
  virtual ~CloneMap() = default;
  virtual Object* Map(Object* original) const = 0;
};

// A cursor on one authored value (a JSON value, in practice). Every failure throws a
// ContentException that names the file and the place of the value.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  virtual bool IsNull() const = 0;
  virtual bool ReadBool() = 0;
  virtual double ReadNumber() = 0;
  // The value as a whole number held exactly (a double holds only 53 bits); false when it is
  // not written as one in the signed 64-bit range, and the caller reads it as a number.
  virtual bool ReadExactInteger(int64_t& out) {
    (void)out;
    return false;
  }
  virtual std::string ReadString() = 0;
  // Array and object access; the callback's reader is valid only during the call.
  virtual size_t ArraySize() = 0;
  virtual void ForEachElement(const std::function<void(size_t, FieldReader&)>& each) = 0;
  virtual void ForEachMember(
      const std::function<void(std::string_view key, FieldReader&)>& each) = 0;
  virtual bool IsArray() const = 0;
  virtual bool IsObject() const = 0;
  virtual bool IsString() const = 0;
  // A reference to an object of the content being loaded, or to an asset (also in another
  // bundle). Null for an authored null; an unknown reference or a wrong type fails.
  virtual Object* ReadObjectRef(const TypeInfo& want) = 0;
  virtual Ref<Object> ReadAssetRef(const TypeInfo& want) = 0;
  [[noreturn]] virtual void Fail(const std::string& what) = 0;
  // Content fails on an unknown field; a plain record mapper (JSON from a peer) skips it.
  virtual bool SkipsUnknownFields() const { return false; }
};

// Type-erased operations on one C++ value type.
class FieldCodec {
 public:
  virtual ~FieldCodec() = default;
  virtual FieldKind Kind() const = 0;
  // How the reference names the type: "float", "Vector3", "array of Color", "Transform".
  virtual std::string TypeName() const = 0;
  virtual void Read(void* value, FieldReader& in) const = 0;
  virtual void Copy(void* dst, const void* src, const CloneMap& map) const = 0;
  // The nested table of a record, or of an array's element; null otherwise.
  virtual const class FieldTable* Nested() const { return nullptr; }
  // The value written back as content would author it (JSON text; a reference as the text
  // form of what it names), so tools and tests can read a loaded field through its own list.
  // Empty for a type without that form.
  virtual std::string Text(const void* value) const {
    (void)value;
    return {};
  }
  // An enumeration's value names in declaration order; empty for other kinds.
  virtual std::vector<std::string> ValueNames() const { return {}; }
  // An array's element type; null for other kinds.
  virtual const FieldCodec* Element() const { return nullptr; }
};

template <class V, class = void>
struct FieldCodecFor;  // specialise to make V usable as a field

template <class V>
const FieldCodec& CodecOf() {
  static const FieldCodecFor<V> codec;
  return codec;
}

// A method that authored event listeners may call by name: none or one authored argument.
struct MethodInfo {
  std::string name;
  std::string argType;  // how the reference names the argument; empty when it takes none
  // Reads the authored argument (null reader when none was written) and gives the call.
  std::function<std::function<void(Object*)>(FieldReader* argument)> bind;
};

// One authored field: its name, its codec and where it lives in its owner.
struct FieldInfo {
  std::string name;
  const FieldCodec* codec;
  // The field's address inside the owner. The owner is an Object* for object types and the
  // record itself for records.
  std::function<void*(void* owner)> address;
  std::string doc;
};

class FieldTable {
 public:
  explicit FieldTable(const TypeInfo& owner) : ownerName_(owner.name) {}
  explicit FieldTable(std::string ownerName) : ownerName_(std::move(ownerName)) {}

  void Add(FieldInfo field);
  const FieldInfo* Find(std::string_view name) const;
  const std::vector<FieldInfo>& All() const { return fields_; }
  void AddMethod(MethodInfo method);
  const MethodInfo* FindMethod(std::string_view name) const;
  const std::vector<MethodInfo>& Methods() const { return methods_; }
  const std::string& OwnerName() const { return ownerName_; }

  // Reads an authored object (a JSON object) into owner; an unknown key fails.
  void ReadMembers(void* owner, FieldReader& in) const;
  // Copies every field from src to dst.
  void CopyAll(void* dst, const void* src, const CloneMap& map) const;
  // Every field of owner as a JSON object's text, in list order (FieldCodec::Text).
  std::string Text(const void* owner) const;

 private:
  std::string ownerName_;
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
};

// The description of a field that content may set and nothing reads: a setting of the
// platform this runtime stands in for, kept so that authored files load unchanged.
inline constexpr const char* kInertField = "kept for content; has no effect";

// The typed front that Describe receives.
template <class T>
class Fields {
 public:
  explicit Fields(FieldTable& table) : table_(table) {}

  template <class Owner, class V>
  Fields& Add(std::string name, V Owner::*member, std::string doc = {}) {
    static_assert(std::is_base_of_v<Owner, T>, "the member must belong to the class or a base");
    table_.Add(FieldInfo{std::move(name), &CodecOf<V>(),
                         [member](void* owner) -> void* { return &(Cast(owner)->*member); },
                         std::move(doc)});
    return *this;
  }

  // A method that content may name in an event listener: `fields.Method("SetActive",
  // &SceneObject::SetActive)`. It takes no argument or one authored value.
  template <class Owner>
  Fields& Method(std::string name, void (Owner::*fn)()) {
    table_.AddMethod(MethodInfo{std::move(name), "", [fn](FieldReader*) {
                                  return std::function<void(Object*)>(
                                      [fn](Object* o) { (static_cast<T*>(o)->*fn)(); });
                                }});
    return *this;
  }
  template <class Owner, class A>
  Fields& Method(std::string name, void (Owner::*fn)(A)) {
    using V = std::remove_cvref_t<A>;
    table_.AddMethod(MethodInfo{std::move(name), CodecOf<V>().TypeName(), [fn](FieldReader* in) {
                                  V value{};
                                  if (in && !in->IsNull()) CodecOf<V>().Read(&value, *in);
                                  return std::function<void(Object*)>(
                                      [fn, value](Object* o) { (static_cast<T*>(o)->*fn)(value); });
                                }});
    return *this;
  }

 private:
  static T* Cast(void* owner) {
    if constexpr (std::is_base_of_v<Object, T>)
      return static_cast<T*>(static_cast<Object*>(owner));
    else
      return static_cast<T*>(owner);
  }
  FieldTable& table_;
};

// ---- enumerations ---------------------------------------------------------------------------

struct EnumEntry {
  const char* name;
  int64_t value;
};

template <class E>
struct EnumNames;  // specialise with KESTO_ENUM_NAMES

// KESTO_ENUM_NAMES(Space::Mode, {"Local", 0}, {"World", 1})  (at global namespace scope)
#define KESTO_ENUM_NAMES(E, ...)                                       \
  template <>                                                          \
  struct KestoEngine::EnumNames<E> {                                   \
    static constexpr const char* kName = #E;                           \
    static std::span<const ::KestoEngine::EnumEntry> Entries() {       \
      static const ::KestoEngine::EnumEntry entries[] = {__VA_ARGS__}; \
      return entries;                                                  \
    }                                                                  \
  };

namespace detail {
// Reads a number or a name from the table; fails on an unknown name or a fraction.
int64_t ReadEnum(FieldReader& in, std::span<const EnumEntry> entries, const char* type);
int64_t ReadInteger(FieldReader& in, int64_t min, int64_t max, const char* type);
std::string ShortTypeName(const char* qualified);
// Text forms: a number as JSON writes it, a JSON string, a reference's target, a list.
std::string NumberText(double value);
std::string QuotedText(std::string_view text);
std::string ObjectText(const Object* object);
std::string EnumText(int64_t value, std::span<const EnumEntry> entries);
std::vector<std::string> EnumValueNames(std::span<const EnumEntry> entries);
std::string FloatsText(const float* values, size_t count);
}  // namespace detail

template <class E>
struct FieldCodecFor<E, std::enable_if_t<std::is_enum_v<E>>> : FieldCodec {
  FieldKind Kind() const override { return FieldKind::Enum; }
  std::string TypeName() const override { return detail::ShortTypeName(EnumNames<E>::kName); }
  void Read(void* v, FieldReader& in) const override {
    *static_cast<E*>(v) =
        static_cast<E>(detail::ReadEnum(in, EnumNames<E>::Entries(), EnumNames<E>::kName));
  }
  void Copy(void* d, const void* s, const CloneMap&) const override {
    *static_cast<E*>(d) = *static_cast<const E*>(s);
  }
  std::string Text(const void* v) const override {
    return detail::EnumText(static_cast<int64_t>(*static_cast<const E*>(v)),
                            EnumNames<E>::Entries());
  }
  std::vector<std::string> ValueNames() const override {
    return detail::EnumValueNames(EnumNames<E>::Entries());
  }
};

// ---- numbers and strings --------------------------------------------------------------------

template <>
struct FieldCodecFor<bool> : FieldCodec {
  FieldKind Kind() const override { return FieldKind::Bool; }
  std::string TypeName() const override { return "bool"; }
  void Read(void* v, FieldReader& in) const override { *static_cast<bool*>(v) = in.ReadBool(); }
  void Copy(void* d, const void* s, const CloneMap&) const override {
    *static_cast<bool*>(d) = *static_cast<const bool*>(s);
  }
  std::string Text(const void* v) const override {
    return *static_cast<const bool*>(v) ? "true" : "false";
  }
};

template <class I>
struct FieldCodecFor<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>>
    : FieldCodec {
  FieldKind Kind() const override { return FieldKind::Integer; }
  std::string TypeName() const override {
    return std::string(std::is_signed_v<I> ? "int" : "uint") + std::to_string(sizeof(I) * 8);
  }
  void Read(void* v, FieldReader& in) const override {
    constexpr int64_t lo = static_cast<int64_t>(std::numeric_limits<I>::min());
    constexpr int64_t hi = sizeof(I) >= 8 ? std::numeric_limits<int64_t>::max()
                                          : static_cast<int64_t>(std::numeric_limits<I>::max());
    *static_cast<I*>(v) = static_cast<I>(detail::ReadInteger(in, lo, hi, "integer"));
  }
  void Copy(void* d, const void* s, const CloneMap&) const override {
    *static_cast<I*>(d) = *static_cast<const I*>(s);
  }
  std::string Text(const void* v) const override {
    return std::to_string(*static_cast<const I*>(v));
  }
};

template <class F>
struct FieldCodecFor<F, std::enable_if_t<std::is_floating_point_v<F>>> : FieldCodec {
  FieldKind Kind() const override { return FieldKind::Float; }
  std::string TypeName() const override { return sizeof(F) == 4 ? "float" : "double"; }
  void Read(void* v, FieldReader& in) const override {
    *static_cast<F*>(v) = static_cast<F>(in.ReadNumber());
  }
  void Copy(void* d, const void* s, const CloneMap&) const override {
    *static_cast<F*>(d) = *static_cast<const F*>(s);
  }
  std::string Text(const void* v) const override {
    return detail::NumberText(static_cast<double>(*static_cast<const F*>(v)));
  }
};

template <>
struct FieldCodecFor<std::string> : FieldCodec {
  FieldKind Kind() const override { return FieldKind::String; }
  std::string TypeName() const override { return "string"; }
  void Read(void* v, FieldReader& in) const override {
    *static_cast<std::string*>(v) = in.ReadString();
  }
  void Copy(void* d, const void* s, const CloneMap&) const override {
    *static_cast<std::string*>(d) = *static_cast<const std::string*>(s);
  }
  std::string Text(const void* v) const override {
    return detail::QuotedText(*static_cast<const std::string*>(v));
  }
};

// ---- arrays and records ---------------------------------------------------------------------

template <class V>
struct FieldCodecFor<std::vector<V>> : FieldCodec {
  FieldKind Kind() const override { return FieldKind::Array; }
  std::string TypeName() const override { return "array of " + CodecOf<V>().TypeName(); }
  void Read(void* v, FieldReader& in) const override {
    auto& out = *static_cast<std::vector<V>*>(v);
    if (!in.IsArray()) in.Fail("expected an array of " + CodecOf<V>().TypeName());
    std::vector<V> items(in.ArraySize());
    in.ForEachElement([&](size_t i, FieldReader& e) { CodecOf<V>().Read(&items[i], e); });
    out = std::move(items);
  }
  void Copy(void* d, const void* s, const CloneMap& map) const override {
    auto& dst = *static_cast<std::vector<V>*>(d);
    const auto& src = *static_cast<const std::vector<V>*>(s);
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) CodecOf<V>().Copy(&dst[i], &src[i], map);
  }
  const FieldTable* Nested() const override { return CodecOf<V>().Nested(); }
  std::string Text(const void* v) const override {
    std::string out = "[";
    for (const V& e : *static_cast<const std::vector<V>*>(v))
      out += (out.size() > 1 ? "," : "") + CodecOf<V>().Text(&e);
    return out + "]";
  }
  const FieldCodec* Element() const override { return &CodecOf<V>(); }
};

template <class R>
concept AuthoredRecord = !std::is_base_of_v<Object, R> && requires {
  static_cast<void (*)(Fields<R>&)>(&R::Describe);
};

namespace detail {
template <class R>
const FieldTable& RecordTable() {
  static const FieldTable table = [] {
    FieldTable t(ShortTypeName(R::kRecordName));
    Fields<R> f(t);
    R::Describe(f);
    return t;
  }();
  return table;
}
}  // namespace detail

// A nested record: any struct with `static constexpr const char* kRecordName` and its own
// Describe. Authored as a JSON object; unset keys keep the struct's defaults.
template <AuthoredRecord R>
struct FieldCodecFor<R> : FieldCodec {
  FieldKind Kind() const override { return FieldKind::Record; }
  std::string TypeName() const override { return detail::RecordTable<R>().OwnerName(); }
  void Read(void* v, FieldReader& in) const override {
    detail::RecordTable<R>().ReadMembers(v, in);
  }
  void Copy(void* d, const void* s, const CloneMap& map) const override {
    detail::RecordTable<R>().CopyAll(d, s, map);
  }
  const FieldTable* Nested() const override { return &detail::RecordTable<R>(); }
  std::string Text(const void* v) const override { return detail::RecordTable<R>().Text(v); }
};

// ---- references -----------------------------------------------------------------------------

// Engine objects that are assets (loaded from bundles) rather than parts of a scene mark
// themselves with `static constexpr bool kIsAsset = true`.
template <class T>
constexpr bool IsAssetType() {
  if constexpr (requires { T::kIsAsset; })
    return T::kIsAsset;
  else
    return false;
}

template <class T>
Object* ReadReference(FieldReader& in, Ref<Object>& keep) {
  if constexpr (IsAssetType<T>()) {
    keep = in.ReadAssetRef(TypeOf<T>());
    return keep.get();
  } else {
    return in.ReadObjectRef(TypeOf<T>());
  }
}

template <class T>
struct FieldCodecFor<Ref<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> : FieldCodec {
  FieldKind Kind() const override {
    return IsAssetType<T>() ? FieldKind::AssetRef : FieldKind::ObjectRef;
  }
  std::string TypeName() const override { return TypeOf<T>().name; }
  void Read(void* v, FieldReader& in) const override {
    Ref<Object> keep;
    *static_cast<Ref<T>*>(v) = static_cast<T*>(ReadReference<T>(in, keep));
  }
  void Copy(void* d, const void* s, const CloneMap& map) const override {
    T* src = static_cast<const Ref<T>*>(s)->get();
    *static_cast<Ref<T>*>(d) = static_cast<T*>(map.Map(src));
  }
  std::string Text(const void* v) const override {
    return detail::ObjectText(static_cast<const Ref<T>*>(v)->get());
  }
};

template <class T>
struct FieldCodecFor<Handle<T>> : FieldCodec {
  FieldKind Kind() const override { return FieldKind::ObjectRef; }
  std::string TypeName() const override { return TypeOf<T>().name; }
  void Read(void* v, FieldReader& in) const override {
    static_assert(!IsAssetType<T>(), "an asset field holds a Ref, not a Handle");
    *static_cast<Handle<T>*>(v) = static_cast<T*>(in.ReadObjectRef(TypeOf<T>()));
  }
  void Copy(void* d, const void* s, const CloneMap& map) const override {
    T* src = static_cast<const Handle<T>*>(s)->TryGet();
    *static_cast<Handle<T>*>(d) = static_cast<T*>(map.Map(src));
  }
  std::string Text(const void* v) const override {
    return detail::ObjectText(static_cast<const Handle<T>*>(v)->TryGet());
  }
};

}  // namespace KestoEngine
