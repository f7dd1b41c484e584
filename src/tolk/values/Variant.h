// A host value of no fixed kind ("any value"), converted to and from Lua by the variant rule:
// nil, booleans, numbers and strings map to themselves, the Lua-side value kinds to their
// values, host objects and 64-bit integers to theirs, other tables, functions and threads to
// references.
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <string>

#include "kesto/base/objects/Object.h"
#include "tolk/state/LuaRef.h"
#include "tolk/values/ValueKinds.h"

namespace tolk {

struct Variant {
  enum class Kind {
    Nil,
    Boolean,
    Number,
    String,
    Int64,
    UInt64,
    Object,
    LuaValue,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Ray,
    Bounds
  };
  Kind kind = Kind::Nil;
  bool boolean = false;
  double number = 0;
  int64_t integer = 0;  // Int64 and UInt64 (as bits)
  std::string text;
  KestoEngine::Ref<KestoEngine::Object> object;
  KestoEngine::Ref<LuaRef>
      lua;           // a table that is no value kind, a function, a thread, a foreign userdata
  glm::vec4 vec{0};  // vectors, quaternion (x y z w), colour (r g b a)
  Ray ray;
  Bounds bounds;

  Variant() = default;
  Variant(bool b) : kind(Kind::Boolean), boolean(b) {}
  Variant(double n) : kind(Kind::Number), number(n) {}
  Variant(int n) : kind(Kind::Number), number(n) {}
  Variant(std::string s) : kind(Kind::String), text(std::move(s)) {}
  Variant(const char* s) : kind(Kind::String), text(s) {}
  Variant(KestoEngine::Object* o) : kind(o ? Kind::Object : Kind::Nil), object(o) {}

  bool IsNil() const noexcept { return kind == Kind::Nil; }
  // Same kind and value; objects and references by identity.
  friend bool operator==(const Variant& a, const Variant& b);
};

Variant ToVariant(lua_State* L, int index);
// Pushes by the push rule of the value's actual kind; a destroyed engine object is nil.
void PushVariant(lua_State* L, const Variant& v);

}  // namespace tolk
