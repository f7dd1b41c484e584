/*
 * Carries values between Lua and C++: the Push functions put a host value on the Lua stack, the To
 * functions read one leniently, and the Check functions raise an error on a mismatch. Host
 * objects, value objects, enumerations, 64-bit integers and types travel as userdata whose first
 * word tells the kind of box; vectors, colours and the like travel as tables. Metatables and
 * interned keys sit in the StateData of the Lua state, so the Open functions must run before the
 * values that need them are pushed. An identity map and a weak table let repeated pushes of one
 * object yield the same userdata.
 */
#include "tolk/values/Values.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>
#include <utility>

#include "kesto/base/Log.h"
#include "kesto/base/objects/EngineObject.h"
#include "tolk/Collections.h"
#include "tolk/state/Errors.h"
#include "tolk/state/LuaException.h"
#include "tolk/state/LuaRef.h"
#include "tolk/state/StateData.h"
#include "tolk/values/Numbers.h"

namespace tolk {
using KestoEngine::Object;
using KestoEngine::TypeInfo;

namespace {

template <class Box>
Box* BoxAt(lua_State* L, int index, uint32_t kind) noexcept {
  // The size is tested before the header is read, since userdata of other libraries may be shorter
  // than a box. Light userdata has a type of its own and fails the first test.
  if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) < sizeof(Box)) return nullptr;
  auto* b = static_cast<Box*>(lua_touserdata(L, index));
  return b->header.kind == kind ? b : nullptr;
}

// The value lies inline from `storage` on, so a box is allocated with the offset of `storage` plus
// the value's size. That can be less than sizeof(ValueBox): on a 64-bit build a 1-byte value takes
// 25 bytes and the struct 32. Readers of this box therefore compare against offsetof and do not go
// through BoxAt.
struct ValueBox {
  BoxHeader header;
  const TypeInfo* type;
  const ValueOps* ops;
  alignas(8) unsigned char storage[1];  // Lua aligns userdata to 8 bytes only
};

struct EnumBox {
  BoxHeader header;
  const TypeInfo* type;
  int32_t value;
};

// `value` holds the bare 64 bits and `isUnsigned` tells how to read them: the largest uint64 is
// stored as -1 with the flag set.
struct Int64Box {
  BoxHeader header;
  bool isUnsigned;
  int64_t value;
};

struct TypeBox {
  BoxHeader header;
  const TypeInfo* type;
};

[[noreturn]] void TypeError(lua_State* L, int index, const char* expected) {
  // A value assigned to a variable: named by the variable, which the class's assignment keeps
  // third, rather than by the metamethod that took it.
  lua_Debug ar;
  if (index == 2 && lua_type(L, 3) == LUA_TSTRING && lua_getstack(L, 0, &ar) &&
      lua_getinfo(L, "n", &ar) && ar.name && std::strcmp(ar.name, "__newindex") == 0)
    luaL_error(L, "bad value for '%s' (%s expected, got %s)", lua_tostring(L, 3), expected,
               luaL_typename(L, 2));
  // This call raises a Lua error and does not come back, which is why callers use the checked
  // value right after their test.
  luaL_typerror(L, index, expected);
  __builtin_unreachable();
}

StateData& Data(lua_State* L) {
  StateData* d = DataOf(L);
  if (!d) {
    luaL_error(L, "[tolk] not a runtime Lua state");
    __builtin_unreachable();
  }
  return *d;
}

// A reference that was not made yet (LUA_NOREF or 0) pushes nil, and lua_setmetatable then leaves
// the value without a metatable.
void PushMeta(lua_State* L, int ref) {
  if (ref > 0)
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  else
    lua_pushnil(L);
}

}  // namespace

// ---- host objects ------------------------------------------------------------------------

void PushObject(lua_State* L, Object* o) {
  // A destroyed object reaches the script as nil, even if an older userdata for it is still
  // around.
  if (!o || o->IsDestroyed()) {
    lua_pushnil(L);
    return;
  }
  StateData& d = Data(L);
  // Three slots cover the deepest point here: the weak table, the new box, and its metatable or
  // copy.
  luaL_checkstack(L, 3, "[tolk] stack overflow");
  lua_rawgeti(L, LUA_REGISTRYINDEX, d.weakRef);
  auto it = d.identity.find(o);
  if (it != d.identity.end()) {
    lua_rawgeti(L, -1, it->second);
    // The map can still name a slot whose weak entry is already nil, because Lua clears weak
    // values before it runs the finalizer. A new box is then made below.
    if (!lua_isnil(L, -1)) {
      lua_remove(L, -2);
      return;
    }
    lua_pop(L, 1);
  }
  const int meta = MetaForPush(d, o->Type());
  // A fresh number for the new box lets BoxGc tell an old box from its replacement. If box 7 of an
  // object was collected and box 12 took over, the late finalizer of 7 finds 12 in the map and
  // leaves the entry alone.
  const int slot = d.nextSlot++;
  auto* box = new (lua_newuserdata(L, sizeof(ObjectBoxData)))
      ObjectBoxData{{kObjectBox}, KestoEngine::Ref<Object>(o), slot};
  (void)box;
  lua_rawgeti(L, LUA_REGISTRYINDEX, meta);
  lua_setmetatable(L, -2);
  lua_pushvalue(L, -1);
  // The weak table is third from the top here, under the box and its copy; the copy is consumed
  // and the box stays as the result.
  lua_rawseti(L, -3, slot);
  lua_remove(L, -2);
  d.identity[o] = slot;
}

bool IsObjectBox(lua_State* L, int index) noexcept {
  return BoxAt<ObjectBoxData>(L, index, kObjectBox) != nullptr;
}

Object* ToObject(lua_State* L, int index) noexcept {
  auto* b = BoxAt<ObjectBoxData>(L, index, kObjectBox);
  return b ? b->ref.get() : nullptr;
}

bool IsGone(const Object* o) noexcept {
  if (!o || o->IsDestroyed()) return true;
  using KestoEngine::EngineObject;
  // For an engine object IsDestroyed is not enough, it must also report that it exists. The type
  // test makes the downcast valid.
  return o->Is<EngineObject>() && !static_cast<const EngineObject*>(o)->Exists();
}

// Values that are not host objects, such as 0, false or a table, count as neither null nor gone.
bool IsNullOrGone(lua_State* L, int index) noexcept {
  if (lua_isnoneornil(L, index)) return true;
  Object* o = ToObject(L, index);
  return o && IsGone(o);
}

// Nil passes as a null object of whatever type is asked for, and derived types pass too. An absent
// argument is not nil to lua_isnil, so it fails.
bool IsObjectOf(lua_State* L, int index, const TypeInfo& type) noexcept {
  if (lua_isnil(L, index)) return true;
  Object* o = ToObject(L, index);
  return o && o->Type().IsA(type);
}

// Fails in two ways, and callers must be ready for both: a value that is no object box raises a
// Lua argument error, while an object of the wrong type throws the C++ InvalidCastException. Nil
// is accepted and gives null.
Object* CheckObject(lua_State* L, int index, const TypeInfo& type) {
  // One type query serves the nil test and the box test.
  const int t = lua_type(L, index);
  if (t == LUA_TNIL) return nullptr;
  auto* b = t == LUA_TUSERDATA && lua_objlen(L, index) >= sizeof(ObjectBoxData)
                ? static_cast<ObjectBoxData*>(lua_touserdata(L, index))
                : nullptr;
  if (!b || b->header.kind != kObjectBox) TypeError(L, index, type.name);
  Object* o = b->ref.get();
  if (!o->Type().IsA(type))
    throw KestoEngine::InvalidCastException(std::string("Specified cast is not valid: ") +
                                            o->Type().name + " is not " + type.name);
  return o;
}

// Finalizes object and value boxes; the other kinds hold plain data and fall through. Setting
// `kind` to 0 makes later reads of the same userdata fail their kind test, and a second run do
// nothing.
int BoxGc(lua_State* L) {
  if (lua_type(L, 1) != LUA_TUSERDATA || lua_objlen(L, 1) < sizeof(BoxHeader)) return 0;
  auto* h = static_cast<BoxHeader*>(lua_touserdata(L, 1));
  if (h->kind == kObjectBox && lua_objlen(L, 1) >= sizeof(ObjectBoxData)) {
    auto* b = static_cast<ObjectBoxData*>(lua_touserdata(L, 1));
    StateData* d = DataOf(L);
    if (d && b->ref) {
      auto it = d->identity.find(b->ref.get());
      if (it != d->identity.end() && it->second == b->slot) d->identity.erase(it);
      // The object is released at the collect step, outside garbage collection.
      d->collectedObjects.push_back(std::move(b->ref));
    }
    // When DataOf found no state, the reference was not moved out above and this destructor drops
    // it at once.
    b->~ObjectBoxData();
    h->kind = 0;
  } else if (h->kind == kValueBox) {
    auto* b = static_cast<ValueBox*>(lua_touserdata(L, 1));
    b->ops->destroy(b->storage);
    h->kind = 0;
  }
  return 0;
}

// ---- numbers, booleans, strings ----------------------------------------------------------

double CheckNumber(lua_State* L, int index) {
  // lua_tonumber gives 0 for anything that is not a number; only a 0 needs the second look.
  const double n = lua_tonumber(L, index);
  // Numeric strings are accepted: "12" gives 12 at once, and "0" gives 0 but passes lua_isnumber.
  // NaN is not equal to 0, so it goes straight through.
  if (n == 0 && !lua_isnumber(L, index)) TypeError(L, index, "number");
  return n;
}

// The fraction is cut and not rounded: 3.9 gives 3 and -3.9 gives -3. NaN gives 0.
int32_t CheckInt32(lua_State* L, int index) { return ToInt32(CheckNumber(L, index)); }

// Strict on purpose of type: nil and numbers are refused and not judged by Lua's truth rules.
bool CheckBoolean(lua_State* L, int index) {
  if (!lua_isboolean(L, index)) TypeError(L, index, "boolean");
  return lua_toboolean(L, index) != 0;
}

// Nil counts because CheckString reads it as a null string. Numbers do not count here, although
// CheckString would convert them.
bool IsStringArg(lua_State* L, int index) noexcept {
  const int t = lua_type(L, index);
  return t == LUA_TSTRING || t == LUA_TNIL;
}

// Nil gives a null pointer with length 0. A number is converted by lua_tolstring in place, so the
// stack slot holds a string afterwards. The returned bytes belong to Lua and last while that value
// stays on the stack.
const char* CheckString(lua_State* L, int index, size_t* length) {
  const int t = lua_type(L, index);
  if (t == LUA_TSTRING || t == LUA_TNUMBER) return lua_tolstring(L, index, length);
  if (t == LUA_TNIL) {
    if (length) *length = 0;
    return nullptr;
  }
  // Names the host type in the message, where the general error would only say userdata.
  if (Object* o = ToObject(L, index)) {
    const std::string msg = std::string("string expected, got ") + o->Type().name;
    luaL_argerror(L, index, msg.c_str());
  }
  TypeError(L, index, "string");
}

// Nil becomes an empty string, so a caller that must tell the two apart needs CheckString.
// Building from the length keeps zero bytes inside the text.
std::string CheckStdString(lua_State* L, int index) {
  size_t len = 0;
  const char* s = CheckString(L, index, &len);
  return s ? std::string(s, len) : std::string();
}

void PushMessageBuffer(lua_State* L, const uint8_t* bytes, size_t capacity, int64_t length) {
  if (length >= 2147483392) throw LuaScriptException("string length overflow");
  // The negative test comes first because the cast to unsigned would turn -1 into a huge number. A
  // null pointer is accepted only with length 0.
  if (length < 0 || static_cast<uint64_t>(length) > capacity || (length > 0 && !bytes))
    throw LuaScriptException("[tolk] message length outside its buffer");
  // lua_checkstack reports by its result, where luaL_checkstack would raise a Lua error, so this
  // failure too leaves as a C++ exception.
  if (!lua_checkstack(L, 1)) throw LuaScriptException("[tolk] Lua stack overflow");
  lua_pushlstring(L, reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
}

// ---- 64-bit integers ---------------------------------------------------------------------

namespace {
void PushInt64Box(lua_State* L, int64_t v, bool isUnsigned) {
  StateData& d = Data(L);
  auto* b = static_cast<Int64Box*>(lua_newuserdata(L, sizeof(Int64Box)));
  b->header.kind = kInt64Box;
  b->isUnsigned = isUnsigned;
  b->value = v;
  PushMeta(L, d.int64Meta);
  lua_setmetatable(L, -2);
}
}  // namespace

void PushInt64(lua_State* L, int64_t v) { PushInt64Box(L, v, false); }
// The cast keeps the bits, and the flag restores the meaning when the box is read.
void PushUInt64(lua_State* L, uint64_t v) { PushInt64Box(L, static_cast<int64_t>(v), true); }

bool IsInt64(lua_State* L, int index) noexcept {
  return BoxAt<Int64Box>(L, index, kInt64Box) != nullptr;
}

// The lenient reader: a plain number is truncated and saturated, and anything else gives 0 instead
// of an error.
int64_t ToInt64Value(lua_State* L, int index) noexcept {
  if (auto* b = BoxAt<Int64Box>(L, index, kInt64Box)) return b->value;
  if (lua_type(L, index) == LUA_TNUMBER) return ToInt64(lua_tonumber(L, index));
  return 0;
}

int64_t CheckInt64(lua_State* L, int index) {
  if (auto* b = BoxAt<Int64Box>(L, index, kInt64Box)) return b->value;
  if (lua_type(L, index) == LUA_TNUMBER) return ToInt64(lua_tonumber(L, index));
  TypeError(L, index, "int64");
}

// A box hands over its bits whatever its flag says, so a signed -1 reads as 18446744073709551615.
// A plain number goes through ToUInt64, where -1 becomes 0.
uint64_t CheckUInt64(lua_State* L, int index) {
  if (auto* b = BoxAt<Int64Box>(L, index, kInt64Box)) return static_cast<uint64_t>(b->value);
  if (lua_type(L, index) == LUA_TNUMBER) return ToUInt64(lua_tonumber(L, index));
  TypeError(L, index, "uint64");
}

namespace {
// Both operands as 64-bit values; the result is unsigned when either is.
bool Operands(lua_State* L, int64_t& a, int64_t& b) {
  // The boxes are looked up apart from the values because only they can make the result unsigned.
  // A plain number is truncated first: int64 10 plus 2.9 gives 12.
  auto* x = BoxAt<Int64Box>(L, 1, kInt64Box);
  auto* y = BoxAt<Int64Box>(L, 2, kInt64Box);
  if (!x && !lua_isnumber(L, 1)) TypeError(L, 1, "int64");
  if (!y && !lua_isnumber(L, 2)) TypeError(L, 2, "int64");
  a = ToInt64Value(L, 1);
  b = ToInt64Value(L, 2);
  return (x && x->isUnsigned) || (y && y->isUnsigned);
}

// Wrapping arithmetic, done on unsigned values so overflow is defined.
int Int64Arith(lua_State* L, char op) {
  int64_t a, b;
  const bool u = Operands(L, a, b);
  const uint64_t ua = static_cast<uint64_t>(a), ub = static_cast<uint64_t>(b);
  uint64_t r = 0;
  switch (op) {
    case '+':
      // Addition, subtraction and multiplication give the same bits for signed and unsigned
      // operands, so only division looks at `u`. The largest uint64 plus 1 wraps to 0.
      r = ua + ub;
      break;
    case '-':
      r = ua - ub;
      break;
    case '*':
      r = ua * ub;
      break;
    default:
      // Covers both division and remainder, and must come before either, since integer division by
      // zero is undefined in C++.
      if (b == 0) return luaL_error(L, "[tolk] int64 division by zero");
      if (u) {
        r = op == '/' ? ua / ub : ua % ub;
      } else if (a == INT64_MIN && b == -1) {
        r = op == '/' ? ua : 0;  // wraps as the hardware would, without the trap
      } else {
        // Signed division truncates towards zero: -7 / 2 gives -3 and -7 % 2 gives -1, where plain
        // Lua numbers give -3.5 and 1.
        r = static_cast<uint64_t>(op == '/' ? a / b : a % b);
      }
  }
  PushInt64Box(L, static_cast<int64_t>(r), u);
  return 1;
}
int Int64Add(lua_State* L) { return Int64Arith(L, '+'); }
int Int64Sub(lua_State* L) { return Int64Arith(L, '-'); }
int Int64Mul(lua_State* L) { return Int64Arith(L, '*'); }
int Int64Div(lua_State* L) { return Int64Arith(L, '/'); }
int Int64Mod(lua_State* L) { return Int64Arith(L, '%'); }
int Int64Unm(lua_State* L) {
  auto* x = BoxAt<Int64Box>(L, 1, kInt64Box);
  // Subtracting from zero as unsigned is defined even for the smallest int64, which stays itself.
  // An unsigned 1 becomes 18446744073709551615.
  PushInt64Box(L, static_cast<int64_t>(0 - static_cast<uint64_t>(x ? x->value : 0)),
               x && x->isUnsigned);
  return 1;
}
// Compares the bits without regard to the flag, so int64 -1 equals uint64 18446744073709551615.
// Lua does not call __eq for operands of different types, so a box compared with a plain 5 is
// unequal without reaching this.
int Int64Eq(lua_State* L) {
  int64_t a, b;
  Operands(L, a, b);
  lua_pushboolean(L, a == b);
  return 1;
}
// One unsigned operand makes the whole comparison unsigned: int64 -1 < uint64 1 is false, because
// -1 then reads as the largest value.
int Int64Lt(lua_State* L) {
  int64_t a, b;
  const bool u = Operands(L, a, b);
  lua_pushboolean(L, u ? static_cast<uint64_t>(a) < static_cast<uint64_t>(b) : a < b);
  return 1;
}
// Needs the same choice of signedness as Int64Lt, or the two orderings would contradict each
// other.
int Int64Le(lua_State* L) {
  int64_t a, b;
  const bool u = Operands(L, a, b);
  lua_pushboolean(L, u ? static_cast<uint64_t>(a) <= static_cast<uint64_t>(b) : a <= b);
  return 1;
}
int Int64ToString(lua_State* L) {
  auto* x = BoxAt<Int64Box>(L, 1, kInt64Box);
  char text[32];
  if (x && x->isUnsigned)
    std::snprintf(text, sizeof text, "%" PRIu64, static_cast<uint64_t>(x->value));
  else
    std::snprintf(text, sizeof text, "%" PRId64, x ? x->value : 0);
  lua_pushstring(L, text);
  return 1;
}
// int64.new(x) / uint64.new(x): x a number, a numeric string or a 64-bit value.
int Int64New(lua_State* L, bool isUnsigned) {
  // Text is parsed straight to an integer, because going through a double would round beyond 2^53:
  // "9007199254740993" keeps its last digit.
  if (lua_type(L, 1) == LUA_TSTRING) {
    const char* s = lua_tostring(L, 1);
    char* end = nullptr;
    // The parse functions set errno on overflow but do not clear it, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    const int64_t v = isUnsigned ? static_cast<int64_t>(std::strtoull(s, &end, 10))
                                 : static_cast<int64_t>(std::strtoll(s, &end, 10));
    // Refuses text without digits, text with a tail such as "12x", and values outside 64 bits.
    if (end == s || *end != '\0' || errno == ERANGE)
      return luaL_argerror(L, 1, "not a 64-bit integer");
    PushInt64Box(L, v, isUnsigned);
    return 1;
  }
  const int64_t v = isUnsigned ? static_cast<int64_t>(CheckUInt64(L, 1)) : CheckInt64(L, 1);
  PushInt64Box(L, v, isUnsigned);
  return 1;
}
int NewInt64(lua_State* L) { return Int64New(L, false); }
int NewUInt64(lua_State* L) { return Int64New(L, true); }
// tonumber of a 64-bit value (nearest double).
int Int64ToNumber(lua_State* L) {
  auto* x = BoxAt<Int64Box>(L, 1, kInt64Box);
  if (!x) TypeError(L, 1, "int64");
  // Doubles are exact only up to 2^53, so 9007199254740993 comes out as 9007199254740992. The flag
  // picks the cast, or large unsigned values would turn negative.
  lua_pushnumber(L, x->isUnsigned ? static_cast<double>(static_cast<uint64_t>(x->value))
                                  : static_cast<double>(x->value));
  return 1;
}
}  // namespace

// Signed and unsigned boxes share one metatable, so a mixed pair finds the same __eq, __lt and
// __le on either side. It also carries a `tonumber` method through __index.
void OpenInt64(StateData& d) {
  lua_State* L = d.L;
  static const luaL_Reg meta[] = {
      {"__add", Int64Add}, {"__sub", Int64Sub},           {"__mul", Int64Mul}, {"__div", Int64Div},
      {"__mod", Int64Mod}, {"__unm", Int64Unm},           {"__eq", Int64Eq},   {"__lt", Int64Lt},
      {"__le", Int64Le},   {"__tostring", Int64ToString}, {nullptr, nullptr}};
  lua_newtable(L);
  luaL_register(L, nullptr, meta);
  lua_newtable(L);
  lua_pushcfunction(L, Int64ToNumber);
  lua_setfield(L, -2, "tonumber");
  lua_setfield(L, -2, "__index");
  d.int64Meta = luaL_ref(L, LUA_REGISTRYINDEX);
  static const luaL_Reg i64[] = {
      {"new", NewInt64}, {"tonumber", Int64ToNumber}, {nullptr, nullptr}};
  static const luaL_Reg u64[] = {
      {"new", NewUInt64}, {"tonumber", Int64ToNumber}, {nullptr, nullptr}};
  luaL_register(L, "int64", i64);
  luaL_register(L, "uint64", u64);
  // luaL_register leaves the library table on the stack when it is given a name, so there are two
  // to drop.
  lua_pop(L, 2);
}

// ---- bytes and arrays ----------------------------------------------------------------------

namespace {
// Calls `each(position)` for every element, pushed at the stack top, of a Lua array table or
// a runtime list at `index`.
template <class F>
void ForEachElement(lua_State* L, int index, const char* kind, F&& each) {
  // Nil stands for an empty array: the callback does not run and no error is raised.
  if (lua_isnil(L, index)) return;
  // The index must be absolute, as the elements pushed below would shift a negative one.
  index = index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1;
  luaL_checkstack(L, 2, "[tolk] stack overflow");
  if (lua_istable(L, index)) {
    const int n = static_cast<int>(lua_objlen(L, index));
    for (int i = 1; i <= n; ++i) {
      lua_rawgeti(L, index, i);
      // The callback has to leave the stack as it found it, because the pop that follows removes
      // just one value.
      each(lua_gettop(L));
      lua_pop(L, 1);
    }
    return;
  }
  Object* o = ToObject(L, index);
  auto* list = KestoEngine::As<ScriptList>(o);
  if (!list) TypeError(L, index, kind);
  for (const Variant& v : list->Items()) {
    PushVariant(L, v);
    each(lua_gettop(L));
    lua_pop(L, 1);
  }
}
}  // namespace

// Nil and empty data both return an empty vector; `present` tells them apart. Strings and runtime
// lists are accepted, while a plain Lua table is refused.
std::vector<uint8_t> CheckBytes(lua_State* L, int index, bool* present) {
  if (present) *present = !lua_isnil(L, index);
  if (lua_isnil(L, index)) return {};
  if (lua_type(L, index) == LUA_TSTRING) {
    size_t len = 0;
    const char* s = lua_tolstring(L, index, &len);
    return std::vector<uint8_t>(s, s + len);
  }
  // A byte array the runtime gave out comes back as the bytes it holds.
  if (!IsByteList(L, index)) TypeError(L, index, "bytes");
  std::vector<uint8_t> out;
  ForEachElement(L, index, "bytes", [&](int pos) {
    const lua_Number n = lua_isnumber(L, pos) ? lua_tonumber(L, pos) : -1;
    // The range test is written negated so that NaN fails it, and it comes first so that the cast
    // to int is defined. 256 fails the range, 2.5 fails the whole-number test, and a non-number
    // was set to -1 above to fail as well.
    if (!(n >= 0 && n <= 255) || n != static_cast<lua_Number>(static_cast<int>(n)))
      TypeError(L, index, "bytes");
    out.push_back(static_cast<uint8_t>(n));
  });
  return out;
}

// Looks only at the list's type and not at what it holds; CheckBytes tests the elements one by
// one.
bool IsByteList(lua_State* L, int index) {
  return KestoEngine::As<ScriptList>(ToObject(L, index)) != nullptr;
}

std::vector<std::string> CheckStringArray(lua_State* L, int index) {
  std::vector<std::string> out;
  ForEachElement(L, index, "string[]", [&](int pos) {
    // Stricter than CheckString, since numbers are refused. A nil entry passes and becomes an
    // empty string, which keeps the later entries in their places.
    if (lua_type(L, pos) != LUA_TSTRING && !lua_isnil(L, pos)) TypeError(L, index, "string[]");
    size_t len = 0;
    const char* s = lua_tolstring(L, pos, &len);
    out.emplace_back(s ? std::string(s, len) : std::string());
  });
  return out;
}

std::vector<KestoEngine::Ref<Object>> CheckObjectArray(lua_State* L, int index,
                                                       const TypeInfo& type) {
  std::vector<KestoEngine::Ref<Object>> out;
  ForEachElement(L, index, type.name, [&](int pos) {
    if (!IsObjectOf(L, pos, type)) TypeError(L, index, type.name);
    // A nil element is stored as a null reference, so positions match the script's array. The
    // references hold the objects even if Lua lets go of its boxes.
    out.emplace_back(ToObject(L, pos));
  });
  return out;
}

// ---- references --------------------------------------------------------------------------

KestoEngine::Ref<LuaRef> CheckFunction(lua_State* L, int index) {
  if (lua_isnil(L, index)) return nullptr;
  if (!lua_isfunction(L, index)) TypeError(L, index, "function");
  // The same function gives the same reference while it is held, which lets delegates made from it
  // be matched again.
  return LuaRef::ForFunction(L, index);
}

KestoEngine::Ref<LuaRef> CheckTable(lua_State* L, int index) {
  if (lua_isnil(L, index)) return nullptr;
  if (!lua_istable(L, index)) TypeError(L, index, "table");
  // The same table gives the same reference while held, so self-bound callbacks of one
  // function and one table share their delegate and compare equal.
  return LuaRef::ForFunction(L, index);
}

// ---- value objects -----------------------------------------------------------------------

void PushValue(lua_State* L, const TypeInfo& type, const ValueOps& ops, const void* src) {
  StateData& d = Data(L);
  // Lua aligns userdata to 8 bytes, so a stricter type could not be built in place. Refusing it
  // here comes before anything is allocated.
  if (ops.align > 8)
    throw KestoEngine::InvalidOperationException(
        "[tolk] value types may need at most 8-byte alignment");
  const size_t size = offsetof(ValueBox, storage) + ops.size;
  auto* b = static_cast<ValueBox*>(lua_newuserdata(L, size));
  b->header.kind = 0;
  // The type and the operations are kept by address, so both must outlive the box.
  b->type = &type;
  b->ops = &ops;
  // `kind` stays 0 until the copy is done. If the copy throws, the unfinished storage is not taken
  // for a value or destroyed as one.
  ops.copy(b->storage, src);
  b->header.kind = kValueBox;
  ClassInfo* ci = d.FindClass(&type);
  // A type without a class of its own borrows the metatable that MetaForPush finds for the base
  // Object type.
  int meta = ci ? ci->metaRef : MetaForPush(d, KestoEngine::Object::StaticType());
  lua_rawgeti(L, LUA_REGISTRYINDEX, meta);
  lua_setmetatable(L, -2);
}

// Matches the exact type, with no search through base types. The result points into the userdata,
// so writing through it changes the script's value, and it is good only while Lua keeps that
// userdata.
void* ToValue(lua_State* L, int index, const TypeInfo& type) noexcept {
  if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) < offsetof(ValueBox, storage))
    return nullptr;
  auto* b = static_cast<ValueBox*>(lua_touserdata(L, index));
  return b->header.kind == kValueBox && b->type == &type ? b->storage : nullptr;
}

void* CheckValue(lua_State* L, int index, const TypeInfo& type) {
  void* p = ToValue(L, index, type);
  if (!p) TypeError(L, index, type.name);
  return p;
}

// Does nothing when the argument is not a box of this exact type, where CheckValue would raise an
// error.
void WriteBackValue(lua_State* L, int index, const TypeInfo& type, const void* src) {
  if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) < offsetof(ValueBox, storage))
    return;
  auto* b = static_cast<ValueBox*>(lua_touserdata(L, index));
  // A source that already is the box's own storage is skipped, since there is nothing to copy.
  if (b->header.kind == kValueBox && b->type == &type && b->storage != src)
    b->ops->assign(b->storage, src);
}

// ---- Lua-side value kinds ----------------------------------------------------------------

namespace {
// The order must match kKeyNames, and the values index StateData::keyRefs, which has 16 slots for
// the 15 keys here.
enum Key {
  kX,
  kY,
  kZ,
  kW,
  kR,
  kG,
  kB,
  kA,
  kOrigin,
  kDirection,
  kCenter,
  kExtents,
  kPoint,
  kNormal,
  kDistance,
  kKeyCount
};
const char* const kKeyNames[kKeyCount] = {"x",      "y",       "z",     "w",      "r",
                                          "g",      "b",       "a",     "origin", "direction",
                                          "center", "extents", "point", "normal", "distance"};

inline void PushKey(lua_State* L, const StateData& d, Key k) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, d.keyRefs[k]);
}

// Expects the target table on top of the stack; after the key and the number are pushed it sits at
// -3. The raw set bypasses a __newindex of the metatable.
inline void SetNumber(lua_State* L, const StateData& d, Key k, double v) {
  PushKey(L, d, k);
  lua_pushnumber(L, v);
  lua_rawset(L, -3);
}

// `index` must be absolute, because the key is pushed before the lookup. A missing field reads as
// 0, and the raw get does not consult __index.
inline float GetNumber(lua_State* L, const StateData& d, int index, Key k) {
  PushKey(L, d, k);
  lua_rawget(L, index);
  const float v = static_cast<float>(lua_tonumber(L, -1));
  lua_pop(L, 1);
  return v;
}

void NewKindTable(lua_State* L, const StateData& d, ValueKind kind, int fields) {
  lua_createtable(L, 0, fields);
  const int meta = d.valueMeta[static_cast<int>(kind)];
  // Until the kind's metatable is known its entry is 0, and the new table stays plain.
  if (meta > 0) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, meta);
    lua_setmetatable(L, -2);
  }
}

// With 5 values on the stack, -2 becomes 4. The vector readers need this before they call
// GetNumber.
int Abs(lua_State* L, int index) {
  return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1;
}
}  // namespace

void OpenValueKeys(StateData& d) {
  // Fills the references that PushKey looks up, so it must run before a vector, colour, ray or
  // bounds is pushed or read.
  for (int k = 0; k < kKeyCount; ++k) {
    lua_pushstring(d.L, kKeyNames[k]);
    d.keyRefs[k] = luaL_ref(d.L, LUA_REGISTRYINDEX);
  }
}

namespace {
// A new table of `kind` holding each number under its key.
void PushNumbers(lua_State* L, ValueKind kind,
                 std::initializer_list<std::pair<Key, float>> fields) {
  const StateData& d = Data(L);
  // The field count sizes the table's hash part in advance, which saves regrowing it while the
  // numbers are set.
  NewKindTable(L, d, kind, static_cast<int>(fields.size()));
  for (const auto& [k, v] : fields) SetNumber(L, d, k, v);
}
}  // namespace

void PushVector2(lua_State* L, const glm::vec2& v) {
  PushNumbers(L, ValueKind::Vector2, {{kX, v.x}, {kY, v.y}});
}

void PushVector3(lua_State* L, const glm::vec3& v) {
  PushNumbers(L, ValueKind::Vector3, {{kX, v.x}, {kY, v.y}, {kZ, v.z}});
}

void PushVector4(lua_State* L, const glm::vec4& v) {
  PushNumbers(L, ValueKind::Vector4, {{kX, v.x}, {kY, v.y}, {kZ, v.z}, {kW, v.w}});
}

void PushQuaternion(lua_State* L, const glm::quat& q) {
  PushNumbers(L, ValueKind::Quaternion, {{kX, q.x}, {kY, q.y}, {kZ, q.z}, {kW, q.w}});
}

void PushColor(lua_State* L, const Color& c) {
  PushNumbers(L, ValueKind::Color, {{kR, c.r}, {kG, c.g}, {kB, c.b}, {kA, c.a}});
}

namespace {
// Expects the owning table on top. PushVector3 leaves exactly one value above the key, which puts
// the owner at -3 for the raw set.
void SetVector3(lua_State* L, const StateData& d, Key k, const glm::vec3& v) {
  PushKey(L, d, k);
  PushVector3(L, v);
  lua_rawset(L, -3);
}
}  // namespace

void PushRay(lua_State* L, const Ray& r) {
  const StateData& d = Data(L);
  NewKindTable(L, d, ValueKind::Ray, 2);
  SetVector3(L, d, kOrigin, r.origin);
  SetVector3(L, d, kDirection, r.direction);
}

void PushBounds(lua_State* L, const Bounds& b) {
  const StateData& d = Data(L);
  NewKindTable(L, d, ValueKind::Bounds, 2);
  SetVector3(L, d, kCenter, b.center);
  SetVector3(L, d, kExtents, b.extents);
}

void PushRaycastHit(lua_State* L, const RaycastHit& h) {
  const StateData& d = Data(L);
  // Room is made for the three fixed fields. The collider and transform are added only for a live
  // collider, so a hit without one has neither key.
  NewKindTable(L, d, ValueKind::RaycastHit, 3);
  SetVector3(L, d, kPoint, h.point);
  SetVector3(L, d, kNormal, h.normal);
  SetNumber(L, d, kDistance, h.distance);
  if (KestoEngine::Alive(h.collider)) {
    PushObject(L, h.collider);
    lua_setfield(L, -2, "collider");
    // The owner is tested before the transform is asked for. Without an owner nil is pushed, and
    // setting a field to nil leaves the key absent.
    PushObject(L, h.collider->OwnerOrNull() ? h.collider->GetTransform() : nullptr);
    lua_setfield(L, -2, "transform");
  }
}

void PushTouch(lua_State* L, const Touch& t) {
  const StateData& d = Data(L);
  NewKindTable(L, d, ValueKind::Touch, 5);
  lua_pushinteger(L, t.fingerId);
  // These names have no interned key, so lua_setfield is used; unlike the raw sets it consults a
  // __newindex of the metatable where there is one.
  lua_setfield(L, -2, "fingerId");
  PushVector2(L, t.position);
  lua_setfield(L, -2, "position");
  PushVector2(L, t.deltaPosition);
  lua_setfield(L, -2, "deltaPosition");
  lua_pushinteger(L, t.phase);
  lua_setfield(L, -2, "phase");
  lua_pushinteger(L, t.tapCount);
  lua_setfield(L, -2, "tapCount");
}

// Any table will do, whatever its metatable: {x = 3} gives (3, 0). A value that is not a table
// gives zero. Use IsValueKind where the kind matters.
glm::vec2 ToVector2(lua_State* L, int index) {
  if (!lua_istable(L, index)) return glm::vec2(0);
  const StateData& d = Data(L);
  index = Abs(L, index);
  return {GetNumber(L, d, index, kX), GetNumber(L, d, index, kY)};
}

glm::vec3 ToVector3(lua_State* L, int index) {
  if (!lua_istable(L, index)) return glm::vec3(0);
  const StateData& d = Data(L);
  // Done before the first GetNumber, whose pushed key would make -1 mean the key and not the
  // table.
  index = Abs(L, index);
  return {GetNumber(L, d, index, kX), GetNumber(L, d, index, kY), GetNumber(L, d, index, kZ)};
}

glm::vec4 ToVector4(lua_State* L, int index) {
  if (!lua_istable(L, index)) return glm::vec4(0);
  const StateData& d = Data(L);
  index = Abs(L, index);
  return {GetNumber(L, d, index, kX), GetNumber(L, d, index, kY), GetNumber(L, d, index, kZ),
          GetNumber(L, d, index, kW)};
}

glm::quat ToQuaternion(lua_State* L, int index) {
  const glm::vec4 v = ToVector4(L, index);
  // The glm constructor takes w first, while the table and the vec4 are in x, y, z, w order. A
  // value that is not a table arrives here as four zeros and not as the identity rotation.
  return glm::quat(v.w, v.x, v.y, v.z);
}

// A value that is not a table gives the default Color, while a table that lacks "a" gives an alpha
// of 0.
Color ToColor(lua_State* L, int index) {
  if (!lua_istable(L, index)) return {};
  const StateData& d = Data(L);
  index = Abs(L, index);
  return {GetNumber(L, d, index, kR), GetNumber(L, d, index, kG), GetNumber(L, d, index, kB),
          GetNumber(L, d, index, kA)};
}

namespace {
// `index` must be absolute here too. A missing field leaves nil on top, which ToVector3 reads as
// the zero vector.
glm::vec3 FieldVector3(lua_State* L, const StateData& d, int index, Key k) {
  PushKey(L, d, k);
  lua_rawget(L, index);
  const glm::vec3 v = ToVector3(L, -1);
  lua_pop(L, 1);
  return v;
}
}  // namespace

Ray ToRay(lua_State* L, int index) {
  if (!lua_istable(L, index)) return {};
  const StateData& d = Data(L);
  index = Abs(L, index);
  return {FieldVector3(L, d, index, kOrigin), FieldVector3(L, d, index, kDirection)};
}

Bounds ToBounds(lua_State* L, int index) {
  if (!lua_istable(L, index)) return {};
  const StateData& d = Data(L);
  index = Abs(L, index);
  return {FieldVector3(L, d, index, kCenter), FieldVector3(L, d, index, kExtents)};
}

// Compares metatables by identity, so a plain {x = 1, y = 2, z = 3} is not a Vector3 here although
// ToVector3 reads it. With no metatable recorded for the kind the answer is false.
bool IsValueKind(lua_State* L, int index, ValueKind kind) noexcept {
  if (!lua_istable(L, index) || !lua_getmetatable(L, index)) return false;
  StateData* d = DataOf(L);
  const int ref = d ? d->valueMeta[static_cast<int>(kind)] : 0;
  bool same = false;
  if (ref > 0) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return same;
}

// ---- enumerations ------------------------------------------------------------------------

void PushEnum(lua_State* L, const TypeInfo& type, int32_t value) {
  StateData& d = Data(L);
  auto* b = static_cast<EnumBox*>(lua_newuserdata(L, sizeof(EnumBox)));
  b->header.kind = kEnumBox;
  b->type = &type;
  b->value = value;
  ClassInfo* ci = d.FindClass(&type);
  // An enumeration without a class still gets a box, only without a metatable; IsEnum and
  // CheckEnum rely on the header and still read it.
  if (ci) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ci->metaRef);
    lua_setmetatable(L, -2);
  }
}

bool IsEnum(lua_State* L, int index, const TypeInfo& type) noexcept {
  auto* b = BoxAt<EnumBox>(L, index, kEnumBox);
  return b && b->type == &type;
}

namespace {
// An enumeration as scripts know it: its table's name, else its own without the namespace.
std::string EnumName(lua_State* L, const TypeInfo& type) {
  // An entry that is merely reserved for a derived class does not count as registered, so its name
  // is not used.
  if (const ClassInfo* ci = Data(L).FindClass(&type); ci && ci->registered) return ci->name;
  const std::string_view name(type.name);
  const size_t colons = name.rfind("::");
  // Searching from the end cuts at the last separator: "a::b::Mode" gives "Mode". A name without
  // one is used whole.
  return std::string(colons == std::string_view::npos ? name : name.substr(colons + 2));
}
}  // namespace

int32_t CheckEnum(lua_State* L, int index, const TypeInfo& type) {
  // Nil throws a C++ exception, while a wrong kind of value, plain numbers included, raises a Lua
  // error below.
  if (lua_isnil(L, index)) throw KestoEngine::NullReferenceException();
  auto* b = BoxAt<EnumBox>(L, index, kEnumBox);
  if (!b || b->type != &type) TypeError(L, index, EnumName(L, type).c_str());
  return b->value;
}

// Enumeration objects compare by type and value.
int EnumEq(lua_State* L) {
  // PushEnum makes a new userdata on every call, so equal values are different Lua objects and
  // need this comparison. Two values that are no enumeration boxes compare unequal.
  auto* a = BoxAt<EnumBox>(L, 1, kEnumBox);
  auto* b = BoxAt<EnumBox>(L, 2, kEnumBox);
  lua_pushboolean(L, a && b && a->type == b->type && a->value == b->value);
  return 1;
}

// ---- types -------------------------------------------------------------------------------

void PushType(lua_State* L, const TypeInfo* type) {
  if (!type) {
    lua_pushnil(L);
    return;
  }
  StateData& d = Data(L);
  // Nothing is cached, so two pushes of one type give two userdata; TypeEq makes them equal by
  // comparing the pointers inside.
  auto* b = static_cast<TypeBox*>(lua_newuserdata(L, sizeof(TypeBox)));
  b->header.kind = kTypeBox;
  b->type = type;
  PushMeta(L, d.typeMeta);
  lua_setmetatable(L, -2);
}

const TypeInfo* ToType(lua_State* L, int index) noexcept {
  auto* b = BoxAt<TypeBox>(L, index, kTypeBox);
  return b ? b->type : nullptr;
}

const TypeInfo* CheckType(lua_State* L, int index) {
  const TypeInfo* t = ToType(L, index);
  if (!t) TypeError(L, index, "Type");
  return t;
}

namespace {
int TypeEq(lua_State* L) {
  // The first test keeps two values that are not types from comparing equal through their null
  // results.
  lua_pushboolean(L, ToType(L, 1) && ToType(L, 1) == ToType(L, 2));
  return 1;
}
int TypeToString(lua_State* L) {
  const TypeInfo* t = ToType(L, 1);
  lua_pushstring(L, t ? t->name : "?");
  return 1;
}
int TypeName(lua_State* L) {
  lua_pushstring(L, CheckType(L, 1)->name);
  return 1;
}
}  // namespace

void OpenTypes(StateData& d) {
  lua_State* L = d.L;
  lua_newtable(L);
  lua_pushcfunction(L, TypeEq);
  lua_setfield(L, -2, "__eq");
  lua_pushcfunction(L, TypeToString);
  lua_setfield(L, -2, "__tostring");
  // `Name` is a function in the __index table, so a script has to call it, as in t:Name().
  lua_newtable(L);
  lua_pushcfunction(L, TypeName);
  lua_setfield(L, -2, "Name");
  lua_setfield(L, -2, "__index");
  d.typeMeta = luaL_ref(L, LUA_REGISTRYINDEX);
}

// ---- text form ---------------------------------------------------------------------------

int ToStringOf(lua_State* L) {
  // The kinds are tried in turn: host object, value object, enumeration. Anything else gives nil
  // and not an error, so the caller can fall back to another text.
  if (Object* o = ToObject(L, 1)) {
    // A class's own text form may read what a destroyed object no longer has.
    try {
      PushString(L, o->ToString());
    } catch (const std::exception& e) {
      ReportException(L, e);
    }
    return 1;
  }
  if (lua_type(L, 1) == LUA_TUSERDATA && lua_objlen(L, 1) >= offsetof(ValueBox, storage)) {
    auto* b = static_cast<ValueBox*>(lua_touserdata(L, 1));
    if (b->header.kind == kValueBox) {
      // The text function is optional; a value type without one shows its type name.
      if (b->ops->text)
        PushString(L, b->ops->text(b->storage));
      else
        lua_pushstring(L, b->type->name);
      return 1;
    }
  }
  if (auto* e = BoxAt<EnumBox>(L, 1, kEnumBox)) {
    lua_pushinteger(L, e->value);
    // Converts the pushed number in place, so the result is the string "3" and not the number 3.
    lua_tostring(L, -1);
    return 1;
  }
  lua_pushnil(L);
  return 1;
}

}  // namespace tolk
