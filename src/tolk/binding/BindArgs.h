// How a wrapper reads, tests and pushes each kind of host value. One specialisation of Arg<V>
// per kind; each is a few inline calls into the runtime's non-template readers and pushers.
//
//   Arg<V>::Check(L, i)  reads position i or raises the runtime's error for the kind
//   Arg<V>::Is(L, i)     the no-error type test used to choose among overloads
//   Arg<V>::Push(L, v)   the push rule
//   Arg<V>::Name()       how the API reference names the kind
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "kesto/base/maths/Rotation.h"
#include "kesto/base/objects/Fields.h"
#include "kesto/base/objects/Handle.h"
#include "tolk/Collections.h"
#include "tolk/state/LuaRef.h"
#include "tolk/values/Numbers.h"
#include "tolk/values/Values.h"
#include "tolk/values/Variant.h"

namespace tolk::bind {

using KestoEngine::Handle;
using KestoEngine::Object;
using KestoEngine::Ref;
using KestoEngine::TypeInfo;

template <class V, class = void>
struct Arg;

// ---- numbers and booleans ---------------------------------------------------------------------

template <>
struct Arg<bool> {
  static bool Check(lua_State* L, int i) { return CheckBoolean(L, i); }
  static bool Is(lua_State* L, int i) { return IsBoolean(L, i); }
  static void Push(lua_State* L, bool v) { lua_pushboolean(L, v); }
  static const char* Name() { return "bool"; }
};

template <class I>
concept SmallInteger = std::is_integral_v<I> && !std::is_same_v<I, bool> && sizeof(I) <= 4 &&
                       !std::is_same_v<I, uint32_t> && !std::is_same_v<I, char16_t>;

// 32-bit and smaller integers: truncation with saturation to 32 bits, then narrowed.
template <SmallInteger I>
struct Arg<I> {
  static I Check(lua_State* L, int i) { return static_cast<I>(CheckInt32(L, i)); }
  static bool Is(lua_State* L, int i) { return IsNumber(L, i); }
  static void Push(lua_State* L, I v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
  static const char* Name() { return "int"; }
};

template <>
struct Arg<uint32_t> {
  static uint32_t Check(lua_State* L, int i) { return ToUInt32(CheckNumber(L, i)); }
  static bool Is(lua_State* L, int i) { return IsNumber(L, i); }
  static void Push(lua_State* L, uint32_t v) { lua_pushnumber(L, v); }
  static const char* Name() { return "uint"; }
};

template <>
struct Arg<char16_t> {
  static char16_t Check(lua_State* L, int i) { return ToChar16(CheckNumber(L, i)); }
  static bool Is(lua_State* L, int i) { return IsNumber(L, i); }
  static void Push(lua_State* L, char16_t v) { lua_pushinteger(L, v); }
  static const char* Name() { return "char"; }
};

template <>
struct Arg<float> {
  static float Check(lua_State* L, int i) { return ToFloat(CheckNumber(L, i)); }
  static bool Is(lua_State* L, int i) { return IsNumber(L, i); }
  static void Push(lua_State* L, float v) { lua_pushnumber(L, v); }
  static const char* Name() { return "float"; }
};

template <>
struct Arg<double> {
  static double Check(lua_State* L, int i) { return CheckNumber(L, i); }
  static bool Is(lua_State* L, int i) { return IsNumber(L, i); }
  static void Push(lua_State* L, double v) { lua_pushnumber(L, v); }
  static const char* Name() { return "double"; }
};

template <>
struct Arg<int64_t> {
  static int64_t Check(lua_State* L, int i) { return CheckInt64(L, i); }
  static bool Is(lua_State* L, int i) { return IsNumber(L, i) || IsInt64(L, i); }
  static void Push(lua_State* L, int64_t v) { PushInt64(L, v); }
  static const char* Name() { return "int64"; }
};

template <>
struct Arg<uint64_t> {
  static uint64_t Check(lua_State* L, int i) { return CheckUInt64(L, i); }
  static bool Is(lua_State* L, int i) { return IsNumber(L, i) || IsInt64(L, i); }
  static void Push(lua_State* L, uint64_t v) { PushUInt64(L, v); }
  static const char* Name() { return "uint64"; }
};

// ---- strings ----------------------------------------------------------------------------------

template <>
struct Arg<std::string> {
  static std::string Check(lua_State* L, int i) { return CheckStdString(L, i); }
  static bool Is(lua_State* L, int i) { return IsStringArg(L, i); }
  static void Push(lua_State* L, const std::string& v) { PushString(L, v); }
  static const char* Name() { return "string"; }
};

// A view into the Lua string itself, valid for the call.
template <>
struct Arg<std::string_view> {
  static std::string_view Check(lua_State* L, int i) {
    size_t n = 0;
    const char* s = CheckString(L, i, &n);
    return s ? std::string_view(s, n) : std::string_view();
  }
  static bool Is(lua_State* L, int i) { return IsStringArg(L, i); }
  static void Push(lua_State* L, std::string_view v) { PushString(L, v); }
  static const char* Name() { return "string"; }
};

template <>
struct Arg<const char*> {
  static const char* Check(lua_State* L, int i) { return CheckString(L, i); }
  static bool Is(lua_State* L, int i) { return IsStringArg(L, i); }
  static void Push(lua_State* L, const char* v) {
    if (v)
      lua_pushstring(L, v);
    else
      lua_pushnil(L);
  }
  static const char* Name() { return "string"; }
};

// ---- host objects -----------------------------------------------------------------------------

template <class T>
concept HostObject = std::is_base_of_v<Object, T>;

template <HostObject T>
struct Arg<T*> {
  static T* Check(lua_State* L, int i) {
    return static_cast<T*>(CheckObject(L, i, KestoEngine::TypeOf<T>()));
  }
  static bool Is(lua_State* L, int i) { return IsObjectOf(L, i, KestoEngine::TypeOf<T>()); }
  static void Push(lua_State* L, T* v) { PushObject(L, v); }
  static const char* Name() { return KestoEngine::TypeOf<T>().name; }
};

template <HostObject T>
struct Arg<Ref<T>> {
  static Ref<T> Check(lua_State* L, int i) { return Arg<T*>::Check(L, i); }
  static bool Is(lua_State* L, int i) { return Arg<T*>::Is(L, i); }
  static void Push(lua_State* L, const Ref<T>& v) { PushObject(L, v.get()); }
  static const char* Name() { return Arg<T*>::Name(); }
};

template <HostObject T>
struct Arg<Handle<T>> {
  static Handle<T> Check(lua_State* L, int i) { return Arg<T*>::Check(L, i); }
  static bool Is(lua_State* L, int i) { return Arg<T*>::Is(L, i); }
  static void Push(lua_State* L, const Handle<T>& v) { PushObject(L, v.TryGet()); }
  static const char* Name() { return Arg<T*>::Name(); }
};

// ---- value types ------------------------------------------------------------------------------

// A plain struct that crosses as a value object (a copy under its table). It declares
// `static constexpr const char* kScriptValue = "Name";`.
template <class V>
concept ScriptValue = requires {
  V::kScriptValue;
}
&&std::is_copy_constructible_v<V>;

template <ScriptValue V>
const TypeInfo& ValueTypeOf() {
  static const TypeInfo info{V::kScriptValue, nullptr, nullptr, nullptr, 0, 0};
  return info;
}

// The text form of a V at raw storage, when V has one (a ToString() to call without arguments).
template <class V>
constexpr std::string (*TextOf())(const void*) {
  if constexpr (requires(const V& v) { std::string(v.ToString()); })
    return [](const void* p) { return std::string(static_cast<const V*>(p)->ToString()); };
  else
    return nullptr;
}

// How the runtime copies and destroys values of V in raw storage (and writes its text form); a
// null source default-constructs.
template <class V>
const ValueOps& OpsOf() {
  static const ValueOps ops{
      sizeof(V),
      alignof(V),
      [](void* d, const void* s) {
        if (s)
          new (d) V(*static_cast<const V*>(s));
        else
          new (d) V();
      },
      [](void* d, const void* s) { *static_cast<V*>(d) = *static_cast<const V*>(s); },
      [](void* p) { static_cast<V*>(p)->~V(); },
      TextOf<V>()};
  return ops;
}

template <ScriptValue V>
const ValueOps& ValueOpsOf() {
  return OpsOf<V>();
}

template <ScriptValue V>
struct Arg<V> {
  static V Check(lua_State* L, int i) {
    return *static_cast<V*>(CheckValue(L, i, ValueTypeOf<V>()));
  }
  static bool Is(lua_State* L, int i) { return ToValue(L, i, ValueTypeOf<V>()) != nullptr; }
  static void Push(lua_State* L, const V& v) {
    PushValue(L, ValueTypeOf<V>(), ValueOpsOf<V>(), &v);
  }
  static const char* Name() { return V::kScriptValue; }
};

// ---- the Lua-side value kinds -----------------------------------------------------------------

#define TOLK_VALUE_KIND(Type, Kind, PushFn, ToFn, LuaName)                             \
  template <>                                                                          \
  struct Arg<Type> {                                                                   \
    static Type Check(lua_State* L, int i) { return ToFn(L, i); }                      \
    static bool Is(lua_State* L, int i) { return IsValueKind(L, i, ValueKind::Kind); } \
    static void Push(lua_State* L, const Type& v) { PushFn(L, v); }                    \
    static const char* Name() { return LuaName; }                                      \
  };

TOLK_VALUE_KIND(glm::vec2, Vector2, PushVector2, ToVector2, "Vector2")
TOLK_VALUE_KIND(glm::vec3, Vector3, PushVector3, ToVector3, "Vector3")
TOLK_VALUE_KIND(glm::vec4, Vector4, PushVector4, ToVector4, "Vector4")
TOLK_VALUE_KIND(glm::quat, Quaternion, PushQuaternion, ToQuaternion, "Quaternion")
TOLK_VALUE_KIND(Color, Color, PushColor, ToColor, "Color")
TOLK_VALUE_KIND(Ray, Ray, PushRay, ToRay, "Ray")
TOLK_VALUE_KIND(Bounds, Bounds, PushBounds, ToBounds, "Bounds")
#undef TOLK_VALUE_KIND

template <>
struct Arg<KestoEngine::Rotation> {
  static KestoEngine::Rotation Check(lua_State* L, int i) {
    return KestoEngine::Rotation(ToQuaternion(L, i));
  }
  static bool Is(lua_State* L, int i) { return IsValueKind(L, i, ValueKind::Quaternion); }
  static void Push(lua_State* L, const KestoEngine::Rotation& v) { PushQuaternion(L, v.q); }
  static const char* Name() { return "Quaternion"; }
};

template <>
struct Arg<RaycastHit> {
  static void Push(lua_State* L, const RaycastHit& v) { PushRaycastHit(L, v); }
  static const char* Name() { return "RaycastHit"; }
};

template <>
struct Arg<Touch> {
  static void Push(lua_State* L, const Touch& v) { PushTouch(L, v); }
  static const char* Name() { return "Touch"; }
};

// ---- enumerations -----------------------------------------------------------------------------

template <class E>
const TypeInfo& EnumTypeOf() {
  static const TypeInfo info{[] {
                               if constexpr (requires { KestoEngine::EnumNames<E>::kName; })
                                 return KestoEngine::EnumNames<E>::kName;
                               else
                                 return "enum";
                             }(),
                             nullptr,
                             nullptr,
                             nullptr,
                             0,
                             0};
  return info;
}

template <class E>
requires std::is_enum_v<E>
struct Arg<E> {
  static E Check(lua_State* L, int i) { return static_cast<E>(CheckEnum(L, i, EnumTypeOf<E>())); }
  static bool Is(lua_State* L, int i) { return IsEnum(L, i, EnumTypeOf<E>()); }
  static void Push(lua_State* L, E v) { PushEnum(L, EnumTypeOf<E>(), static_cast<int32_t>(v)); }
  static const char* Name() { return EnumTypeOf<E>().name; }
};

// ---- Lua functions and tables held by the host ------------------------------------------------

struct LuaFunction {
  Ref<LuaRef> ref;  // null for nil
};
struct LuaTable {
  Ref<LuaRef> ref;
};

template <>
struct Arg<LuaFunction> {
  static LuaFunction Check(lua_State* L, int i) { return {CheckFunction(L, i)}; }
  static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_isfunction(L, i); }
  static void Push(lua_State* L, const LuaFunction& v) {
    if (v.ref)
      v.ref->Push(L);
    else
      lua_pushnil(L);
  }
  static const char* Name() { return "function"; }
};

// A Lua coroutine, such as a script routine; null for nil.
struct LuaThread {
  lua_State* thread = nullptr;
};

template <>
struct Arg<LuaThread> {
  static LuaThread Check(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return {};
    luaL_checktype(L, i, LUA_TTHREAD);
    return {lua_tothread(L, i)};
  }
  static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_isthread(L, i); }
  static void Push(lua_State* L, const LuaThread& v) {
    if (!v.thread) {
      lua_pushnil(L);
      return;
    }
    lua_pushthread(v.thread);
    if (v.thread != L) lua_xmove(v.thread, L, 1);
  }
  static const char* Name() { return "thread"; }
};

template <>
struct Arg<LuaTable> {
  static LuaTable Check(lua_State* L, int i) { return {CheckTable(L, i)}; }
  static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_istable(L, i); }
  static void Push(lua_State* L, const LuaTable& v) {
    if (v.ref)
      v.ref->Push(L);
    else
      lua_pushnil(L);
  }
  static const char* Name() { return "table"; }
};

template <>
struct Arg<const TypeInfo*> {
  static const TypeInfo* Check(lua_State* L, int i) { return CheckType(L, i); }
  static bool Is(lua_State* L, int i) { return ToType(L, i) != nullptr; }
  static void Push(lua_State* L, const TypeInfo* t) { PushType(L, t); }
  static const char* Name() { return "Type"; }
};

// ---- any value, bytes, arrays, optional values --------------------------------------------

// Any value, by the variant rule both ways.
template <>
struct Arg<Variant> {
  static Variant Check(lua_State* L, int i) { return ToVariant(L, i); }
  static bool Is(lua_State*, int) { return true; }
  static void Push(lua_State* L, const Variant& v) { PushVariant(L, v); }
  static const char* Name() { return "any"; }
};

// Pushes values as one of the runtime's fixed-length array objects; each element converts as
// it would when pushed alone.
template <class V>
void PushArray(lua_State* L, const std::vector<V>& values) {
  Ref<ScriptList> array = ScriptList::Array(values.size());
  auto& items = array->Items();
  for (size_t i = 0; i < values.size(); ++i) {
    Arg<V>::Push(L, values[i]);
    items[i] = ToVariant(L, -1);
    lua_pop(L, 1);
  }
  PushObject(L, array.get());
}

// Bytes: a Lua string (copied), a byte array the runtime gave out, or nil; pushed as an array
// of numbers.
template <>
struct Arg<std::vector<uint8_t>> {
  static std::vector<uint8_t> Check(lua_State* L, int i) { return CheckBytes(L, i); }
  static bool Is(lua_State* L, int i) {
    return lua_isnoneornil(L, i) || lua_type(L, i) == LUA_TSTRING || IsByteList(L, i);
  }
  static void Push(lua_State* L, const std::vector<uint8_t>& v) { PushArray(L, v); }
  static const char* Name() { return "bytes"; }
};

// A bytes parameter that tells nil (no array) from an empty array, for host operations that
// take a byte array by pointer: ArrayOf gives null for nil.
using Bytes = std::optional<std::vector<uint8_t>>;
inline const std::vector<uint8_t>* ArrayOf(const Bytes& b) { return b ? &*b : nullptr; }

// A read-only view of host bytes, valid only during the call that hands it over (a download's
// body): scripts get a copy as an array of numbers, so nothing they keep points into memory the
// host frees afterwards.
template <>
struct Arg<std::span<const uint8_t>> {
  static void Push(lua_State* L, std::span<const uint8_t> v) {
    PushArray(L, std::vector<uint8_t>(v.begin(), v.end()));
  }
  static const char* Name() { return "NativeArray<byte>.ReadOnly"; }
};

template <>
struct Arg<std::vector<std::string>> {
  static std::vector<std::string> Check(lua_State* L, int i) { return CheckStringArray(L, i); }
  static bool Is(lua_State* L, int i) {
    return lua_isnoneornil(L, i) || lua_istable(L, i) || ToObject(L, i) != nullptr;
  }
  static void Push(lua_State* L, const std::vector<std::string>& v) { PushArray(L, v); }
  static const char* Name() { return "string[]"; }
};

// Arrays of host objects; any other element kind is pushed only.
template <class V>
struct Arg<std::vector<V>> {
  static std::vector<V> Check(lua_State* L, int i) requires(std::is_pointer_v<V> || requires {
    typename V::element_type;
  }) {
    using T = std::remove_pointer_t<decltype(&*std::declval<V>())>;
    std::vector<V> out;
    for (auto& o : CheckObjectArray(L, i, KestoEngine::TypeOf<T>()))
      out.push_back(static_cast<T*>(o.get()));
    return out;
  }
  static bool Is(lua_State* L, int i) {
    return lua_isnoneornil(L, i) || lua_istable(L, i) || ToObject(L, i) != nullptr;
  }
  static void Push(lua_State* L, const std::vector<V>& v) { PushArray(L, v); }
  static const char* Name() { return "array"; }
};

// An optional value: nil gives none.
template <class V>
struct Arg<std::optional<V>> {
  static std::optional<V> Check(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return std::nullopt;
    return Arg<V>::Check(L, i);
  }
  static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || Arg<V>::Is(L, i); }
  static void Push(lua_State* L, const std::optional<V>& v) {
    if (v)
      Arg<V>::Push(L, *v);
    else
      lua_pushnil(L);
  }
  static const char* Name() { return Arg<V>::Name(); }
};

// ---- parameters -------------------------------------------------------------------------------

// A parameter as the host declares it: its value kind, and whether the script passes a
// placeholder that the wrapper pushes back after the call (a non-const reference to a value).
template <class P>
struct Param {
  using Value = std::remove_cvref_t<P>;
  static constexpr bool out = std::is_lvalue_reference_v<P> &&
                              !std::is_const_v<std::remove_reference_t<P>> &&
                              !std::is_base_of_v<Object, Value>;
};

}  // namespace tolk::bind
