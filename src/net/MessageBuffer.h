// The byte-buffer value a received game message reaches scripts in: a view of the client's
// reused payload array, of which only the first `length` bytes count, valid during the call.
// Scripts see it as a string of those bytes (the runtime's message-buffer push).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tolk/binding/BindArgs.h"
#include "tolk/state/LuaException.h"

namespace RazEngine::WebGL {

struct MessageBuffer {
  const uint8_t* bytes = nullptr;
  size_t capacity = 0;  // bytes of the array
  int64_t length = 0;   // bytes that count
};

// The same view as the client's own receive callback hands it on: scripts see it as a byte
// array of the bytes that count (a copy, so nothing they keep points into the reused array).
struct MessageBytes : MessageBuffer {};

}  // namespace RazEngine::WebGL

namespace tolk::bind {

template <>
struct Arg<RazEngine::WebGL::MessageBuffer> {
  // A Lua string as a view, valid while the string is on the stack.
  static RazEngine::WebGL::MessageBuffer Check(lua_State* L, int i) {
    size_t n = 0;
    const char* s = CheckString(L, i, &n);
    return {reinterpret_cast<const uint8_t*>(s), n, static_cast<int64_t>(n)};
  }
  static bool Is(lua_State* L, int i) { return IsStringArg(L, i); }
  static void Push(lua_State* L, const RazEngine::WebGL::MessageBuffer& v) {
    PushMessageBuffer(L, v.bytes, v.capacity, v.length);
  }
  static const char* Name() { return "bytes"; }
};

template <>
struct Arg<RazEngine::WebGL::MessageBytes> {
  static RazEngine::WebGL::MessageBytes Check(lua_State* L, int i) {
    return {Arg<RazEngine::WebGL::MessageBuffer>::Check(L, i)};
  }
  static bool Is(lua_State* L, int i) { return IsStringArg(L, i); }
  static void Push(lua_State* L, const RazEngine::WebGL::MessageBytes& v) {
    if (v.length < 0 || static_cast<uint64_t>(v.length) > v.capacity || (v.length > 0 && !v.bytes))
      throw LuaScriptException("[tolk] message length outside its buffer");
    PushArray(L, std::vector<uint8_t>(v.bytes, v.bytes + v.length));
  }
  static const char* Name() { return "bytes"; }
};

}  // namespace tolk::bind
