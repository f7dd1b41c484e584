// The "struct" module: pack, unpack and size of binary records described by a format string.
//
// Format letters: '<' little endian, '>' big endian, '=' native, '!N' align to at most N bytes
// ('!' alone: the native maximum), 'x' one zero byte, 'b'/'B' signed/unsigned char, 'h'/'H'
// short, 'i'/'I' int ('iN' an N-byte int, 1..8), 'l'/'L' 8-byte long, 'f' float, 'd' double,
// 's' zero-terminated string, 'cN' N bytes of string ('c0' takes its length from the preceding
// integer when unpacking, and the whole string when packing), ' ' ignored.
#include <lua.hpp>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "tolk/state/LuaState.h"
#include "tolk/values/Numbers.h"

namespace tolk {
namespace {

constexpr int kMaxIntSize = 8;
constexpr size_t kNativeAlign = alignof(double);

struct Header {
  bool little = true;
  size_t align = 1;
};

bool ReadCount(const char*& fmt, size_t& out) {
  if (!std::isdigit(static_cast<unsigned char>(*fmt))) return false;
  size_t n = 0;
  while (std::isdigit(static_cast<unsigned char>(*fmt))) {
    n = n * 10 + static_cast<size_t>(*fmt++ - '0');
    if (n > 0x7fffffff) n = 0x7fffffff;
  }
  out = n;
  return true;
}

// The size of the next option (0 for ones that take no room) and moves `fmt` past it.
size_t OptionSize(lua_State* L, char opt, const char*& fmt) {
  size_t n = 0;
  switch (opt) {
    case 'B':
    case 'b':
      return 1;
    case 'H':
    case 'h':
      return 2;
    case 'L':
    case 'l':
      return 8;
    case 'f':
      return sizeof(float);
    case 'd':
      return sizeof(double);
    case 'x':
      return 1;
    case 'c':
      return ReadCount(fmt, n) ? n : 1;
    case 'i':
    case 'I':
      if (!ReadCount(fmt, n)) return 4;
      if (n < 1 || n > kMaxIntSize)
        luaL_error(L, "integral size %d is out of limits [1, %d]", static_cast<int>(n),
                   kMaxIntSize);
      return n;
    default:
      return 0;
  }
}

size_t Gap(size_t pos, size_t size, const Header& h, char opt) {
  if (h.align <= 1 || opt == 'c' || opt == 's' || opt == 'x') return 0;
  size_t a = size < h.align ? size : h.align;
  if (a == 0 || (a & (a - 1)) != 0) return 0;
  return (a - (pos & (a - 1))) & (a - 1);
}

// Handles the options that change the header; false for all others.
bool HeaderOption(lua_State* L, char opt, const char*& fmt, Header& h) {
  switch (opt) {
    case ' ':
      return true;
    case '<':
      h.little = true;
      return true;
    case '>':
      h.little = false;
      return true;
    case '=':
      h.little = std::endian::native == std::endian::little;
      return true;
    case '!': {
      size_t n = 0;
      h.align = ReadCount(fmt, n) ? n : kNativeAlign;
      if (h.align == 0 || (h.align & (h.align - 1)) != 0)
        luaL_error(L, "alignment %d is not a power of 2", static_cast<int>(h.align));
      return true;
    }
    default:
      return false;
  }
}

bool IsDataOption(char opt) { return std::strchr("bBhHiIlLfdxcs", opt) != nullptr; }

[[noreturn]] void BadOption(lua_State* L, char opt) {
  luaL_error(L, "invalid format option '%c'", opt);
  __builtin_unreachable();
}

// Applies the header options up to the next data option, moves `fmt` past it and returns its
// letter; '\0' at the end of the format. A letter that is no option raises.
char NextDataOption(lua_State* L, const char*& fmt, Header& h) {
  while (*fmt) {
    const char opt = *fmt++;
    if (HeaderOption(L, opt, fmt, h)) continue;
    if (!IsDataOption(opt)) BadOption(L, opt);
    return opt;
  }
  return '\0';
}

// What a data option stands for in the record.
enum class Kind { Pad, Int, Float, Double, Chars, Text };

Kind KindOf(char opt) {
  switch (opt) {
    case 'x':
      return Kind::Pad;
    case 'f':
      return Kind::Float;
    case 'd':
      return Kind::Double;
    case 'c':
      return Kind::Chars;
    case 's':
      return Kind::Text;
    default:  // b B h H l L i I
      return Kind::Int;
  }
}

void PutInt(luaL_Buffer* b, uint64_t v, bool little, size_t size) {
  char buf[kMaxIntSize];
  for (size_t i = 0; i < size; ++i) {
    buf[little ? i : size - 1 - i] = static_cast<char>(v & 0xff);
    v >>= 8;
  }
  luaL_addlstring(b, buf, size);
}

uint64_t GetInt(const char* p, bool little, size_t size, bool isSigned) {
  uint64_t v = 0;
  for (size_t i = 0; i < size; ++i)
    v = (v << 8) | static_cast<unsigned char>(p[little ? size - 1 - i : i]);
  if (isSigned && size < 8) {
    const uint64_t mask = uint64_t{1} << (size * 8 - 1);
    v = (v ^ mask) - mask;
  }
  return v;
}

// Reverses the bytes of a float or double when `little` is not the machine's own order.
void ToOrder(char* buf, size_t size, bool little) {
  if (little != (std::endian::native == std::endian::little)) std::reverse(buf, buf + size);
}

void PutBytes(luaL_Buffer* b, const void* p, size_t size, bool little) {
  char buf[8];
  std::memcpy(buf, p, size);
  ToOrder(buf, size, little);
  luaL_addlstring(b, buf, size);
}

// A float or double read from `p` in the given byte order.
template <class F>
F GetFloating(const char* p, bool little) {
  char buf[sizeof(F)];
  std::memcpy(buf, p, sizeof buf);
  ToOrder(buf, sizeof buf, little);
  F out;
  std::memcpy(&out, buf, sizeof out);
  return out;
}

int Pack(lua_State* L) {
  const char* fmt = luaL_checkstring(L, 1);
  Header h;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  int arg = 2;
  size_t total = 0;
  while (const char opt = NextDataOption(L, fmt, h)) {
    size_t size = OptionSize(L, opt, fmt);
    for (size_t gap = Gap(total, size, h, opt); gap > 0; --gap, ++total) luaL_addchar(&b, '\0');
    switch (KindOf(opt)) {
      case Kind::Pad:
        luaL_addchar(&b, '\0');
        break;
      case Kind::Int: {
        const double n = luaL_checknumber(L, arg++);
        const bool isSigned = std::islower(static_cast<unsigned char>(opt));
        const uint64_t v = isSigned || n < 0 ? static_cast<uint64_t>(ToInt64(n)) : ToUInt64(n);
        PutInt(&b, v, h.little, size);
        break;
      }
      case Kind::Float: {
        const float f = ToFloat(luaL_checknumber(L, arg++));
        PutBytes(&b, &f, sizeof f, h.little);
        break;
      }
      case Kind::Double: {
        const double d = luaL_checknumber(L, arg++);
        PutBytes(&b, &d, sizeof d, h.little);
        break;
      }
      case Kind::Chars:
      case Kind::Text: {
        size_t len = 0;
        const char* s = luaL_checklstring(L, arg++, &len);
        if (opt == 's') {
          luaL_addlstring(&b, s, len);
          luaL_addchar(&b, '\0');
          size = len + 1;
        } else {
          if (size == 0) size = len;
          if (len < size) luaL_error(L, "string too short for 'c%d'", static_cast<int>(size));
          luaL_addlstring(&b, s, size);
        }
        break;
      }
    }
    total += size;
  }
  luaL_pushresult(&b);
  return 1;
}

int Unpack(lua_State* L) {
  const char* fmt = luaL_checkstring(L, 1);
  size_t len = 0;
  const char* data = luaL_checklstring(L, 2, &len);
  const double start = luaL_optnumber(L, 3, 1);
  if (!(start >= 1) || start > static_cast<double>(len) + 1)
    return luaL_argerror(L, 3, "offset out of range");
  size_t pos = static_cast<size_t>(start) - 1;
  Header h;
  int results = 0;
  uint64_t lastInt = 0;
  while (const char opt = NextDataOption(L, fmt, h)) {
    size_t size = OptionSize(L, opt, fmt);
    pos += Gap(pos, size, h, opt);
    if (opt == 'c' && size == 0) {
      if (results == 0 || !lua_isnumber(L, -1)) luaL_error(L, "'c0' needs a preceding length");
      size = static_cast<size_t>(lastInt);
      lua_pop(L, 1);
      --results;
    }
    if (opt == 's') {
      const void* end = pos <= len ? std::memchr(data + pos, '\0', len - pos) : nullptr;
      if (!end) luaL_error(L, "unfinished string in data");
      size = static_cast<size_t>(static_cast<const char*>(end) - (data + pos)) + 1;
    }
    if (size > len || pos > len - size) luaL_error(L, "data string too short");
    luaL_checkstack(L, 2, "too many results");
    switch (KindOf(opt)) {
      case Kind::Pad:
        break;
      case Kind::Int: {
        const bool isSigned = std::islower(static_cast<unsigned char>(opt));
        lastInt = GetInt(data + pos, h.little, size, isSigned);
        lua_pushnumber(L, isSigned ? static_cast<double>(static_cast<int64_t>(lastInt))
                                   : static_cast<double>(lastInt));
        ++results;
        break;
      }
      case Kind::Float:
        lua_pushnumber(L, GetFloating<float>(data + pos, h.little));
        ++results;
        break;
      case Kind::Double:
        lua_pushnumber(L, GetFloating<double>(data + pos, h.little));
        ++results;
        break;
      case Kind::Chars:
        lua_pushlstring(L, data + pos, size);
        ++results;
        break;
      case Kind::Text:
        lua_pushlstring(L, data + pos, size - 1);
        ++results;
        break;
    }
    pos += size;
  }
  lua_pushnumber(L, static_cast<double>(pos + 1));
  return results + 1;
}

int Size(lua_State* L) {
  const char* fmt = luaL_checkstring(L, 1);
  Header h;
  size_t pos = 0;
  while (const char opt = NextDataOption(L, fmt, h)) {
    if (opt == 's') luaL_argerror(L, 1, "options 's' and 'c0' have no fixed size");
    const size_t size = OptionSize(L, opt, fmt);
    if (opt == 'c' && size == 0) luaL_argerror(L, 1, "options 's' and 'c0' have no fixed size");
    pos += Gap(pos, size, h, opt) + size;
  }
  lua_pushnumber(L, static_cast<double>(pos));
  return 1;
}

}  // namespace

int OpenStruct(lua_State* L) {
  static const luaL_Reg functions[] = {
      {"pack", Pack}, {"unpack", Unpack}, {"size", Size}, {nullptr, nullptr}};
  luaL_register(L, "struct", functions);
  return 1;
}

}  // namespace tolk
