/*
 * Turns a plain Lua table into typed C++ fields. The constructor checks the table and refuses
 * unknown keys up front, so the getters only meet missing or wrongly typed fields. A getter pushes
 * its field, takes what it needs and pops it before it throws, which leaves the Lua stack as it
 * was found. The reader keeps a stack index and not a reference, so the table must stay at that
 * index while the reader is in use.
 */
#include "tolk/values/Records.h"

#include <string_view>

#include "kesto/base/Exceptions.h"
#include "tolk/values/Numbers.h"
#include "tolk/values/Values.h"

namespace tolk {

namespace {
// Later pushes would shift a negative index, so it is made positive: -1 with 4 values on the stack
// becomes 4. Pseudo-indices pass unchanged.
int Absolute(lua_State* L, int index) {
  return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1;
}
}  // namespace

bool IsRecord(lua_State* L, int index) noexcept {
  if (!lua_istable(L, index)) return false;
  // lua_getmetatable pushes nothing when there is no metatable, so only the other path has to pop.
  if (!lua_getmetatable(L, index)) return true;
  lua_pop(L, 1);
  return false;
}

RecordReader::RecordReader(lua_State* L, int index, const char* kind,
                           std::initializer_list<const char*> keys)
    : L_(L), index_(Absolute(L, index)), kind_(kind) {
  if (!IsRecord(L, index_))
    throw KestoEngine::ArgumentException(std::string("a ") + kind +
                                         " is a table of named fields, not a " +
                                         luaL_typename(L, index_));
  lua_pushnil(L);
  while (lua_next(L, index_)) {
    // Only the value goes; lua_next needs the key left on top to find the next pair.
    lua_pop(L, 1);
    bool known = false;
    // The type is tested first because lua_tostring would turn a number key into a string in place
    // and upset the traversal.
    if (lua_type(L, -1) == LUA_TSTRING) {
      std::string_view key = lua_tostring(L, -1);
      for (const char* k : keys) known = known || key == k;
    }
    if (!known) {
      std::string key = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : luaL_typename(L, -1);
      lua_pop(L, 1);
      std::string list;
      for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
      throw KestoEngine::ArgumentException(std::string("a ") + kind + " has no field '" + key +
                                           "' (its fields: " + list + ")");
    }
  }
}

void RecordReader::Fail(const char* key, const std::string& what) const {
  throw KestoEngine::ArgumentException(std::string(kind_) + "." + key + ": " + what);
}

void RecordReader::Push(const char* key) const { lua_getfield(L_, index_, key); }

std::optional<double> RecordReader::Number(const char* key) const {
  Push(key);
  const int t = lua_type(L_, -1);
  const double v = lua_tonumber(L_, -1);
  lua_pop(L_, 1);
  if (t == LUA_TNIL) return std::nullopt;
  // Testing the type and not the conversion refuses numeric strings such as "12".
  if (t != LUA_TNUMBER) Fail(key, "a number expected");
  return v;
}

std::optional<int32_t> RecordReader::Int(const char* key) const {
  std::optional<double> v = Number(key);
  if (!v) return std::nullopt;
  return ToInt32(*v);
}

std::optional<bool> RecordReader::Boolean(const char* key) const {
  Push(key);
  const int t = lua_type(L_, -1);
  const bool v = lua_toboolean(L_, -1) != 0;
  lua_pop(L_, 1);
  if (t == LUA_TNIL) return std::nullopt;
  if (t != LUA_TBOOLEAN) Fail(key, "a boolean expected");
  return v;
}

std::optional<std::string> RecordReader::String(const char* key) const {
  Push(key);
  const int t = lua_type(L_, -1);
  std::string v = t == LUA_TSTRING ? lua_tostring(L_, -1) : "";
  lua_pop(L_, 1);
  if (t == LUA_TNIL) return std::nullopt;
  if (t != LUA_TSTRING) Fail(key, "a string expected");
  return v;
}

KestoEngine::Object* RecordReader::Object(const char* key,
                                          const KestoEngine::TypeInfo& type) const {
  Push(key);
  // Nil passes IsObjectOf and reads as null, so a missing field returns null without an error.
  const bool ok = IsObjectOf(L_, -1, type);
  KestoEngine::Object* o = ToObject(L_, -1);
  lua_pop(L_, 1);
  if (!ok) Fail(key, std::string("a ") + type.name + " expected");
  return o;
}

std::optional<int32_t> RecordReader::Enum(const char* key,
                                          const KestoEngine::TypeInfo& type) const {
  Push(key);
  std::optional<int32_t> v;
  if (IsEnum(L_, -1, type))
    v = CheckEnum(L_, -1, type);
  else if (lua_type(L_, -1) == LUA_TNUMBER)
    v = ToInt32(lua_tonumber(L_, -1));
  // A missing field and a wrong kind both leave `v` empty; this tells them apart.
  const bool missing = lua_isnil(L_, -1);
  lua_pop(L_, 1);
  if (!v && !missing) Fail(key, std::string("a ") + type.name + " expected");
  return v;
}

}  // namespace tolk
