/*
 * Binds small C++ classes, a value type, an enumeration and callbacks to Lua through tolk::Binder,
 * then drives them from script chunks and checks both sides. Register describes the bindings, and
 * BinderTest::SetUp applies them to a new state before each test and publishes one Walker as the
 * global w. BinderCallbackTest builds on that with a second Binder pass for Target, its event and
 * two callback types, published as t. Run turns a chunk's results or its error into one string, so
 * failures inside a chunk are compared as text, while errors in callbacks called from C++ arrive
 * as exceptions.
 */
#include "tolk/binding/Binder.h"

#include <gtest/gtest.h>

#include <memory>

#include "kesto/base/objects/EngineObject.h"
#include "tolk/state/LuaException.h"
#include "tolk/state/ScriptFileReader.h"

namespace binder_test {
namespace {

using namespace KestoEngine;

// The gap between 1 and 4 leaves numbers that match no enumerator, which the IntToEnum test uses.
enum class Gait { Walk = 0, Run = 1, Fly = 4 };

// A value type: it has no EngineObject base, so a script holds the pair itself, and a method that
// changes it must change the Lua value.
struct Pair {
  static constexpr const char* kScriptValue = "Pair";
  int a = 0;
  int b = 0;
  void Swap() { std::swap(a, b); }
  // The Equality binding on Pair needs this operator.
  friend bool operator==(const Pair&, const Pair&) = default;
};

class Walker : public EngineObject {
  KESTO_TYPE(Walker, EngineObject)
 public:
  Walker() = default;
  explicit Walker(int s) : speed(s) {}
  int speed = 1;
  // Being const, this field gets no setter and is listed as "r" in the reference.
  const int legs = 2;
  std::string name = "w";
  Gait gait = Gait::Walk;
  // Static storage that SetUp does not reset: a write from one test remains for later ones in the
  // same process.
  static inline int count = 3;

  int Add(int x) { return speed += x; }
  std::string Describe(const std::string& prefix) const { return prefix + name; }
  // Overloads: by count, then by kind at the same count.
  std::string Pick(int) { return "int"; }
  // The string overload is bound ahead of the Walker one, and that order decides which of them
  // receives nil.
  std::string Pick(const std::string&) { return "string"; }
  std::string Pick(Walker*) { return "walker"; }
  std::string Pick(int, int) { return "two"; }
  // Out-parameters come back after the result.
  bool Split(int v, int& low, int& high) {
    // Splits off the last decimal digit: 47 gives low 7 and high 4, and the result is true because
    // 47 has more than one digit.
    low = v % 10;
    high = v / 10;
    return v >= 10;
  }
  int Speed() const { return speed; }
  void SetSpeed(int s) {
    // Thrown before the field is touched, so a refused write leaves the old speed. The script sees
    // the message as a Lua error.
    if (s < 0) throw ArgumentException("speed must not be negative");
    speed = s;
  }
  Gait GaitOf() const { return gait; }
  static int Twice(int x) { return 2 * x; }
  glm::vec3 Scaled(const glm::vec3& v) const { return v * static_cast<float>(speed); }
  void Kill() { EndLife(); }
};
KESTO_DEFINE_TYPE(Walker)

// A plain settings record: its fields are bound on the table of the class that inherits it.
struct Stride {
  int stride = 2;
};

// Stride is a second base with no type record of its own, so its field has to be bound on Runner's
// table, and its address inside a Runner differs from the Walker part.
class Runner : public Walker, public Stride {
  KESTO_TYPE(Runner, Walker)
};
KESTO_DEFINE_TYPE(Runner)

}  // namespace
}  // namespace binder_test

// C++ cannot list enumerators, so names and numbers are repeated here and must match the
// declaration of Gait.
KESTO_ENUM_NAMES(binder_test::Gait, {"Walk", 0}, {"Run", 1}, {"Fly", 4})

namespace binder_test {
namespace {

// Binds the test types into the global module. The order is part of the tests: Runner comes before
// its base Walker, and Gait comes after the class whose field uses it.
void Register(tolk::Binder& b) {
  using W = Walker;
  b.BeginModule(nullptr);
  // The derived class first: its base's table is reserved and filled later.
  b.Class<Runner, Walker>("Runner", "Game.Runner").Variable<&Runner::stride>("stride");
  // Overloaded members need a cast to pick one signature, and their order in Pick is the order in
  // which they are tried. A lambda taking W& first acts as a method. Variable takes a field, or a
  // getter and a setter; nullptr as getter makes the property write-only.
  b.Class<Walker, EngineObject>("Walker", "Game.Walker")
      .Function<&W::Add>("Add", {"x"})
      .Function<&W::Describe>("Describe", {"prefix"})
      .Function<static_cast<std::string (W::*)(int)>(&W::Pick),
                static_cast<std::string (W::*)(const std::string&)>(&W::Pick),
                static_cast<std::string (W::*)(Walker*)>(&W::Pick),
                static_cast<std::string (W::*)(int, int)>(&W::Pick)>("Pick")
      .Function<&W::Split>("Split", {"v", "low", "high"})
      .Function<&W::Twice>("Twice", {"x"})
      .Function<&W::Scaled>("Scaled", {"v"})
      .Function<&W::Kill>("Kill")
      .Function<[](W& w, int by) { return w.speed * by; }>("Times", {"by"})
      .Constructor<&tolk::bind::New<W>, &tolk::bind::New<W, int>>({"speed"})
      .Equality()
      .Constant("Limit", 8)
      .Variable<&W::speed>("speed")
      .Variable<&W::legs>("legs")
      .Variable<&W::name>("name")
      .Variable<&W::gait>("gait")
      .Variable<&W::count>("count")
      .Variable<&W::Speed, &W::SetSpeed>("Speed")
      .Variable<nullptr, &W::SetSpeed>("SpeedOnly");
  // Make builds a Pair by value, where Walker's constructors use New.
  b.Class<Pair>("Pair", "Game.Pair")
      .Function<&Pair::Swap>("Swap")
      .Constructor<&tolk::bind::Make<Pair, int, int>>({"a", "b"})
      .Equality()
      .Variable<&Pair::a>("a")
      .Variable<&Pair::b>("b");
  b.Enum<Gait>("Gait");
  b.EndModule();
}

class BinderTest : public testing::Test {
 protected:
  // Starts a state that loads Lua files from content/, binds the types and leaves the stack empty,
  // since lua_setglobal pops the pushed Walker.
  void SetUp() override {
    reader_.AddSearchPath(std::string(CORVATH_SOURCE_DIR) + "/content");
    tolk::ScriptFileReader::SetCurrent(&reader_);
    state_ = std::make_unique<tolk::LuaState>();
    state_->Start();
    // The reference is shared through static calls rather than owned by a state, so entries from
    // an earlier test are cleared. This has to come before Register, which fills it again.
    tolk::ApiReference::Clear();
    tolk::Binder binder(*state_);
    Register(binder);
    // Held here as well as by the script, so tests can look at the C++ object after a chunk has
    // changed it.
    walker_ = MakeRef<Walker>();
    tolk::PushObject(state_->L(), walker_.get());
    lua_setglobal(state_->L(), "w");
  }
  // The state is destroyed while its file reader is still set and alive.
  void TearDown() override {
    state_.reset();
    tolk::ScriptFileReader::SetCurrent(nullptr);
  }
  // The results of a chunk, joined by ",", or "error: MESSAGE" (first line).
  std::string Run(const std::string& chunk) {
    lua_State* L = state_->L();
    // The chunk runs inside pcall, so a runtime error becomes text. Three results are printed
    // whatever the chunk returns: missing ones show as "nil" and a fourth is dropped. A syntax
    // error in the chunk escapes this, because the whole text then fails to compile.
    std::string code = "local ok, a, b, c = pcall(function() " + chunk +
                       " end) if ok then return table.concat({tostring(a), tostring(b), "
                       "tostring(c)}, ',') else return 'error: ' .. tostring(a) end";
    const int top = lua_gettop(L);
    state_->DoString(code);
    // The text is copied before lua_settop pops the Lua string that owns it.
    std::string out = lua_tostring(L, -1);
    lua_settop(L, top);
    // Cuts everything after the first line, such as a traceback.
    auto nl = out.find('\n');
    if (nl != std::string::npos) out.resize(nl);
    return out;
  }
  tolk::ScriptFileReader reader_;
  std::unique_ptr<tolk::LuaState> state_;
  Ref<Walker> walker_;
};

TEST_F(BinderTest, MethodsReadTheirArgumentsAndPushTheirResults) {
  // Integer arguments truncate toward zero: 2.7 adds 2 to the initial speed of 1, and -0.5 adds 0.
  EXPECT_EQ(Run("return w:Add(2.7), w:Add(-0.5), w.speed"), "3,3,3");
  // The speed is still 3 from the chunk before, so Times(2) gives 6 and Scaled below multiplies by
  // 3.
  EXPECT_EQ(Run("return w:Describe('x-'), Walker.Twice(21), w:Times(2)"), "x-w,42,6");
  EXPECT_EQ(Run("local v = w:Scaled(Vector3.New(1, 2, 3)) return v.x, v.y, v.z"), "3,6,9");
  // The two nils hold the places of the out-parameters.
  EXPECT_EQ(Run("return w:Split(47, nil, nil)"), "true,7,4");
  // The count in the message includes the object itself: w, 1 and 2 make three.
  EXPECT_EQ(Run("return w:Add(1, 2)"), "error: no overload for method takes '3' arguments");
  EXPECT_EQ(Run("return w:Split(47)"), "error: no overload for method takes '2' arguments");
  EXPECT_NE(Run("return w:Add('x')").find("error: "), std::string::npos);
}

TEST_F(BinderTest, OverloadsAreChosenByCountThenKindInTheStatedOrder) {
  EXPECT_EQ(Run("return w:Pick(1), w:Pick('s'), w:Pick(w)"), "int,string,walker");
  // Only one overload takes two integers, so the count alone decides.
  EXPECT_EQ(Run("return w:Pick(1, 2)"), "two,nil,nil");
  EXPECT_EQ(Run("return w:Pick(nil)"), "string,nil,nil");  // nil passes the string test first
  EXPECT_EQ(Run("return w:Pick(true)"), "error: invalid arguments to method: Game.Walker.Pick");
  EXPECT_EQ(Run("return w:Pick()"), "error: invalid arguments to method: Game.Walker.Pick");
}

TEST_F(BinderTest, VariablesFieldsPropertiesAndStatics) {
  // The field speed and the property Speed reach the same C++ member, so a write through one shows
  // in the other.
  EXPECT_EQ(Run("w.speed = 5 return w.speed, w.Speed, w.legs"), "5,5,2");
  EXPECT_EQ(Run("w.Speed = 8 return w.speed"), "8,nil,nil");
  // A static is shared: writing it through an instance changes what the class table and C++ read.
  EXPECT_EQ(Run("w.count = 11 return Walker.count"), "11,nil,nil");
  EXPECT_EQ(Walker::count, 11);
  EXPECT_NE(Run("w.legs = 3").find("error"), std::string::npos);
  EXPECT_EQ(Run("w.Speed = -1"), "error: speed must not be negative");
  // An instance field has no value on the class table, and reading it there raises an error
  // instead of giving nil.
  EXPECT_EQ(Run("local f = getmetatable(w) return Walker.speed"),
            "error: attempt to index speed on a nil value");
}

TEST_F(BinderTest, DestroyedObjectsKeepTheirFieldsButRefuseMethods) {
  Ref<Walker> keep = walker_;
  // Kill ends the object's life, but C++ references keep its memory, so the field can still be
  // read while a method call is refused.
  EXPECT_EQ(Run("w:Kill() return w.speed"), "1,nil,nil");
  EXPECT_NE(Run("return w:Add(1)").find("has been destroyed"), std::string::npos);
}

TEST_F(BinderTest, ConstructorsEnumerationsAndEquality) {
  EXPECT_EQ(Run("local a = Walker.New(4) return a.speed, Walker.New().speed"), "4,1,nil");
  // No constructor takes two arguments, so the choice itself fails. With one argument there is a
  // single candidate, and the error below is about the argument's type.
  EXPECT_EQ(Run("return Walker.New(1, 2)"),
            "error: invalid arguments to ctor method: Game.Walker.New");
  EXPECT_NE(Run("return Walker.New('x')").find("number expected"), std::string::npos);
  EXPECT_EQ(Run("return w == w, Walker.New() == w"), "true,false,nil");
  EXPECT_EQ(Run("w.gait = Gait.Fly return w.gait == Gait.Fly, Gait.IntToEnum(4) == Gait.Fly"),
            "true,true,nil");
  // The enumeration value written by the script arrived in the C++ field.
  EXPECT_EQ(walker_->gait, Gait::Fly);
  // The type error names the enumeration by its table, not by its C++ name.
  EXPECT_NE(Run("w.gait = 4").find("(Gait expected, got number)"), std::string::npos);
  // IntToEnum truncates 2.9 to 2, and accepts 2 although no enumerator has that value.
  EXPECT_EQ(Run("return Gait.IntToEnum(2.9) == Gait.IntToEnum(2)"), "true,nil,nil");
}

TEST_F(BinderTest, EnumerationValuesAndConstantsAreReadOnly) {
  for (const char* write : {"Gait.Fly = 5", "Walker.Limit = 9", "w.Limit = 9"})
    EXPECT_NE(Run(write).find("is read-only"), std::string::npos) << write;
  // The refused writes left the values as they were.
  EXPECT_EQ(Run("return Gait.Fly == Gait.IntToEnum(4), Walker.Limit, w.Limit"), "true,8,8");
  // A class table still takes fields of the script's own, and a function may be replaced.
  EXPECT_EQ(Run("Walker.extra = 1 Walker.Twice = function() return 0 end "
                "return Walker.extra, Walker.Twice(3)"),
            "1,0,nil");
}

TEST_F(BinderTest, ValueTypesWriteBackIntoTheLuaValue) {
  // Equality is taken before Swap, while both pairs are (1, 2), and the swap then shows in p
  // itself.
  EXPECT_EQ(Run("local p = Pair.New(1, 2) local q = Pair.New(1, 2) local e = (p == q) "
                "p:Swap() return p.a, p.b, e"),
            "2,1,true");
  EXPECT_EQ(Run("local p = Pair.New(1, 2) p.a = 9 return p.a"), "9,nil,nil");
}

TEST_F(BinderTest, AClassRegisteredBeforeItsBaseInheritsItsMembers) {
  // Runner was bound first, so speed, Add and Pick are found only if its link to Walker's table
  // works once that table is filled.
  Ref<Runner> r = MakeRef<Runner>();
  tolk::PushObject(state_->L(), r.get());
  lua_setglobal(state_->L(), "r");
  EXPECT_EQ(Run("r.speed = 3 return r:Add(1), r:Pick('x')"), "4,string,nil");
  // A field of the plain record Runner inherits is read and written on the Runner itself.
  EXPECT_EQ(Run("r.stride = 5 return r.stride"), "5,nil,nil");
  EXPECT_EQ(r->stride, 5);
  // The field belongs to Runner's table, so a plain Walker has no such member and reads nil.
  EXPECT_EQ(Run("return w.stride"), "nil,nil,nil");
}

TEST_F(BinderTest, TheReferenceListsWhatWasBound) {
  auto* t = tolk::ApiReference::Find("Walker");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->base, "KestoEngine.Object");
  std::string json = tolk::ApiReference::Json();
  // The access letters follow the binding: getter and setter give "rw", a const field "r", a
  // setter alone "w".
  EXPECT_NE(json.find("\"Speed\": \"rw\""), std::string::npos);
  EXPECT_NE(json.find("\"legs\": \"r\""), std::string::npos);
  EXPECT_NE(json.find("\"SpeedOnly\": \"w\""), std::string::npos);
  // An enumeration bound after the class that uses it is named as scripts know it, and no
  // C++ name is left.
  const std::string md = tolk::ApiReference::Markdown();
  EXPECT_NE(md.find("- `gait`: Gait (rw)"), std::string::npos);
  EXPECT_EQ(md.find("::"), std::string::npos) << md;
  // Out-parameters take a placeholder and come back after the result.
  EXPECT_NE(tolk::ApiReference::Markdown().find(
                ":Split(int v, out int low, out int high) -> bool, int low, int high"),
            std::string::npos);
}

}  // namespace
}  // namespace binder_test

namespace binder_test {
namespace {

using Hit = Callback<struct HitTag, void(int)>;
using Count = Callback<struct CountTag, int(int)>;

// Host side of the callback tests: OnHit is bound as an event, while counter is reached from
// scripts only through SetCounter. Either may be empty: Fire then does nothing and Ask returns -1.
class Target : public EngineObject {
  KESTO_TYPE(Target, EngineObject)
 public:
  Hit OnHit;
  Count counter;
  void Fire(int n) {
    if (OnHit) OnHit(n);
  }
  int Ask(int n) { return counter ? counter(n) : -1; }
  void SetCounter(Count c) { counter = std::move(c); }
};
KESTO_DEFINE_TYPE(Target)

}  // namespace
}  // namespace binder_test

TOLK_CALLBACK_ROW("Game_Target_Hit", "Game.Target_Hit", binder_test::Hit)
TOLK_CALLBACK_ROW("Game_Target_Count", "Game.Target_Count", binder_test::Count)

namespace binder_test {
namespace {

// Adds the callback types to the state that BinderTest has prepared, using a second Binder. The
// callback rows are installed before the members that take or hold those callbacks are bound.
class BinderCallbackTest : public BinderTest {
 protected:
  void SetUp() override {
    BinderTest::SetUp();
    tolk::InstallCallbackRows();
    tolk::Binder b(*state_);
    b.BeginModule(nullptr);
    b.Class<Target, EngineObject>("Target", "Game.Target")
        .Function<&Target::Fire>("Fire", {"n"})
        .Function<&Target::SetCounter>("SetCounter", {"counter"})
        .Event<&Target::OnHit>("OnHit");
    b.CallbackConstructor<Hit>("HitDelegate");
    b.CallbackConstructor<Count>("CountDelegate");
    b.EndModule();
    target_ = MakeRef<Target>();
    tolk::PushObject(state_->L(), target_.get());
    lua_setglobal(state_->L(), "t");
  }
  Ref<Target> target_;
};

TEST_F(BinderCallbackTest, AFunctionBecomesATypedCallbackAndItsResultComesBack) {
  Run("t:SetCounter(function(n) return n * 3 + 0.9 end)");
  // 5 * 3 + 0.9 is 15.9, which becomes 15.
  EXPECT_EQ(target_->Ask(5), 15);  // the integer conversion truncates
  // The second argument of CountDelegate is passed to the function as self: 100 + 5 = 105.
  Run("t:SetCounter(CountDelegate(function(self, n) return self.base + n end, {base = 100}))");
  EXPECT_EQ(target_->Ask(5), 105);
  // A string cannot become the int result, so the conversion error is thrown to the C++ caller.
  Run("t:SetCounter(function(n) return 'x' end)");
  EXPECT_THROW(target_->Ask(1), tolk::LuaScriptException);
  Run("t:SetCounter(function(n) error('inside') end)");
  try {
    target_->Ask(1);
    ADD_FAILURE();
  } catch (const tolk::LuaException& e) {
    EXPECT_NE(std::string(e.what()).find("inside"), std::string::npos);
  }
  // Neither the failed conversion nor the script error may leave values on the Lua stack.
  EXPECT_EQ(lua_gettop(state_->L()), 0);
}

TEST_F(BinderCallbackTest, EventsTakeHandlersByPlusAndMinusAndLetThemGo) {
  // The weak table does not keep f alive. The global handler does, until it is set to nil further
  // down.
  Run("seen = {} weak = setmetatable({}, {__mode = 'k'}) "
      "local f = function(n) seen[#seen + 1] = n end weak[f] = true handler = f "
      "t.OnHit = t.OnHit + f");
  target_->Fire(7);
  EXPECT_EQ(Run("return #seen, seen[1]"), "1,7,nil");
  Run("t.OnHit = t.OnHit + handler");  // the same function twice: two entries, one adapter
  target_->Fire(8);
  EXPECT_EQ(Run("return #seen"), "3,nil,nil");
  // Each minus takes off one entry, so two are needed. Clearing handler then drops the script's
  // last strong reference.
  Run("t.OnHit = t.OnHit - handler t.OnHit = t.OnHit - handler handler = nil");
  target_->Fire(9);
  EXPECT_EQ(Run("return #seen"), "3,nil,nil");
  EXPECT_FALSE(target_->OnHit);
  // The event objects die in one collection, the references they held at the next collect step.
  for (int frame = 0; frame < 2; ++frame) {
    Run("collectgarbage() collectgarbage()");
    state_->Collect();
  }
  // One more collection clears the weak key, now that the references to the function have been let
  // go.
  Run("collectgarbage() collectgarbage()");
  EXPECT_EQ(Run("return next(weak) == nil"), "true,nil,nil");
  EXPECT_EQ(Run("t.OnHit = function() end"),
            "error: The event 'Game.Target.OnHit' can only appear on the left hand side of += "
            "or -= when used outside of the type 'Game.Target'");
}

TEST_F(BinderCallbackTest, ConstructorsShareOneAdapterPerFunction) {
  // Two delegates of one function compare equal; separate functions with the same body do not.
  EXPECT_EQ(Run("local f = function() end return HitDelegate(f) == HitDelegate(f), "
                "HitDelegate(f) == HitDelegate(function() end)"),
            "true,false,nil");
  EXPECT_NE(Run("return HitDelegate(1)").find("function expected"), std::string::npos);
  EXPECT_NE(Run("return HitDelegate(function() end, 1)").find("table expected"), std::string::npos);
  EXPECT_EQ(Run("return HitDelegate(nil) ~= nil"), "true,nil,nil");  // the no-op default
}

// The target still holds its callback after the state is closed. Calling it must throw and not run
// Lua.
TEST_F(BinderCallbackTest, ACallbackIntoAClosedStateTouchesNothing) {
  Run("t:SetCounter(function(n) return n end)");
  state_->Close();
  EXPECT_THROW(target_->Ask(1), tolk::LuaScriptException);
}

}  // namespace
}  // namespace binder_test

#include "support/AllocationCounter.h"

namespace binder_test {
namespace {

TEST_F(BinderCallbackTest, CallingAScriptCallbackWithPlainArgumentsAllocatesNothing) {
  Run("t:SetCounter(function(n) return n + 1 end)");
  // The first call may allocate while things are set up, so it runs before counting starts.
  int sum = target_->Ask(1);  // warm
  corvath_test::AllocationCounter count;
  for (int i = 0; i < 100; ++i) sum += target_->Ask(i);
  EXPECT_EQ(count.Count(), 0);
  // The warm call gives 2, and the loop adds 1 + 2 + ... + 100 = 5050, which proves the calls
  // really ran.
  EXPECT_EQ(sum, 2 + 5050);
}

}  // namespace
}  // namespace binder_test
