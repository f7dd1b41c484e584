// Typed pushes, readers and type tests of the script boundary: host objects, numbers, strings,
// 64-bit integers, value objects, the Lua-side value kinds, enumerations and types.
//
// Conventions. `Check*` readers raise the runtime's type error as a Lua error (call them only
// inside a Lua C function); `Is*` tests never fail; `To*` readers never fail either. Type
// errors read "bad argument #N to 'f' (KIND expected, got TYPE)".
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kesto/base/objects/Object.h"
#include "tolk/state/LuaRef.h"
#include "tolk/values/ValueKinds.h"

namespace tolk {

// ---- host objects: one userdata per object while Lua holds it --------------------------
// nil for null and for a destroyed object; otherwise the object's userdata under the table of
// its type or of its nearest registered base.
void PushObject(lua_State* L, KestoEngine::Object* o);
bool IsObjectBox(lua_State* L, int index) noexcept;
// The object at `index` (destroyed ones included), or null for anything else. Never fails.
KestoEngine::Object* ToObject(lua_State* L, int index) noexcept;
// Null, destroyed, or an engine object that does not exist (a component on no scene object):
// what scripts see as a null object.
bool IsGone(const KestoEngine::Object* o) noexcept;
// nil or a gone object.
bool IsNullOrGone(lua_State* L, int index) noexcept;
// Pushes the function that `obj:name()` calls for the object at `index`: one registered in its
// table or a base's. Pushes nothing and answers false when that name is no function there (a
// variable is not read).
bool PushMethodOf(lua_State* L, int index, const char* name);
// nil, or an object whose type is `type` or derives from it.
bool IsObjectOf(lua_State* L, int index, const KestoEngine::TypeInfo& type) noexcept;
// nil gives null; an object of another class throws InvalidCastException; anything else is
// the type error naming `type`.
KestoEngine::Object* CheckObject(lua_State* L, int index, const KestoEngine::TypeInfo& type);

// ---- numbers, booleans, strings ---------------------------------------------------------
inline bool IsNumber(lua_State* L, int index) noexcept { return lua_type(L, index) == LUA_TNUMBER; }
// A number or a numeric string.
double CheckNumber(lua_State* L, int index);
// CheckNumber then the integer conversion (truncation, saturation, +inf gives INT32_MIN).
int32_t CheckInt32(lua_State* L, int index);
inline bool IsBoolean(lua_State* L, int index) noexcept { return lua_isboolean(L, index); }
bool CheckBoolean(lua_State* L, int index);
// string or nil (not a number).
bool IsStringArg(lua_State* L, int index) noexcept;
// A string, a number (its text) or nil (null, length 0). A host object raises the argument
// error "string expected, got TYPE"; anything else the type error ("string").
const char* CheckString(lua_State* L, int index, size_t* length = nullptr);
std::string CheckStdString(lua_State* L, int index);
inline void PushString(lua_State* L, std::string_view s) { lua_pushlstring(L, s.data(), s.size()); }

// The message-buffer push: the first `length` bytes of a `capacity`-byte array as a Lua string.
// Throws LuaScriptException "string length overflow" for 2147483392 bytes or more, and for a
// length outside 0..capacity; nothing is pushed then.
void PushMessageBuffer(lua_State* L, const uint8_t* bytes, size_t capacity, int64_t length);

// ---- 64-bit integers: a userdata with arithmetic, comparison and text form ------------
void PushInt64(lua_State* L, int64_t v);
void PushUInt64(lua_State* L, uint64_t v);
bool IsInt64(lua_State* L, int index) noexcept;  // the runtime's 64-bit value only
// The 64-bit value (numbers truncated and saturated) or 0 for anything else.
int64_t ToInt64Value(lua_State* L, int index) noexcept;
// A number or a 64-bit value; else the type error ("int64").
int64_t CheckInt64(lua_State* L, int index);
uint64_t CheckUInt64(lua_State* L, int index);

// ---- bytes and arrays ---------------------------------------------------------------------
// A Lua string's bytes (copied) or nil (empty, `present` false); else the type error ("bytes").
std::vector<uint8_t> CheckBytes(lua_State* L, int index, bool* present = nullptr);
// Whether the value is a runtime list (as byte arrays are pushed), which CheckBytes reads back.
bool IsByteList(lua_State* L, int index);
// A Lua array table (1..n) or a runtime list of strings / of host objects of `type`; nil gives
// an empty array. A wrong element is the type error naming the element kind.
std::vector<std::string> CheckStringArray(lua_State* L, int index);
std::vector<KestoEngine::Ref<KestoEngine::Object>> CheckObjectArray(
    lua_State* L, int index, const KestoEngine::TypeInfo& type);

// ---- Lua function and table references ------------------------------------------------
// nil gives null; else the type error ("function" / "table").
KestoEngine::Ref<LuaRef> CheckFunction(lua_State* L, int index);
KestoEngine::Ref<LuaRef> CheckTable(lua_State* L, int index);

// ---- value objects: copies of C++ value types under their type's table ----------------
// How the runtime copies and destroys a value type it only knows by its TypeInfo.
struct ValueOps {
  size_t size;
  size_t align;
  // Placement copy into raw memory; a null `src` default-constructs.
  void (*copy)(void* dst, const void* src);
  void (*assign)(void* dst, const void* src);
  void (*destroy)(void* p);
  // The value's own text form, or null for none (the type's name stands in).
  std::string (*text)(const void* p) = nullptr;
};
// Pushes a new value object holding a copy of `*src`.
void PushValue(lua_State* L, const KestoEngine::TypeInfo& type, const ValueOps& ops,
               const void* src);
// The value inside the value object at `index` when it is of `type`, else null.
void* ToValue(lua_State* L, int index, const KestoEngine::TypeInfo& type) noexcept;
// ToValue, or the type error naming `type`.
void* CheckValue(lua_State* L, int index, const KestoEngine::TypeInfo& type);
// Writes `*src` into the value object at `index` (the value-type rule's write-back).
void WriteBackValue(lua_State* L, int index, const KestoEngine::TypeInfo& type, const void* src);

// ---- Lua-side value kinds (tables with the metatables of tolk.lua) --------------------
enum class ValueKind {
  Vector2,
  Vector3,
  Vector4,
  Quaternion,
  Color,
  Ray,
  Bounds,
  RaycastHit,
  Touch
};
void PushVector2(lua_State* L, const glm::vec2& v);
void PushVector3(lua_State* L, const glm::vec3& v);
void PushVector4(lua_State* L, const glm::vec4& v);
void PushQuaternion(lua_State* L, const glm::quat& q);
void PushColor(lua_State* L, const Color& c);
void PushRay(lua_State* L, const Ray& r);
void PushBounds(lua_State* L, const Bounds& b);
void PushRaycastHit(lua_State* L, const RaycastHit& h);
void PushTouch(lua_State* L, const Touch& t);
// Read without a type check: missing components read as 0 (a non-table gives all zeros).
glm::vec2 ToVector2(lua_State* L, int index);
glm::vec3 ToVector3(lua_State* L, int index);
glm::vec4 ToVector4(lua_State* L, int index);
glm::quat ToQuaternion(lua_State* L, int index);
Color ToColor(lua_State* L, int index);
Ray ToRay(lua_State* L, int index);
Bounds ToBounds(lua_State* L, int index);
// A table carrying the kind's metatable.
bool IsValueKind(lua_State* L, int index, ValueKind kind) noexcept;

// ---- enumerations ---------------------------------------------------------------------
void PushEnum(lua_State* L, const KestoEngine::TypeInfo& type, int32_t value);
bool IsEnum(lua_State* L, int index, const KestoEngine::TypeInfo& type) noexcept;
// The value; nil throws NullReferenceException; a number or other value the type error.
int32_t CheckEnum(lua_State* L, int index, const KestoEngine::TypeInfo& type);

// ---- types (`typeof`) -----------------------------------------------------------------
void PushType(lua_State* L, const KestoEngine::TypeInfo* type);
// The host type of a type value, or null.
const KestoEngine::TypeInfo* ToType(lua_State* L, int index) noexcept;
const KestoEngine::TypeInfo* CheckType(lua_State* L, int index);

// ---- the text form registered as "__tostring" in every class table --------------------
int ToStringOf(lua_State* L);

}  // namespace tolk
