#include "tolk/values/Variant.h"

#include "tolk/values/Values.h"

namespace tolk {

bool operator==(const Variant& a, const Variant& b) {
  using K = Variant::Kind;
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case K::Nil:
      return true;
    case K::Boolean:
      return a.boolean == b.boolean;
    case K::Number:
      return a.number == b.number;
    case K::String:
      return a.text == b.text;
    case K::Int64:
    case K::UInt64:
      return a.integer == b.integer;
    case K::Object:
      return a.object == b.object;
    case K::LuaValue:
      return a.lua == b.lua || (a.lua && b.lua && a.lua->RefNumber() == b.lua->RefNumber());
    case K::Ray:
      return a.ray.origin == b.ray.origin && a.ray.direction == b.ray.direction;
    case K::Bounds:
      return a.bounds.center == b.bounds.center && a.bounds.extents == b.bounds.extents;
    default:
      return a.vec == b.vec;
  }
}

Variant ToVariant(lua_State* L, int index) {
  using K = Variant::Kind;
  Variant v;
  switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL:
      return v;
    case LUA_TBOOLEAN:
      return Variant(lua_toboolean(L, index) != 0);
    case LUA_TNUMBER:
      return Variant(static_cast<double>(lua_tonumber(L, index)));
    case LUA_TSTRING: {
      size_t len = 0;
      const char* s = lua_tolstring(L, index, &len);
      return Variant(std::string(s, len));
    }
    case LUA_TTABLE: {
      struct Kinds {
        ValueKind kind;
        K variant;
      } kinds[] = {{ValueKind::Vector3, K::Vector3}, {ValueKind::Vector2, K::Vector2},
                   {ValueKind::Vector4, K::Vector4}, {ValueKind::Quaternion, K::Quaternion},
                   {ValueKind::Color, K::Color},     {ValueKind::Ray, K::Ray},
                   {ValueKind::Bounds, K::Bounds}};
      for (const Kinds& k : kinds) {
        if (!IsValueKind(L, index, k.kind)) continue;
        v.kind = k.variant;
        switch (k.kind) {
          case ValueKind::Vector2:
            v.vec = glm::vec4(ToVector2(L, index), 0, 0);
            break;
          case ValueKind::Vector3:
            v.vec = glm::vec4(ToVector3(L, index), 0);
            break;
          case ValueKind::Color: {
            const Color c = ToColor(L, index);
            v.vec = {c.r, c.g, c.b, c.a};
            break;
          }
          case ValueKind::Ray:
            v.ray = ToRay(L, index);
            break;
          case ValueKind::Bounds:
            v.bounds = ToBounds(L, index);
            break;
          default:
            v.vec = ToVector4(L, index);
            break;
        }
        return v;
      }
      break;
    }
    case LUA_TUSERDATA:
      if (KestoEngine::Object* o = ToObject(L, index)) return Variant(o);
      if (IsInt64(L, index)) {
        v.kind = K::Int64;
        v.integer = ToInt64Value(L, index);
        return v;
      }
      break;
    default:
      break;
  }
  v.kind = K::LuaValue;
  v.lua = lua_isfunction(L, index) ? LuaRef::ForFunction(L, index) : LuaRef::FromStack(L, index);
  return v;
}

void PushVariant(lua_State* L, const Variant& v) {
  using K = Variant::Kind;
  switch (v.kind) {
    case K::Nil:
      lua_pushnil(L);
      break;
    case K::Boolean:
      lua_pushboolean(L, v.boolean);
      break;
    case K::Number:
      lua_pushnumber(L, v.number);
      break;
    case K::String:
      PushString(L, v.text);
      break;
    case K::Int64:
      PushInt64(L, v.integer);
      break;
    case K::UInt64:
      PushUInt64(L, static_cast<uint64_t>(v.integer));
      break;
    case K::Object:
      PushObject(L, v.object.get());
      break;
    case K::LuaValue:
      if (v.lua)
        v.lua->Push(L);
      else
        lua_pushnil(L);
      break;
    case K::Vector2:
      PushVector2(L, {v.vec.x, v.vec.y});
      break;
    case K::Vector3:
      PushVector3(L, {v.vec.x, v.vec.y, v.vec.z});
      break;
    case K::Vector4:
      PushVector4(L, v.vec);
      break;
    case K::Quaternion:
      PushQuaternion(L, glm::quat(v.vec.w, v.vec.x, v.vec.y, v.vec.z));
      break;
    case K::Color:
      PushColor(L, {v.vec.x, v.vec.y, v.vec.z, v.vec.w});
      break;
    case K::Ray:
      PushRay(L, v.ray);
      break;
    case K::Bounds:
      PushBounds(L, v.bounds);
      break;
  }
}

}  // namespace tolk
