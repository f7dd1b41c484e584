/*
 * Keeps Lua values reachable for the host through registry references, and handles calls and their
 * results. FromStack makes a new reference each time, while ForFunction shares one LuaRef per
 * function while it is live. A reference ends in DropHold, or in the destructor, which only queues
 * the number for a later unref. Results are read in order through NextResult, and a failed read or
 * call ends the call frame before it throws.
 */
#include "tolk/state/LuaRef.h"

#include "tolk/state/LuaException.h"
#include "tolk/state/StateData.h"
#include "tolk/values/Values.h"

namespace tolk {

KestoEngine::Ref<LuaRef> LuaRef::FromStack(lua_State* L, int index) {
  StateData* d = DataOf(L);
  if (!d) throw KestoEngine::InvalidOperationException("[tolk] not a runtime Lua state");
  lua_pushvalue(L, index);
  return d->MakeRef(luaL_ref(L, LUA_REGISTRYINDEX));
}

KestoEngine::Ref<LuaRef> LuaRef::ForFunction(lua_State* L, int index) {
  StateData* d = DataOf(L);
  if (!d) throw KestoEngine::InvalidOperationException("[tolk] not a runtime Lua state");
  // Made absolute because pushes follow: with five values on the stack, -1 becomes 5.
  // Pseudo-indices stay as they are.
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  lua_rawgeti(L, LUA_REGISTRYINDEX, d->fnRefsRef);
  lua_pushvalue(L, index);
  lua_rawget(L, -2);
  const int known = lua_isnumber(L, -1) ? static_cast<int>(lua_tointeger(L, -1)) : 0;
  lua_pop(L, 1);
  // The number found may outlive its LuaRef, so it counts only while liveRefs still has it.
  // Sharing adds a hold, which DropHold must take back.
  if (auto it = d->liveRefs.find(known); known > 0 && it != d->liveRefs.end()) {
    lua_pop(L, 1);
    it->second->AddHold();
    return KestoEngine::Ref<LuaRef>(it->second);
  }
  lua_pushvalue(L, index);
  const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pushvalue(L, index);
  lua_pushinteger(L, ref);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  KestoEngine::Ref<LuaRef> r = d->MakeRef(ref);
  // A plain pointer that owns nothing; DropHold and the destructor erase it before the number can
  // be reused.
  d->liveRefs[ref] = r.get();
  return r;
}

LuaRef::LuaRef(KestoEngine::Ref<StateLink> link, int ref)
    : link_(std::move(link)), L_(link_->main), ref_(ref) {
  saved_.reserve(4);  // nesting deeper than this is rare; no allocation on a plain call
}

void LuaRef::Push(lua_State* L) const {
  if (RefNumber() > 0)
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  else
    lua_pushnil(L);
}

void LuaRef::DelayedRelease() {
  StateData* d = link_->data;
  if (!d || ref_ <= 0) return;
  d->pendingRelease.emplace_back(this);
}

// Only the last hold frees the slot. Setting ref_ to 0 then makes Push give nil and keeps the
// destructor from queueing the number a second time.
void LuaRef::DropHold(lua_State* L) noexcept {
  if (ref_ > 0 && --holds_ <= 0) {
    if (link_->data) link_->data->liveRefs.erase(ref_);
    luaL_unref(L, LUA_REGISTRYINDEX, ref_);
    ref_ = 0;
  }
}

LuaRef::~LuaRef() {
  // Never unref from here: a destructor can run inside a Lua call. The collect step does it.
  if (StateData* d = link_->data; d && ref_ > 0) {
    // References from FromStack are not in liveRefs, so the entry is erased only if it is this
    // object.
    if (auto it = d->liveRefs.find(ref_); it != d->liveRefs.end() && it->second == this)
      d->liveRefs.erase(it);
    d->pendingUnref.push_back(ref_);
  }
}

void LuaRef::Reserve(int n) {
  lua_State* L = this->L();
  if (!L || n < 0 || !lua_checkstack(L, n)) throw LuaScriptException("[tolk] Lua stack overflow");
}

void LuaRef::ThrowDisposed() {
  throw LuaScriptException("[tolk] the Lua function has been disposed and cannot be called");
}

void LuaRef::SaveFrame() { saved_.push_back({top_, result_, L_}); }

void LuaRef::ThrowOverflow() { throw LuaScriptException("[tolk] Lua stack overflow"); }

// The message handler left "message\nstack traceback:..." on the stack.
void LuaRef::ThrowLuaError() {
  // The text is copied before EndCall, because the pointer belongs to a value on the Lua stack.
  size_t len = 0;
  const char* s = lua_tolstring(L_, -1, &len);
  std::string text = s ? std::string(s, len) : std::string("(error object is not a string)");
  EndCall();
  // "a.lua:3: bad\nstack traceback:..." splits into "a.lua:3: bad" and a traceback starting at
  // "stack traceback:"; the newline between them is dropped.
  const auto cut = text.find("\nstack traceback:");
  if (cut == std::string::npos) throw LuaException(text, "");
  throw LuaException(text.substr(0, cut), text.substr(cut + 1));
}

void LuaRef::Call() {
  CallFrame frame(*this);
  PCall();
}

void LuaRef::FailResult(int pos, const char* expected) {
  lua_State* L = this->L();
  // The type name is taken before EndCall, while the result is still on the stack.
  std::string got = L && pos <= lua_gettop(L) ? luaL_typename(L, pos) : "no value";
  EndCall();
  throw LuaScriptException(std::string("[tolk] bad result (") + expected + " expected, got " + got +
                           ")");
}

bool LuaRef::ReadBoolean() {
  const int pos = NextResult();
  lua_State* L = this->L();
  // No truthiness here: nil or a number is an error, not false or true.
  if (!L || pos > lua_gettop(L) || !lua_isboolean(L, pos)) FailResult(pos, "boolean");
  return lua_toboolean(L, pos) != 0;
}

std::string LuaRef::ReadString() {
  const int pos = NextResult();
  lua_State* L = this->L();
  if (!L || pos > lua_gettop(L)) FailResult(pos, "string");
  // Nil reads as an empty string, and a number is accepted and converted, since lua_isstring is
  // true for both strings and numbers.
  if (lua_isnil(L, pos)) return {};
  if (!lua_isstring(L, pos)) FailResult(pos, "string");
  size_t len = 0;
  const char* s = lua_tolstring(L, pos, &len);
  return std::string(s, len);
}

int64_t LuaRef::ReadInt64() {
  const int pos = NextResult();
  lua_State* L = this->L();
  // The runtime's 64-bit integer value, or a plain number.
  if (!L || pos > lua_gettop(L) || !(IsInt64(L, pos) || lua_type(L, pos) == LUA_TNUMBER))
    FailResult(pos, "int64");
  return ToInt64Value(L, pos);
}

uint64_t LuaRef::ReadUInt64() {
  const int pos = NextResult();
  lua_State* L = this->L();
  if (!L || pos > lua_gettop(L) || !(IsInt64(L, pos) || lua_type(L, pos) == LUA_TNUMBER))
    FailResult(pos, "uint64");
  // The cast keeps the bit pattern, so a signed -1 reads as 18446744073709551615.
  return static_cast<uint64_t>(ToInt64Value(L, pos));
}

KestoEngine::Object* LuaRef::ReadObject(const KestoEngine::TypeInfo& declared) {
  const int pos = NextResult();
  lua_State* L = this->L();
  if (!L || pos > lua_gettop(L)) FailResult(pos, declared.name);
  // Nil is a valid null result, while any other value that is not an object box fails. The
  // declared type only supplies the name in the error.
  if (lua_isnil(L, pos)) return nullptr;
  if (!IsObjectBox(L, pos)) FailResult(pos, declared.name);
  return ToObject(L, pos);
}

}  // namespace tolk
