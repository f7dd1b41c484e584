// Callback objects, the identity cache and event objects, with a one-type bridge written the
// way the callback bridge's templates write theirs.
#include <gtest/gtest.h>

#include "kesto/base/Callback.h"
#include "tolk/TolkFixture.h"
#include "tolk/binding/Callbacks.h"
#include "tolk/state/Errors.h"
#include "tolk/values/Numbers.h"

namespace tolk_test {
namespace {
using KestoEngine::Ref;
using KestoEngine::RefCounted;

// Tag that makes IntFn a type of its own.
struct IntTag {};
using IntFn = KestoEngine::Callback<IntTag, int(int)>;
// The address serves as the identity of the signature; the value is not used.
const char intSignature = 0;
const KestoEngine::TypeInfo intFnType{"IntFn", nullptr, nullptr, nullptr, 0, 0};
// Counts the adapters the creator builds, to show when one is reused.
int adaptersMade = 0;

// Connects an IntFn to a Lua function. Call is the plain function that the callback stores, with
// the adapter as its counted target, so the Lua function stays referenced while a callback holds
// the adapter.
class IntAdapter : public tolk::ScriptDelegate {
 public:
  using ScriptDelegate::ScriptDelegate;
  static int Call(RefCounted* target, int x) {
    tolk::LuaRef& f = *static_cast<IntAdapter*>(target)->Func();
    // Lua expects a function below its arguments, so the frame is opened before x is pushed.
    tolk::CallFrame frame(f);
    lua_pushinteger(f.L(), x);
    f.PCall();
    return tolk::ToInt32(f.ReadNumber());
  }
};

// Lets the runtime construct, assign and destroy an IntFn in raw memory without knowing its type.
// Constructing from null gives an empty callback.
const tolk::ValueOps intFnOps{
    sizeof(IntFn), alignof(IntFn),
    [](void* d, const void* s) { new (d) IntFn(s ? *static_cast<const IntFn*>(s) : IntFn()); },
    [](void* d, const void* s) { *static_cast<IntFn*>(d) = *static_cast<const IntFn*>(s); },
    [](void* p) { static_cast<IntFn*>(p)->~IntFn(); }};

const IntFn& As(const void* p) { return *static_cast<const IntFn*>(p); }

// Describes IntFn to the runtime by function pointers: empty test, add, remove, equality, and
// conversion from and to a script delegate. Results go into raw memory, so they use placement new.
const tolk::CallbackType intFn{
    &intFnType,
    &intFnOps,
    &intSignature,
    [](const void* cb) { return !As(cb); },
    [](void* out, const void* a, const void* b) { new (out) IntFn(As(a) + As(b)); },
    [](void* out, const void* a, const void* b) { new (out) IntFn(As(a) - As(b)); },
    [](const void* a, const void* b) { return As(a) == As(b); },
    [](void* out, tolk::ScriptDelegate* d) {
      // A delegate made for another signature is refused, and out is then left unconstructed.
      if (d->Signature() != &intSignature) return false;
      new (out) IntFn(Ref<RefCounted>(d), reinterpret_cast<IntFn::Thunk>(d->Method()));
      return true;
    },
    [](const void* cb) -> tolk::ScriptDelegate* {
      // Looks at the first entry only, and gives null when the callback is empty or that entry's
      // target is not a script delegate.
      auto entries = As(cb).Entries();
      return entries.empty() ? nullptr
                             : dynamic_cast<tolk::ScriptDelegate*>(entries[0].target.get());
    }};

void InstallBridge() {
  tolk::RegisterCallbackType(intFn);
  tolk::CallbackHooks hooks;
  hooks.creator = [](Ref<tolk::LuaRef> func, Ref<tolk::LuaRef> self, bool, void* out) {
    if (!func) {
      new (out) IntFn([](int x) { return x; });  // the no-op default of this test type
      return;
    }
    // Reached only for a real function, so nil does not add to the count.
    ++adaptersMade;
    Ref<IntAdapter> a(new IntAdapter(std::move(func), std::move(self)));
    // Stores the signature and thunk that the conversion in intFn later reads back, so an IntFn
    // can be rebuilt around this same delegate.
    a->Record(&intSignature, reinterpret_cast<tolk::ScriptDelegate::Thunk>(&IntAdapter::Call));
    new (out) IntFn(Ref<RefCounted>(a.get()), &IntAdapter::Call);
  };
  tolk::SetCallbackHooks(&intFnType, hooks);
}

// IntFn(f): the registry's one-argument callback constructor.
int NewIntFn(lua_State* L) {
  try {
    // The callback is built in raw storage, so no destructor runs by itself and it is ended by
    // hand after the push.
    Ref<tolk::LuaRef> f = tolk::CheckFunction(L, 1);
    alignas(IntFn) unsigned char raw[sizeof(IntFn)];
    tolk::CreateCallback(L, intFn, f, nullptr, false, raw);
    IntFn* cb = reinterpret_cast<IntFn*>(raw);
    tolk::PushCallback(L, intFn, cb);
    cb->~IntFn();
    return 1;
  } catch (const std::exception& e) {
    tolk::ReportException(L, e);
  }
  // Raised after the catch block has ended, so the C++ exception is already destroyed when the Lua
  // error leaves this function.
  return tolk::RaiseReported(L);
}

// A global that would outlive the state; TearDown empties it.
IntFn held;  // what the host keeps of a callback argument

// Takes a callback argument the way a bound method would: CheckCallback builds it in raw, held
// gets a copy, and the temporary is destroyed by hand.
int Hold(lua_State* L) {
  alignas(IntFn) unsigned char raw[sizeof(IntFn)];
  tolk::CheckCallback(L, 1, intFn, raw);
  held = *reinterpret_cast<IntFn*>(raw);
  reinterpret_cast<IntFn*>(raw)->~IntFn();
  return 0;
}

class Emitter : public KestoEngine::EngineObject {
  KESTO_TYPE(Emitter, KestoEngine::EngineObject)
 public:
  IntFn Changed;
};
KESTO_DEFINE_TYPE(Emitter)

int GetChanged(lua_State* L) {
  // Pushes an event object and not the emitter's callback. Adding or subtracting a function
  // records the operation, which SetChanged carries out on assignment.
  tolk::PushEvent(L, intFn);
  return 1;
}

int SetChanged(lua_State* L) {
  try {
    auto* e = static_cast<Emitter*>(tolk::CheckObject(L, 1, Emitter::StaticType()));
    tolk::EventOp op;
    // Null means that the assigned value did not come from adding to or subtracting from the
    // event, so a plain assignment cannot replace the other handlers.
    const void* cb = tolk::ToEvent(L, 2, intFnType, op);
    if (!cb)
      tolk::ThrowWithTraceback(L,
                               "The event 'Emitter.Changed' can only appear on the left hand side "
                               "of += or -= when used outside of the type 'Emitter'");
    if (op == tolk::EventOp::Add) e->Changed += As(cb);
    if (op == tolk::EventOp::Remove) e->Changed -= As(cb);
    return 0;
  } catch (const std::exception& ex) {
    tolk::ReportException(L, ex);
  }
  return tolk::RaiseReported(L);
}

// Calls the handlers from a script and returns their result. A Lua error in a handler passes
// through C++ as an exception and is raised again here.
int Fire(lua_State* L) {
  try {
    auto* e = static_cast<Emitter*>(tolk::CheckObject(L, 1, Emitter::StaticType()));
    const int x = tolk::CheckInt32(L, 2);
    const int r = e->Changed(x);
    lua_pushinteger(L, r);
    return 1;
  } catch (const std::exception& ex) {
    tolk::ReportException(L, ex);
  }
  return tolk::RaiseReported(L);
}

int HandlerCount(lua_State* L) {
  auto* e = static_cast<Emitter*>(tolk::CheckObject(L, 1, Emitter::StaticType()));
  lua_pushinteger(L, static_cast<int>(e->Changed.Count()));
  return 1;
}
}  // namespace

// Binds Emitter by hand on the fixture's state and publishes IntFn, hold and an emitter e as
// globals.
class CallbackTest : public TolkTest {
 protected:
  void SetUp() override {
    TolkTest::SetUp();
    InstallBridge();
    // Reset for each test, since the counter is shared by the whole process.
    adaptersMade = 0;
    tolk::LuaState& s = *state_;
    s.BeginModule(nullptr);
    s.RegFunction("unused", NewIntFn);  // a plain module member
    s.BeginClass(&Emitter::StaticType(), &KestoEngine::EngineObject::StaticType());
    s.RegFunction("Fire", Fire);
    s.RegVar("Changed", GetChanged, SetChanged);
    s.RegVar("count", HandlerCount, nullptr);
    s.EndClass();
    s.EndModule();
    lua_register(L(), "IntFn", NewIntFn);
    lua_register(L(), "hold", Hold);
    emitter_ = KestoEngine::MakeRef<Emitter>();
    tolk::PushObject(L(), emitter_.get());
    lua_setglobal(L(), "e");
  }
  void TearDown() override {
    // Callbacks held by the host and the emitter are released while the state they refer to still
    // exists.
    held = nullptr;
    emitter_.reset();
    TolkTest::TearDown();
  }
  Ref<Emitter> emitter_;
};

TEST_F(CallbackTest, ConversionsOfOneFunctionShareOneDelegate) {
  EXPECT_EQ(Run("local f = function(x) return x * 3 end local a, b = IntFn(f), IntFn(f) return a "
                "== b, tostring(a)"),
            "true,IntFn");
  // The second conversion finds the delegate made by the first, so the creator ran once.
  EXPECT_EQ(adaptersMade, 1);
  EXPECT_EQ(Run("return IntFn(function() end) == IntFn(function() end), IntFn(nil)"),
            "false,IntFn");  // nil gives the no-op default
  // A bare function is accepted where a callback is expected: 5 * 3 = 15.
  Run("hold(function(x) return x * 3 end)");
  EXPECT_EQ(held(5), 15);
}

TEST_F(CallbackTest, CallbackObjectsCombineAndRemove) {
  Run("calls = {} f = function(x) calls[#calls + 1] = x return x end g = function(x) return -x "
      "end");
  Run("c = IntFn(f) + g; hold(c)");
  // Both handlers run in order and the last result is returned: f logs 4, then g gives -4.
  EXPECT_EQ(held(4), -4);
  EXPECT_EQ(Run("return #calls"), "1");
  Run("hold((g + IntFn(f)) - g)");  // a function on either side; removal of a function
  // Only f is left, which returns its argument.
  EXPECT_EQ(held(2), 2);
  Run("hold(c - IntFn(g))");
  // c still holds f and g, because the operators build new callbacks.
  EXPECT_EQ(held(3), 3);
  // Removing the last entry gives nil instead of an empty callback object.
  EXPECT_EQ(Run("return c - IntFn(f) - g"), "nil");
  EXPECT_NE(Error("return IntFn(f) + 1").find("IntFn expected, got number"), std::string::npos);
}

TEST_F(CallbackTest, EventAddAndRemoveLetTheClosureBeCollected) {
  // The weak table shows whether f is still alive. Firing once before removal proves that it was
  // attached: 1 + 100 = 101.
  Run(R"(
    weak = setmetatable({}, { __mode = "v" })
    local f = function(x) return x + 100 end
    weak[1] = f
    e.Changed = e.Changed + f
    first = e:Fire(1)
    e.Changed = e.Changed - f
  )");
  EXPECT_EQ(Run("return first, e.count"), "101,0");
  // Several rounds are run because a Lua collection frees the event objects, and the references
  // they held are let go in the state's own Collect.
  for (int i = 0; i < 3; ++i) {
    lua_gc(L(), LUA_GCCOLLECT, 0);
    state_->Collect();
  }
  EXPECT_EQ(Run("return weak[1]"), "nil");
}

TEST_F(CallbackTest, APlainValueAssignedToAnEventRaisesTheEventError) {
  // The pattern keeps the first line of the message, without the traceback.
  EXPECT_EQ(
      Run("return select(2, pcall(function() e.Changed = function() end end)):match('^[^\\n]*')"),
      "The event 'Emitter.Changed' can only appear on the left hand side of += or -= when used "
      "outside of the type 'Emitter'");
}

TEST_F(CallbackTest, ALuaErrorInsideACallbackReachesTheHostAndTheScript) {
  Run("e.Changed = e.Changed + function(x) error('bad ' .. x) end");
  // The error crosses from the handler into C++ and back to the pcall with its text intact.
  EXPECT_NE(Run("return select(2, pcall(e.Fire, e, 7))").find("bad 7"), std::string::npos);
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(CallbackTest, ACallbackIntoAClosedStateTouchesNothing) {
  Run("hold(function(x) return x end)");
  // Works while the state is open, so the throw below is due to closing it.
  EXPECT_EQ(held(9), 9);
  state_->Close();
  EXPECT_THROW(held(1), tolk::LuaScriptException);
  held = nullptr;  // the delegate and its reference die after the state
}

}  // namespace tolk_test
