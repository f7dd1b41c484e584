// Registration, host objects and the readers, through wrappers written the way the binder's
// templates write them.
#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "tolk/TolkFixture.h"
#include "tolk/state/Errors.h"
#include "tolk/state/StateData.h"
#include "tolk/values/Numbers.h"
#include "tolk/values/Values.h"

namespace tolk_test {
// Thing, MidThing and LeafThing get Lua tables in SetUp. Unlisted is not given one there, and the
// test of the nearest-base fallback depends on that.
KESTO_DEFINE_TYPE(Thing)
KESTO_DEFINE_TYPE(MidThing)
KESTO_DEFINE_TYPE(LeafThing)
KESTO_DEFINE_TYPE(Unlisted)

namespace {
using KestoEngine::MakeRef;
using KestoEngine::Ref;

// thing:Add(n) -> value + n, one shape.
int ThingAdd(lua_State* L) {
  // The shared shape of the wrappers that can throw: the catch block only records the exception,
  // and RaiseReported runs after the block has closed. By then the exception object is destroyed,
  // so a Lua error that leaves the function without unwinding C++ scopes skips no destructor.
  try {
    // The receiver counts as an argument, so t:Add(1) passes 2, while t:Add(1, 2) passes 3 and is
    // refused with '3' in the text.
    tolk::CheckArgCount(L, 2);
    auto* t = static_cast<Thing*>(tolk::CheckObject(L, 1, Thing::StaticType()));
    const int n = tolk::CheckInt32(L, 2);
    // Nil gets through CheckObject as a null pointer and is caught here, after n has been read.
    // Thing.Add(nil, 1) therefore reports the missing object, while a bad second argument would be
    // reported first.
    if (!t)
      throw KestoEngine::NullReferenceException(
          "Object reference not set to an instance of an object.");
    t->CheckAlive();
    lua_pushinteger(L, t->value + n);
    return 1;
  } catch (const std::exception& e) {
    tolk::ReportException(L, e);
  }
  return tolk::RaiseReported(L);
}

int GetValue(lua_State* L) {
  try {
    // ToObject followed by Cast raises no type error of its own: a receiver that is no Thing
    // becomes null and takes the throw below. The text handed to ReportException then replaces the
    // exception's own, so scripts see an index error.
    auto* t = KestoEngine::Cast<Thing>(tolk::ToObject(L, 1));
    if (!t) throw KestoEngine::NullReferenceException("null");
    t->CheckAlive();  // a getter that reaches into the engine
    lua_pushinteger(L, t->value);
    return 1;
  } catch (const std::exception& e) {
    tolk::ReportException(L, e, 1, "attempt to index value on a nil value");
  }
  return tolk::RaiseReported(L);
}

int SetValue(lua_State* L) {
  try {
    auto* t = KestoEngine::Cast<Thing>(tolk::ToObject(L, 1));
    // The new value is converted before the receiver is tested, so a value of the wrong kind is
    // reported ahead of a missing object.
    const int v = tolk::CheckInt32(L, 2);
    if (!t) throw KestoEngine::NullReferenceException("null");
    t->value = v;
    return 0;
  } catch (const std::exception& e) {
    tolk::ReportException(L, e, 1, "attempt to index value on a nil value");
  }
  return tolk::RaiseReported(L);
}

// Reads no argument, so it works with a colon or a dot call. Several tests register it under other
// names just to see which table a lookup ends in.
int LeafOnly(lua_State* L) {
  lua_pushstring(L, "leaf");
  return 1;
}

// Argument 1 is the number itself and there is no receiver, so scripts call it with a dot, as in
// LeafThing.Twice(4).
int StaticTwice(lua_State* L) {
  lua_pushnumber(L, 2 * tolk::CheckNumber(L, 1));
  return 1;
}

int Delay(lua_State* L) {
  try {
    // Exactly one number succeeds, with no result. Any other count or kind goes on to the throw,
    // whose text already includes the Lua traceback when the catch block records it.
    if (lua_gettop(L) == 1 && tolk::IsNumber(L, 1)) return 0;
    tolk::ThrowWithTraceback(L, "invalid arguments to method: Corvath.Scheduler.Delay");
  } catch (const std::exception& e) {
    tolk::ReportException(L, e);
  }
  return tolk::RaiseReported(L);
}

// Conversions, each returning what the host received.
int Int32Of(lua_State* L) {
  lua_pushnumber(L, tolk::CheckInt32(L, 1));
  return 1;
}
int BoolOf(lua_State* L) {
  lua_pushboolean(L, tolk::CheckBoolean(L, 1));
  return 1;
}
int StringOf(lua_State* L) {
  const char* s = tolk::CheckString(L, 1);
  // Nil arrives as a null pointer. The marker keeps it apart from an empty string in the printed
  // result.
  lua_pushstring(L, s ? s : "<null>");
  return 1;
}
int Int64Twice(lua_State* L) {
  // The doubling is done unsigned because signed overflow is undefined in C++, while unsigned
  // arithmetic wraps. 4611686018427387903 becomes 9223372036854775806, which still fits in an
  // int64.
  tolk::PushInt64(L, static_cast<int64_t>(static_cast<uint64_t>(tolk::CheckInt64(L, 1)) * 2u));
  return 1;
}
int FunctionOf(lua_State* L) {
  // Nil is accepted and gives null, hence false. Other kinds that are not functions raise an error
  // instead of returning false.
  lua_pushboolean(L, tolk::CheckFunction(L, 1) != nullptr);
  return 1;
}
int TableOf(lua_State* L) {
  lua_pushboolean(L, tolk::CheckTable(L, 1) != nullptr);
  return 1;
}
int Vec3Twice(lua_State* L) {
  // ToVector3 reads without checking the kind, so the number 42 is taken as a zero vector and
  // doubles to zero.
  tolk::PushVector3(L, tolk::ToVector3(L, 1) * 2.0f);
  return 1;
}

// A value type with a method that changes it: write-back into the Lua value.
struct Counter {
  int count = 0;
};
const KestoEngine::TypeInfo counterType{"Counter", nullptr, nullptr, nullptr, 0, 0};
// The three operations are not interchangeable: the first constructs a copy in raw memory, the
// second assigns over an object that already exists, and the third destroys one without freeing
// its memory.
const tolk::ValueOps counterOps{
    sizeof(Counter), alignof(Counter),
    [](void* d, const void* s) { new (d) Counter(*static_cast<const Counter*>(s)); },
    [](void* d, const void* s) { *static_cast<Counter*>(d) = *static_cast<const Counter*>(s); },
    [](void* p) { static_cast<Counter*>(p)->~Counter(); }};

int CounterNew(lua_State* L) {
  Counter c;
  // c ends when this function returns, so the Lua value needs its own copy of it, which counterOps
  // knows how to make.
  tolk::PushValue(L, counterType, counterOps, &c);
  return 1;
}
int CounterBump(lua_State* L) {
  // The increment is made on a local copy, as for a host method called on a value type. Until
  // WriteBackValue stores the copy, the Lua value keeps its old count.
  Counter copy = *static_cast<Counter*>(tolk::CheckValue(L, 1, counterType));
  ++copy.count;
  tolk::WriteBackValue(L, 1, counterType, &copy);
  return 0;
}
int CounterCount(lua_State* L) {
  lua_pushinteger(L, static_cast<Counter*>(tolk::CheckValue(L, 1, counterType))->count);
  return 1;
}

// Like counterType, this type has no static type function behind it. The object itself is the
// identity, so registration, pushes and checks must all pass this same address.
const KestoEngine::TypeInfo modeType{"Mode", nullptr, nullptr, nullptr, 0, 0};
int ModeA(lua_State* L) {
  tolk::PushEnum(L, modeType, 1);
  return 1;
}
int ModeIntToEnum(lua_State* L) {
  // The fraction is dropped on the way to the integer, so IntToEnum(2.9) yields the enumeration
  // value 2. lua_tonumber gives 0 for what it can't convert, so no error is raised here.
  tolk::PushEnum(L, modeType, tolk::ToInt32(lua_tonumber(L, 1)));
  return 1;
}
int ModeOf(lua_State* L) {
  try {
    // The argument must be an enumeration object of modeType. The plain number 1 is refused
    // although Mode.A carries the same number.
    lua_pushinteger(L, tolk::CheckEnum(L, 1, modeType));
    return 1;
  } catch (const std::exception& e) {
    tolk::ReportException(L, e);
  }
  return tolk::RaiseReported(L);
}

}  // namespace

// GoogleTest builds a new fixture object for each test and runs SetUp before its body, so the
// tests below can add types and globals on top of this registration without seeing each other's.
class ClassTest : public TolkTest {
 protected:
  void SetUp() override {
    TolkTest::SetUp();
    tolk::LuaState& s = *state_;
    // A null name opens the root, so what is registered directly inside it becomes a global. Begin
    // and End calls must pair up and nest, with the last EndModule closing this one.
    s.BeginModule(nullptr);
    // The leaf first: its bases come later and fill the reserved metatables.
    s.BeginClass(&LeafThing::StaticType(), &MidThing::StaticType());
    s.RegFunction("LeafOnly", LeafOnly);
    s.EndClass();
    s.BeginClass(&MidThing::StaticType(), &Thing::StaticType());
    s.EndClass();
    // The name property and GetInstanceID are not registered here. Tests that read t.name or
    // leaf.name rely on the chain continuing to EngineObject.
    s.BeginClass(&Thing::StaticType(), &KestoEngine::EngineObject::StaticType());
    s.RegFunction("Add", ThingAdd);
    s.RegFunction("Twice", StaticTwice);
    s.RegVar("value", GetValue, SetValue);
    // A null setter makes the property read-only, and the null getter on the next line makes one
    // write-only. The accessors are the ones of value, so readOnly and writeOnly act on the same
    // field.
    s.RegVar("readOnly", GetValue, nullptr);
    s.RegVar("writeOnly", nullptr, SetValue);
    s.RegConstant("Limit", 8);
    s.EndClass();
    s.BeginStaticLib("conv");
    s.RegFunction("Int32", Int32Of);
    s.RegFunction("Bool", BoolOf);
    s.RegFunction("String", StringOf);
    s.RegFunction("Int64Twice", Int64Twice);
    s.RegFunction("Function", FunctionOf);
    s.RegFunction("Table", TableOf);
    s.RegFunction("Vec3Twice", Vec3Twice);
    s.RegFunction("Mode", ModeOf);
    s.EndStaticLib();
    s.BeginModule("Corvath");
    s.BeginStaticLib("Scheduler");
    s.RegFunction("Delay", Delay);
    s.EndStaticLib();
    s.EndModule();
    // A null base ends the lookup chain at this class, so Counter inherits nothing.
    s.BeginClass(&counterType, nullptr);
    s.RegFunction("New", CounterNew);
    s.RegFunction("Bump", CounterBump);
    s.RegVar("count", CounterCount, nullptr);
    s.EndClass();
    s.BeginEnum(&modeType);
    // A is registered as a variable with a getter only: reading Mode.A runs ModeA, and assigning
    // to it has no setter to call.
    s.RegVar("A", ModeA, nullptr);
    s.RegFunction("IntToEnum", ModeIntToEnum);
    s.EndEnum();
    s.EndModule();
    // Registration works on the Lua stack, so a Begin without its End would show up here as a
    // value left behind.
    EXPECT_EQ(lua_gettop(L()), 0);
  }

  // lua_setglobal pops the pushed value, so the stack stays balanced. The global then keeps the
  // userdata reachable, and with it the userdata's reference to o.
  void SetGlobal(const char* name, KestoEngine::Object* o) {
    tolk::PushObject(L(), o);
    lua_setglobal(L(), name);
  }
};

TEST_F(ClassTest, AClassRegisteredBeforeItsBasesReachesTheirMembers) {
  auto leaf = MakeRef<LeafThing>();
  leaf->value = 5;
  leaf->SetName("leafy");
  SetGlobal("leaf", leaf.get());
  // The lookups stop at different levels: LeafOnly in the leaf's own table, Add, value and Limit
  // two classes up in Thing, and name in EngineObject. Add gives 5 + 2 = 7.
  EXPECT_EQ(Run("return leaf:LeafOnly(), leaf:Add(2), leaf.value, leaf.name, leaf.Limit"),
            "leaf,7,5,leafy,8");
  EXPECT_EQ(Run("leaf.value = 9; leaf.name = 'renamed'; return leaf.value"), "9");
  EXPECT_EQ(leaf->GetName(), "renamed");
  EXPECT_EQ(Run("return LeafThing.Twice(4), Thing.Limit, LeafThing.Limit"), "8,8,8");
}

TEST_F(ClassTest, OneUserdataPerObjectWhileLuaHoldsIt) {
  auto t = MakeRef<Thing>();
  tolk::PushObject(L(), t.get());
  tolk::PushObject(L(), t.get());
  // A raw comparison ignores __eq, so this proves that both pushes gave the same userdata and not
  // merely two equal ones.
  EXPECT_TRUE(lua_rawequal(L(), -1, -2));
  EXPECT_EQ(t->RefCount(), 2);  // the test's and the userdata's
  // The stack holds the only Lua references to the userdata. It must be emptied first, or the
  // collection would find the userdata still in use.
  lua_settop(L(), 0);
  lua_gc(L(), LUA_GCCOLLECT, 0);
  EXPECT_EQ(t->RefCount(), 2);  // collected, released only at the collect step
  state_->Collect();
  EXPECT_EQ(t->RefCount(), 1);
  // The earlier userdata is gone, so this push can't reuse it and must produce a working new one.
  // The value is still 0, hence Add(1) gives 1.
  SetGlobal("again", t.get());
  EXPECT_EQ(Run("return again:Add(1)"), "1");
}

TEST_F(ClassTest, ADestroyedEngineObjectIsGone) {
  auto t = MakeRef<Thing>();
  SetGlobal("t", t.get());
  // The global must be set before Destroy, since a destroyed object is pushed as nil. This way Lua
  // keeps a userdata whose object has died.
  t->Destroy();
  // Lua compares values of different types without asking __eq, so a dead object never equals nil
  // and scripts have to call IsNull.
  EXPECT_EQ(Run("return t:IsNull(), t == nil"), "true,false");
  tolk::PushObject(L(), t.get());
  EXPECT_TRUE(lua_isnil(L(), -1));
  lua_pop(L(), 1);
  EXPECT_EQ(Error("return t.value"), "attempt to index value on a nil value");
  EXPECT_EQ(Run("return t.name"), "");  // plain fields stay readable
  EXPECT_EQ(Error("return KestoEngine.Object.name"), "attempt to index name on a nil value");
  // ThingAdd passes no replacement text to ReportException, so the exception's own message reaches
  // the script, unlike in the value getter.
  EXPECT_NE(Error("return t:Add(1)").find("has been destroyed"), std::string::npos);
}

TEST_F(ClassTest, AnObjectWithoutATableUsesItsNearestBaseAndWarnsOnce) {
  corvath_test::LogCapture log;
  auto a = MakeRef<Unlisted>(), b = MakeRef<Unlisted>();
  SetGlobal("a", a.get());
  SetGlobal("b", b.get());
  // Add comes from Thing with a value of 0, giving 3. LeafOnly belongs to LeafThing, which is no
  // base of Unlisted, so the lookup yields nil.
  EXPECT_EQ(Run("return a:Add(3), b.LeafOnly"), "3,nil");
  EXPECT_EQ(log.Count("type Unlisted has no Lua table"), 1);
}

TEST_F(ClassTest, VariableAndMemberErrors) {
  auto t = MakeRef<Thing>();
  SetGlobal("t", t.get());
  EXPECT_NE(Error("t.readOnly = 1").find("property 'readOnly' is read-only"), std::string::npos);
  EXPECT_NE(Error("return t.writeOnly").find("property 'writeOnly' is write-only"),
            std::string::npos);
  EXPECT_NE(Error("t.nothing = 1").find("field or property 'nothing' does not exist"),
            std::string::npos);
  // Thing here is the class table and not an object, so the getter finds no receiver and reports
  // it like a nil one.
  EXPECT_EQ(Error("return Thing.value"), "attempt to index value on a nil value");
  EXPECT_EQ(Error("return t:Add(1, 2)"), "no overload for method takes '3' arguments");
  // A missing object, whatever the member: one text, with its full stop.
  for (const char* call : {"return Thing.Add(nil, 1)", "return conv.Mode(nil)",
                           "return KestoEngine.Object.GetInstanceID(nil)"})
    EXPECT_NE(Error(call).find("Object reference not set to an instance of an object."),
              std::string::npos)
        << call;
  EXPECT_NE(Error("return t:Add('x')").find("(number expected, got string)"), std::string::npos);
  auto leafless = MakeRef<Thing>();
  lua_pushcfunction(L(), LeafOnly);
  lua_setglobal(L(), "unused");
  // A host object of another class where a Thing is wanted: the host's cast failure.
  const std::string cast = Error("return Thing.Add(HostObject, 1)");
  EXPECT_NE(cast.find("Thing expected, got table"), std::string::npos) << cast;
}

TEST_F(ClassTest, WrapperRaisesCarryTheirTextAndATraceback) {
  const std::string err = Run("return select(2, pcall(Corvath.Scheduler.Delay))");
  // rfind with position 0 can match only at the start, so this is a prefix test: the message comes
  // first and the traceback follows on the next line.
  EXPECT_EQ(err.rfind("invalid arguments to method: Corvath.Scheduler.Delay\nstack traceback:", 0),
            0u)
      << err;
  // LastError keeps the host's description with the exception's type name, which the message seen
  // by the script does not begin with.
  EXPECT_NE(tolk::LastError(L()).find("LuaScriptException"), std::string::npos);
  EXPECT_EQ(Run("return pcall(Corvath.Scheduler.Delay, 1)"), "true");
}

TEST_F(ClassTest, ReadersAcceptTheirKindsAndNameTheRestInTheirErrors) {
  // Fractions are cut toward zero, so -2.7 gives -2 and -0.5 gives 0. A numeric string counts as a
  // number.
  EXPECT_EQ(Run("return conv.Int32(2.7), conv.Int32(-2.7), conv.Int32(-0.5), conv.Int32('12')"),
            "2,-2,0,12");
  // Finite values out of range stop at the nearest limit, so 1e20 gives 2147483647. Infinity does
  // not follow that rule: both signs give -2147483648, and NaN gives 0.
  EXPECT_EQ(Run("return conv.Int32(math.huge), conv.Int32(-math.huge), conv.Int32(0/0), "
                "conv.Int32(1e20), conv.Int32(-1e20)"),
            "-2147483648,-2147483648,0,2147483647,-2147483648");
  EXPECT_EQ(Run("return conv.Bool(false), conv.String(12), conv.String(nil), conv.String('s')"),
            "false,12,<null>,s");
  // The expected text is looked for anywhere in the message, so whatever Lua or the reader puts
  // around it does not matter. A missing argument must read "no value", apart from an explicit
  // nil.
  struct Case {
    const char* call;
    const char* expected;
  } cases[] = {
      {"conv.Int32({})", "(number expected, got table)"},
      {"conv.Int32()", "(number expected, got no value)"},
      {"conv.Bool(nil)", "(boolean expected, got nil)"},
      {"conv.Bool('true')", "(boolean expected, got string)"},
      {"conv.String({})", "(string expected, got table)"},
      {"conv.String(HostObject)", "(string expected, got table)"},
      {"conv.Function(1)", "(function expected, got number)"},
      {"conv.Table('t')", "(table expected, got string)"},
      {"conv.Int64Twice(true)", "(int64 expected, got boolean)"},
      {"conv.Mode(1)", "(Mode expected, got number)"},
  };
  for (const Case& c : cases)
    EXPECT_NE(Error(std::string("return ") + c.call).find(c.expected), std::string::npos) << c.call;
  auto t = MakeRef<Thing>();
  SetGlobal("t", t.get());
  EXPECT_NE(Error("return conv.String(t)").find("string expected, got Thing"), std::string::npos);
  // Nil passes for functions and tables and arrives as null, printed as false. The boolean reader
  // above refuses it.
  EXPECT_EQ(Run("return conv.Function(nil), conv.Function(print), conv.Table(nil), conv.Table({})"),
            "false,true,false,true");
}

TEST_F(ClassTest, EnumerationsAreObjectsOfTheirType) {
  EXPECT_EQ(
      Run("return conv.Mode(Mode.A), conv.Mode(Mode.IntToEnum(7)), conv.Mode(Mode.IntToEnum(2.9))"),
      "1,7,2");
  // Each read of Mode.A pushes anew, so equality has to depend on the number carried and not on
  // which object it is.
  EXPECT_EQ(Run("return Mode.A == Mode.IntToEnum(1), Mode.A == Mode.IntToEnum(2)"), "true,false");
}

TEST_F(ClassTest, ValueObjectsAreWrittenBackIntoTheLuaValue) {
  // Two calls giving 2 show that the second Bump started from the value written back by the first.
  EXPECT_EQ(Run("local c = Counter.New(); c:Bump(); c:Bump(); return c.count"), "2");
  EXPECT_NE(Error("return Counter.Bump({})").find("(Counter expected, got table)"),
            std::string::npos);
}

TEST_F(ClassTest, Int64RoundTripAndArithmetic) {
  // The number is given as a string because a Lua number is a double and represents integers
  // exactly only up to 2^53.
  EXPECT_EQ(Run("return conv.Int64Twice(int64.new('4611686018427387903'))"), "9223372036854775806");
  // Plain numbers mix with int64 values, and division drops the fraction: 7 / 2 gives 3.
  EXPECT_EQ(Run("return conv.Int64Twice(21), int64.new(5) + 1, int64.new(7) / 2, -int64.new(3)"),
            "42,6,3,-3");
  // Unsigned subtraction wraps, so 0 - 1 gives 2^64 - 1.
  EXPECT_EQ(
      Run("return uint64.new(0) - 1, int64.new(1) < int64.new(2), int64.new(2) == int64.new(2)"),
      "18446744073709551615,true,true");
  EXPECT_NE(Error("return int64.new(1) / 0").find("division by zero"), std::string::npos);
  EXPECT_NE(Error("return int64.new('12x')").find("not a 64-bit integer"), std::string::npos);
}

TEST_F(ClassTest, VectorsCrossAsLuaSideValues) {
  // The result has the global Vector3 as its metatable, so it is the same kind of value that
  // Vector3.New makes in Lua.
  EXPECT_EQ(
      Run("local v = conv.Vec3Twice(Vector3.New(1, 2, 3)); return getmetatable(v) == Vector3, v"),
      "true,(2.00, 4.00, 6.00)");
  EXPECT_EQ(Run("return conv.Vec3Twice(42)"), "(0.00, 0.00, 0.00)");  // read without a check
}

TEST_F(ClassTest, TypeofGivesTheHostType) {
  auto leaf = MakeRef<LeafThing>();
  SetGlobal("leaf", leaf.get());
  // An object and its class table lead to the same host type, while a table that belongs to no
  // type gives nil.
  EXPECT_EQ(Run("return tostring(typeof(Thing)), typeof(leaf) == typeof(LeafThing), typeof({})"),
            "Thing,true,nil");
}

TEST_F(ClassTest, ModuleAndClassRegistrationErrors) {
  tolk::LuaState& s = *state_;
  EXPECT_THROW(s.BeginClass(&Thing::StaticType(), nullptr), KestoEngine::InvalidOperationException);
  s.BeginModule(nullptr);
  Run("notATable = 3");
  // The failed call opened nothing, so it gets no EndModule. The two further down close only Thing
  // and the root.
  EXPECT_THROW(s.BeginModule("notATable"), KestoEngine::InvalidOperationException);
  // Reuse: a module under a class name is the class table.
  s.BeginModule("Thing");
  s.BeginEnum(&modeType, "Nested");
  s.EndEnum();
  s.EndModule();
  s.EndModule();
  EXPECT_EQ(lua_gettop(L()), 0);
  // rawget bypasses the metatables, so Nested must sit in Thing's own table and not be found
  // through a base.
  EXPECT_EQ(Run("return rawget(Thing, 'Nested') ~= nil"), "true");
  // A plain module made before the class of the same name gives its members to the class.
  static const KestoEngine::TypeInfo laterType{"Later", nullptr, nullptr, nullptr, 0, 0};
  s.BeginModule(nullptr);
  s.BeginModule("Later");
  s.RegFunction("Made", LeafOnly);
  s.EndModule();
  // laterType is static because BeginClass receives its address and the fixture's state lives on
  // after the test body has returned.
  s.BeginClass(&laterType, nullptr);
  s.RegFunction("Own", LeafOnly);
  s.EndClass();
  s.EndModule();
  EXPECT_EQ(Run("return Later.Made(), Later.Own(), tostring(typeof(Later))"), "leaf,leaf,Later");
}

// A global because OpenPreloaded is a plain C function with nowhere else to keep a count. The test
// resets it before use.
int preloadRuns = 0;
class Preloaded : public Thing {
  KESTO_TYPE(Preloaded, Thing)
};
KESTO_DEFINE_TYPE(Preloaded)

int OpenPreloaded(lua_State* L) {
  ++preloadRuns;
  tolk::LuaState* s = tolk::LuaState::From(L);
  s->BeginPreloadModule("KestoEngine");
  s->BeginClass(&Preloaded::StaticType(), &Thing::StaticType());
  s->RegFunction("LeafOnly", LeafOnly);
  s->EndClass();
  // The reference to the new class's metatable is passed on as the module's value. That is why
  // require on the preloaded name equals getmetatable of an object.
  s->EndPreloadModule(L, s->MetaRef(&Preloaded::StaticType()));
  return 1;
}

TEST_F(ClassTest, APreloadedTypeIsRegisteredWhenItsFirstObjectArrives) {
  preloadRuns = 0;
  state_->BeginPreload();
  state_->AddPreload("KestoEngine.Preloaded", OpenPreloaded, &Preloaded::StaticType());
  state_->EndPreload();
  auto p = MakeRef<Preloaded>();
  // Pushing the object is what triggers OpenPreloaded. Until then the type is only announced by
  // AddPreload, which belongs between BeginPreload and EndPreload.
  SetGlobal("p", p.get());
  EXPECT_EQ(preloadRuns, 1);
  EXPECT_EQ(
      Run("return p:LeafOnly(), p:Add(1), require('KestoEngine.Preloaded') == getmetatable(p)"),
      "leaf,1,true");
  EXPECT_EQ(lua_gettop(L()), 0);
}

}  // namespace tolk_test

namespace tolk_test {

// Every registered function and accessor, called with every kind of value in every position,
// raises at most a Lua error: nothing crashes the host.
TEST_F(ClassTest, NoArgumentOfAnyKindInAnyPositionCrashesTheHost) {
  auto live = MakeRef<Thing>(), gone = MakeRef<Thing>();
  gone->Destroy();
  SetGlobal("live", live.get());
  SetGlobal("gone", gone.get());
  // This table stays at the bottom of the stack during the loops. Above it come the class table,
  // the key and the value, so once one more value is pushed it is found at -5.
  lua_newtable(L());
  int n = 0;
  for (const auto& ci : state_->Data().classStore) {
    lua_rawgeti(L(), LUA_REGISTRYINDEX, ci->ownRef);
    lua_pushnil(L());
    while (lua_next(L(), -2)) {
      if (lua_isfunction(L(), -1)) {
        lua_pushvalue(L(), -1);
        lua_rawseti(L(), -5, ++n);
      } else if (lua_type(L(), -1) == LUA_TUSERDATA) {
        // Accessors are stored in the class table as a userdata holding both C functions. Either
        // may be null, as for readOnly and writeOnly, and is then left out.
        auto* v = static_cast<tolk::VarBox*>(lua_touserdata(L(), -1));
        for (lua_CFunction f : {v->get, v->set})
          if (f) {
            lua_pushcfunction(L(), f);
            lua_rawseti(L(), -5, ++n);
          }
      }
      // Only the value is popped. lua_next needs the key left on top to find the next entry.
      lua_pop(L(), 1);
    }
    lua_pop(L(), 1);
  }
  lua_setglobal(L(), "fns");
  // Guards against an empty sweep: if the class tables were not walked properly, the calls below
  // would pass without testing anything.
  ASSERT_GT(n, 40);
  // The pool's size is written out as n because nil entries make the length operator unreliable.
  // The third argument's index stays within 1 to 21: for a = 3 and b = 4, 25 % 21 + 1 gives 5.
  // That makes 21 + 21 * 21 * 2 = 903 calls per function. Results of pcall are ignored, as an
  // error is an allowed outcome.
  EXPECT_EQ(Run(R"(
    local pool = { n = 21, nil, 0, -1, 1e300, 0/0, "", "x", {}, Vector3.New(1, 2, 3), true, print,
                   coroutine.create(print), io.stdout, newproxy(), gone, live, Mode.A,
                   int64.new(3), Counter.New(), tolk.List.New(), HostObject }
    local m = getmetatable(int64.new(1))
    for _, f in ipairs({ struct.pack, struct.unpack, struct.size, int64.new, uint64.new, typeof,
                         m.__add, m.__sub, m.__mul, m.__div, m.__mod, m.__unm, m.__eq, m.__lt,
                         m.__le, m.__tostring, m.__index.tonumber, getmetatable(Mode.A).__eq }) do
      fns[#fns + 1] = f
    end
    local calls = 0
    for _, f in ipairs(fns) do
      for a = 1, pool.n do
        pcall(f, pool[a]); calls = calls + 1
        for b = 1, pool.n do
          pcall(f, pool[a], pool[b])
          pcall(f, pool[a], pool[b], pool[(a * 7 + b) % pool.n + 1])
          calls = calls + 2
        end
      end
    end
    return calls > 0)"),
            "true");
  EXPECT_EQ(lua_gettop(L()), 0);
}

}  // namespace tolk_test

namespace tolk_test {
namespace {
int JoinStrings(lua_State* L) {
  std::string out;
  // The separator follows each element, so the number of elements shows in the result and both nil
  // and an empty array print as nothing.
  for (const std::string& s : tolk::CheckStringArray(L, 1)) out += s + ";";
  lua_pushstring(L, out.c_str());
  return 1;
}
int CountThings(lua_State* L) {
  lua_pushinteger(L, static_cast<int>(tolk::CheckObjectArray(L, 1, Thing::StaticType()).size()));
  return 1;
}
int ByteCount(lua_State* L) {
  // The flag tells nil from an empty string, which both have no bytes. Nil is reported as -1.
  bool present = false;
  const auto bytes = tolk::CheckBytes(L, 1, &present);
  lua_pushinteger(L, present ? static_cast<int>(bytes.size()) : -1);
  return 1;
}
}  // namespace

TEST_F(ClassTest, ArraysAndBytesFromTablesAndLists) {
  lua_register(L(), "join", JoinStrings);
  lua_register(L(), "countThings", CountThings);
  lua_register(L(), "bytes", ByteCount);
  auto t = MakeRef<Thing>();
  SetGlobal("t", t.get());
  EXPECT_EQ(Run("local l = tolk.List.New() l:Add('x') l:Add('y') return join({'a', 'b'}), join(l), "
                "join(nil)"),
            "a;b;,x;y;,");
  // The string contains a zero byte and still counts 3, so bytes are taken by length and not up to
  // a terminator.
  EXPECT_EQ(Run("return countThings({t, t}), bytes('a\\0b'), bytes(nil)"), "2,3,-1");
  // One bad element fails the whole conversion, and the message names the array type. For objects,
  // the next line expects the element type.
  EXPECT_NE(Error("return join({1, {}})").find("(string[] expected"), std::string::npos);
  EXPECT_NE(Error("return countThings({t, 5})").find("(Thing expected"), std::string::npos);
  EXPECT_NE(Error("return bytes(5)").find("(bytes expected, got number)"), std::string::npos);
}

}  // namespace tolk_test
