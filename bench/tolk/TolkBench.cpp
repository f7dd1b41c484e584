// The binding runtime against a hand-written Lua C API binding doing the same work with the
// same checks: a method call, a variable read and write, a 3-vector in and out, an inherited
// member, and a host-to-Lua callback against a bare protected call.
#include <benchmark/benchmark.h>

#include <memory>
#include <new>
#include <string>

#include "kesto/base/objects/EngineObject.h"
#include "tolk/binding/Binder.h"
#include "tolk/state/Errors.h"
#include "tolk/state/LuaRef.h"
#include "tolk/state/LuaState.h"
#include "tolk/state/ScriptFileReader.h"
#include "tolk/values/Numbers.h"
#include "tolk/values/Values.h"

namespace {
using KestoEngine::EngineObject;
using KestoEngine::MakeRef;
using KestoEngine::Ref;

// Measures calls across the Lua boundary through two bindings of the same Bench object: "obj" is
// pushed by the binding runtime, "plain" by the hand-written functions below. World builds the Lua
// state, both bindings and the Lua loops once, and every benchmark shares it. RunLoop starts a Lua
// function that uses one member kLoop times, so entering Lua is spread over 1,000 uses. The last
// pair goes the other way and calls a Lua function from C++. Since the state is shared, each
// benchmark has to leave its stack as it found it.
class Bench : public EngineObject {
  KESTO_TYPE(Bench, EngineObject)
 public:
  // Stays 1 throughout, as the write loop stores 1 again. Scaling by it leaves (1, 2, 3) unchanged
  // however often the result is passed back in.
  int value = 1;
  int Add(int n) const { return value + n; }
  glm::vec3 Scale(glm::vec3 v) const { return v * static_cast<float>(value); }
};
class Bench1 : public Bench {
  KESTO_TYPE(Bench1, Bench)
};
class Bench2 : public Bench1 {
  KESTO_TYPE(Bench2, Bench1)
};
class Bench3 : public Bench2 {
  KESTO_TYPE(Bench3, Bench2)
};
class Bench4 : public Bench3 {
  KESTO_TYPE(Bench4, Bench3)
};
}  // namespace
KESTO_DEFINE_TYPE(Bench)
KESTO_DEFINE_TYPE(Bench1)
KESTO_DEFINE_TYPE(Bench2)
KESTO_DEFINE_TYPE(Bench3)
KESTO_DEFINE_TYPE(Bench4)

namespace {

[[noreturn]] void NullObject() {
  throw KestoEngine::NullReferenceException(
      "Object reference not set to an instance of an object.");
}

// ---- the hand-written binding: userdata, metatable, a C __index over a member table ----

struct PlainBox {
  // Holds a reference for as long as the userdata lives; PlainGc gives it up.
  Ref<Bench> ref;
};

int plainMeta = LUA_NOREF;  // the metatable, by registry reference

// Returns null for nil and leaves the error to the caller; any other value must carry the plain
// metatable, compared by identity, or a type error is raised. The box is read after that
// comparison, so a foreign userdata is not taken for a PlainBox. Both metatables are popped before
// the result is used, which leaves the arguments where they were.
Bench* CheckPlain(lua_State* L, int index) {
  if (lua_isnil(L, index)) return nullptr;
  auto* box = static_cast<PlainBox*>(lua_touserdata(L, index));
  if (!box || !lua_getmetatable(L, index)) luaL_typerror(L, index, "Bench");
  lua_rawgeti(L, LUA_REGISTRYINDEX, plainMeta);
  const bool ok = lua_rawequal(L, -1, -2);
  lua_pop(L, 2);
  if (!ok) luaL_typerror(L, index, "Bench");
  return box->ref.get();
}

int PlainAdd(lua_State* L) {
  try {
    if (lua_gettop(L) != 2)
      return luaL_error(L, "no overload for method takes '%d' arguments", lua_gettop(L));
    Bench* b = CheckPlain(L, 1);
    const int n = tolk::ToInt32(luaL_checknumber(L, 2));
    // Checked after the arguments are converted, so with a nil object and a bad number the number
    // is reported.
    if (!b) NullObject();
    lua_pushinteger(L, b->value + n);
    return 1;
  } catch (const std::exception& e) {
    lua_pushstring(L, e.what());
  }
  // Raised outside the catch block, when the exception object is gone; lua_pushstring has already
  // copied its message.
  return lua_error(L);
}

int PlainGet(lua_State* L) {
  try {
    Bench* b = CheckPlain(L, 1);
    if (!b) NullObject();
    lua_pushinteger(L, b->value);
    return 1;
  } catch (const std::exception& e) {
    lua_pushstring(L, e.what());
  }
  return lua_error(L);
}

int PlainSet(lua_State* L) {
  try {
    Bench* b = CheckPlain(L, 1);
    const int v = tolk::ToInt32(luaL_checknumber(L, 2));
    if (!b) NullObject();
    b->value = v;
    return 0;
  } catch (const std::exception& e) {
    lua_pushstring(L, e.what());
  }
  return lua_error(L);
}

int PlainScale(lua_State* L) {
  try {
    if (lua_gettop(L) != 2)
      return luaL_error(L, "no overload for method takes '%d' arguments", lua_gettop(L));
    Bench* b = CheckPlain(L, 1);
    // The keys and the metatable are kept as upvalues: the best a hand-written binding does.
    float c[3];
    for (int i = 0; i < 3; ++i) {
      lua_pushvalue(L, lua_upvalueindex(i + 1));
      lua_rawget(L, 2);
      c[i] = static_cast<float>(lua_tonumber(L, -1));
      lua_pop(L, 1);
    }
    if (!b) NullObject();
    const float k = static_cast<float>(b->value);
    // Sized for three named fields, so the table does not grow while they are set.
    lua_createtable(L, 0, 3);
    for (int i = 0; i < 3; ++i) {
      lua_pushvalue(L, lua_upvalueindex(i + 1));
      lua_pushnumber(L, c[i] * k);
      lua_rawset(L, -3);
    }
    // Upvalue 4 is the global Vector3 table. With it as metatable the result is a Vector3 like the
    // one passed in, and the Lua loop can hand it to the next call.
    lua_pushvalue(L, lua_upvalueindex(4));
    lua_setmetatable(L, -2);
    return 1;
  } catch (const std::exception& e) {
    lua_pushstring(L, e.what());
  }
  return lua_error(L);
}

// Upvalue 1: methods; upvalue 2: getters. Functions are returned; getters are called.
int PlainIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  if (!lua_isnil(L, -1)) return 1;
  lua_pop(L, 1);
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(2));
  if (lua_isnil(L, -1)) return 1;
  auto get = lua_tocfunction(L, -1);
  // Leaves the object as the getter's single argument and calls the getter as a plain C++
  // function, without a Lua call. Its results become the results of this function. A getter
  // reached this way can't have upvalues of its own: lua_upvalueindex would address those of
  // PlainIndex.
  lua_settop(L, 1);
  return get(L);
}

int PlainNewIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  auto set = lua_tocfunction(L, -1);
  if (!set) return luaL_error(L, "field or property '%s' does not exist", lua_tostring(L, 2));
  // Removing the key turns object, key, value into object, value, the order in which PlainSet
  // reads them. An unknown key has already ended in the error above.
  lua_settop(L, 3);
  lua_remove(L, 2);
  return set(L);
}

int PlainGc(lua_State* L) {
  static_cast<PlainBox*>(lua_touserdata(L, 1))->~PlainBox();
  return 0;
}

// The box is constructed before the metatable is attached, so __gc can't run on raw memory. The
// new userdata is left on the stack.
void PushPlain(lua_State* L, Bench* b) {
  new (lua_newuserdata(L, sizeof(PlainBox))) PlainBox{Ref<Bench>(b)};
  lua_rawgeti(L, LUA_REGISTRYINDEX, plainMeta);
  lua_setmetatable(L, -2);
}

// Needs the global Vector3, so it runs after the state has started. The metatable stays at the
// bottom while the tables above it are consumed: PlainIndex takes methods and getters as its two
// upvalues, PlainNewIndex the setters. luaL_ref then pops the metatable itself, and PushPlain and
// CheckPlain find it through plainMeta.
void RegisterPlain(lua_State* L) {
  lua_newtable(L);  // metatable
  lua_newtable(L);  // methods
  lua_pushcfunction(L, PlainAdd);
  lua_setfield(L, -2, "Add");
  lua_pushstring(L, "x");
  lua_pushstring(L, "y");
  lua_pushstring(L, "z");
  lua_getglobal(L, "Vector3");
  lua_pushcclosure(L, PlainScale, 4);
  lua_setfield(L, -2, "Scale");
  lua_newtable(L);  // getters
  lua_pushcfunction(L, PlainGet);
  lua_setfield(L, -2, "value");
  lua_pushcclosure(L, PlainIndex, 2);
  lua_setfield(L, -2, "__index");
  lua_newtable(L);  // setters
  lua_pushcfunction(L, PlainSet);
  lua_setfield(L, -2, "value");
  lua_pushcclosure(L, PlainNewIndex, 1);
  lua_setfield(L, -2, "__newindex");
  lua_pushcfunction(L, PlainGc);
  lua_setfield(L, -2, "__gc");
  plainMeta = luaL_ref(L, LUA_REGISTRYINDEX);
}

// ---- the shared set-up -----------------------------------------------------------------

struct World {
  tolk::ScriptFileReader reader;
  std::unique_ptr<tolk::LuaState> state;
  Ref<Bench> object = MakeRef<Bench>();
  Ref<Bench4> deep = MakeRef<Bench4>();

  World() {
    reader.AddSearchPath(std::string(CORVATH_SOURCE_DIR) + "/content");
    tolk::ScriptFileReader::SetCurrent(&reader);
    state = std::make_unique<tolk::LuaState>();
    state->Start();
    tolk::LuaState& s = *state;
    // Ours: the members declared through the binder, as every API table is.
    tolk::Binder b(s);
    b.BeginModule(nullptr);
    // "Own" binds the same C++ method as "Add" on the base, so InheritedMember and its baseline
    // differ in where the member is found, not in the work it does.
    b.Class<Bench4, Bench3>("Bench4").Function<&Bench::Add>("Own", {"n"});
    b.Class<Bench3, Bench2>("Bench3");
    b.Class<Bench2, Bench1>("Bench2");
    b.Class<Bench1, Bench>("Bench1");
    b.Class<Bench, EngineObject>("Bench")
        .Function<&Bench::Add>("Add", {"n"})
        .Function<&Bench::Scale>("Scale", {"v"})
        .Variable<&Bench::value>("value");
    b.EndModule();
    lua_State* L = s.L();
    RegisterPlain(L);
    tolk::PushObject(L, object.get());
    lua_setglobal(L, "obj");
    tolk::PushObject(L, deep.get());
    lua_setglobal(L, "deep");
    PushPlain(L, object.get());
    lua_setglobal(L, "plain");
    s.DoString(R"(
      function call(o, n) local s = 0 for i = 1, n do s = s + o:Add(1) end return s end
      function own(o, n) local s = 0 for i = 1, n do s = s + o:Own(1) end return s end
      function read(o, n) local s = 0 for i = 1, n do s = s + o.value end return s end
      function write(o, n) for i = 1, n do o.value = 1 end end
      function vec(o, n) local v = Vector3.New(1, 2, 3) for i = 1, n do v = o:Scale(v) end return v end
      function callback(x) return x + 1 end
    )");
  }
  ~World() {
    // The state closes first, while the reader and the two objects its userdata refer to still
    // exist.
    state.reset();
    tolk::ScriptFileReader::SetCurrent(nullptr);
  }
};

// Built by the first benchmark that asks for it, outside its timed loop.
World& TheWorld() {
  static World world;
  return world;
}

constexpr int kLoop = 1000;

void RunLoop(benchmark::State& st, const char* fn, const char* target) {
  World& w = TheWorld();
  lua_State* L = w.state->L();
  lua_getglobal(L, fn);
  const int fnIndex = lua_gettop(L);
  lua_getglobal(L, target);
  const int objIndex = lua_gettop(L);
  // The function and the object stay in their two slots, and each iteration pushes copies for
  // lua_pcall to consume. On an error the message is still on the stack when it is reported, and
  // lua_settop clears it with the rest.
  for (auto _ : st) {
    lua_pushvalue(L, fnIndex);
    lua_pushvalue(L, objIndex);
    lua_pushinteger(L, kLoop);
    if (lua_pcall(L, 2, 1, 0) != 0) {
      st.SkipWithError(lua_tostring(L, -1));
      break;
    }
    lua_pop(L, 1);
  }
  lua_settop(L, 0);
  st.SetItemsProcessed(st.iterations() * kLoop);
}

void MethodCall(benchmark::State& st) { RunLoop(st, "call", "obj"); }
void MethodCall_baseline(benchmark::State& st) { RunLoop(st, "call", "plain"); }
void VariableRead(benchmark::State& st) { RunLoop(st, "read", "obj"); }
void VariableRead_baseline(benchmark::State& st) { RunLoop(st, "read", "plain"); }
void VariableWrite(benchmark::State& st) { RunLoop(st, "write", "obj"); }
void VariableWrite_baseline(benchmark::State& st) { RunLoop(st, "write", "plain"); }
void Vector3InOut(benchmark::State& st) { RunLoop(st, "vec", "obj"); }
void Vector3InOut_baseline(benchmark::State& st) { RunLoop(st, "vec", "plain"); }
// A member found four bases up, against the same kind of member on the class itself.
void InheritedMember(benchmark::State& st) { RunLoop(st, "call", "deep"); }
void InheritedMember_baseline(benchmark::State& st) { RunLoop(st, "own", "deep"); }

// Host to Lua: a call frame on a function reference against a bare protected call.
void HostToLuaCall(benchmark::State& st) {
  World& w = TheWorld();
  Ref<tolk::LuaRef> fn = w.state->GetFunction("callback");
  // A host callback over the script function, made the way the callback bridge makes one.
  using IntFn = KestoEngine::FuncOf<int32_t, int32_t>;
  IntFn cb = tolk::bind::CallbackInfo<IntFn>::Take(
      [&](void* out) { tolk::bind::CallbackInfo<IntFn>::Create(fn, nullptr, false, out); });
  double sum = 0;
  // The script returns x + 1, so each call adds 2; using the sum keeps the calls from being
  // optimized away.
  for (auto _ : st) sum += cb(1);
  benchmark::DoNotOptimize(sum);
}

void HostToLuaCall_baseline(benchmark::State& st) {
  World& w = TheWorld();
  lua_State* L = w.state->L();
  lua_getglobal(L, "callback");
  const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  double sum = 0;
  for (auto _ : st) {
    // Restoring this height drops the result, so the stack does not grow with the iterations.
    const int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushinteger(L, 1);
    if (lua_pcall(L, 1, 1, 0) != 0) break;
    sum += lua_tonumber(L, -1);
    lua_settop(L, top);
  }
  luaL_unref(L, LUA_REGISTRYINDEX, ref);
  benchmark::DoNotOptimize(sum);
}

BENCHMARK(MethodCall);
BENCHMARK(MethodCall_baseline);
BENCHMARK(VariableRead);
BENCHMARK(VariableRead_baseline);
BENCHMARK(VariableWrite);
BENCHMARK(VariableWrite_baseline);
BENCHMARK(Vector3InOut);
BENCHMARK(Vector3InOut_baseline);
BENCHMARK(InheritedMember);
BENCHMARK(InheritedMember_baseline);
BENCHMARK(HostToLuaCall);
BENCHMARK(HostToLuaCall_baseline);

}  // namespace
