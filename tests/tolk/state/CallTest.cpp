// Calls from the host into Lua: frames, errors both ways, nesting, coroutines, references.
#include <gtest/gtest.h>

#include "tolk/TolkFixture.h"
#include "tolk/state/Errors.h"
#include "tolk/state/LuaRef.h"
#include "tolk/values/Values.h"

namespace tolk_test {
namespace {
using KestoEngine::Ref;

// Set by the tests: the function the host calls back from inside `callHost`.
Ref<tolk::LuaRef> callback;

// callHost(x): calls the callback with x and returns its number result plus one.
int CallHost(lua_State* L) {
  try {
    // x is read before the frame opens, while L still holds only the caller's arguments.
    const double x = tolk::CheckNumber(L, 1);
    double r = 0;
    {
      // The order within a frame is fixed: push the arguments on the frame's own L, call PCall,
      // then read the results. If PCall or the read throws, the destructor still ends the frame
      // before the catch block runs.
      tolk::CallFrame frame(*callback);
      lua_pushnumber(frame.L(), x);
      callback->PCall();
      r = callback->ReadNumber();
    }  // the frame ends before the results go onto the caller's stack
    lua_pushnumber(L, r + 1);
    return 1;
  } catch (const std::exception& e) {
    tolk::ReportException(L, e);
  }
  return tolk::RaiseReported(L);
}

int ThrowHost(lua_State* L) {
  try {
    throw KestoEngine::InvalidOperationException("host says no");
  } catch (const std::exception& e) {
    tolk::ReportException(L, e);
  }
  return tolk::RaiseReported(L);
}
}  // namespace

class CallTest : public TolkTest {
 protected:
  void SetUp() override {
    TolkTest::SetUp();
    lua_register(L(), "callHost", CallHost);
    lua_register(L(), "throwHost", ThrowHost);
  }
  void TearDown() override {
    // The reference is a global of the test program, so it has to be dropped while the state it
    // belongs to still exists.
    callback.reset();
    TolkTest::TearDown();
  }
};

TEST_F(CallTest, ALuaErrorComesBackAsLuaExceptionWithTracebackAndABalancedStack) {
  Run("function fails(x) local y = nil; return y.field end");
  auto fn = state_->GetFunction("fails");
  ASSERT_TRUE(fn);
  // Taken after GetFunction, so the comparison at the end measures only what the frame and the
  // failed call left behind.
  const int top = lua_gettop(L());
  try {
    tolk::CallFrame frame(*fn);
    lua_pushnumber(L(), 1);
    fn->PCall();
    // FAIL records a failure and returns from the test without throwing, so the handler below
    // can't swallow it.
    FAIL();
  } catch (const tolk::LuaException& e) {
    EXPECT_NE(e.LuaMessage().find("attempt to index local 'y'"), std::string::npos);
    EXPECT_EQ(e.Traceback().rfind("stack traceback:", 0), 0u);
    EXPECT_NE(e.Traceback().find("[string \"chunk\"]:1:"), std::string::npos) << e.Traceback();
  }
  EXPECT_EQ(lua_gettop(L()), top);
}

TEST_F(CallTest, AHostExceptionInACFunctionIsALuaErrorThatPcallSees) {
  // The script sees only the message. The exception's type name is kept on the host side, in
  // LastError.
  EXPECT_EQ(Run("return pcall(throwHost)"), "false,host says no");
  EXPECT_NE(tolk::LastError(L()).find("InvalidOperationException: host says no"),
            std::string::npos);
}

TEST_F(CallTest, WrongOrMissingResultsRaiseTheTypeErrorAndEndTheFrame) {
  Run("function none() end function text() return 'x' end");
  for (const char* name : {"none", "text"}) {
    auto fn = state_->GetFunction(name);
    const int top = lua_gettop(L());
    try {
      tolk::CallFrame frame(*fn);
      fn->PCall();
      // Both calls succeed and the read is what throws, once for a missing result and once for a
      // string. The frame is therefore still open and has to be ended by unwinding.
      fn->ReadBoolean();
      FAIL();
    } catch (const tolk::LuaScriptException& e) {
      EXPECT_NE(std::string(e.what()).find("boolean expected"), std::string::npos);
    }
    EXPECT_EQ(lua_gettop(L()), top);
    EXPECT_FALSE(fn->InFrame());
  }
}

TEST_F(CallTest, FramesNestThroughTheHostAndAnInnerErrorLeavesTheOuterIntact) {
  // cb(x): for x < 3 calls back into the host, which calls cb again: frames nest on cb.
  Run(R"(
    function cb(x)
      if x == 2 then
        local ok, err = pcall(callHost, -100)
        inner = err
      end
      if x == -100 then error("inner failure") end
      if x < 3 then return callHost(x + 1) * 10 end
      return x
    end
  )");
  callback = state_->GetFunction("cb");
  // cb(3) returns 3 and the host adds one. For 2, cb first survives a failing inner call, then
  // returns callHost(3) * 10 = 40, giving 41. For 1 it is 41 * 10 + 1 = 411.
  EXPECT_EQ(Run("return callHost(3)"), "4");
  EXPECT_EQ(Run("return callHost(2)"), "41");
  EXPECT_EQ(Run("return callHost(1), inner:match('inner failure') ~= nil"), "411,true");
  EXPECT_EQ(lua_gettop(L()), 0);
  EXPECT_FALSE(callback->InFrame());
}

TEST_F(CallTest, FramesWorkWhileLuaRunsInsideACoroutine) {
  Run("function cb(x) return x * 2 end");
  callback = state_->GetFunction("cb");
  // Each callHost doubles and adds one: 5 gives 11, and 11 sent back in gives 23. The second call
  // comes after a yield, so a frame must also work on a coroutine that has been suspended and
  // resumed.
  EXPECT_EQ(Run(R"(
    local co = coroutine.create(function(a)
      local b = callHost(a)
      local c = coroutine.yield(b)
      return callHost(c)
    end)
    local _, first = coroutine.resume(co, 5)
    local _, second = coroutine.resume(co, first)
    return first, second
  )"),
            "11,23");
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(CallTest, NestedFramesWorkFromInsideACoroutine) {
  Run("function cb(x) if x < 3 then return callHost(x + 1) * 10 end return x end");
  callback = state_->GetFunction("cb");
  // The first resume runs three nested frames and yields 411. The second starts afresh from 2 and
  // returns 41.
  EXPECT_EQ(Run(R"(
    local co = coroutine.wrap(function() coroutine.yield(callHost(1)) return callHost(2) end)
    return co(), co())"),
            "411,41");
  EXPECT_FALSE(callback->InFrame());
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(CallTest, DelayedReleaseFreesAtTheCollectStep) {
  // The table holds its values weakly, so it shows whether the function is still alive without
  // keeping it alive.
  Run("weak = setmetatable({}, {__mode = 'v'}); weak[1] = function() end");
  lua_getglobal(L(), "weak");
  lua_rawgeti(L(), -1, 1);
  auto fn = tolk::LuaRef::FromStack(L(), -1);
  // Removes the function from the stack, leaving fn as its only strong reference.
  lua_settop(L(), 0);
  fn->AddHold();  // two holds: two releases are needed
  fn->DelayedRelease();
  fn->DelayedRelease();
  lua_gc(L(), LUA_GCCOLLECT, 0);
  EXPECT_EQ(Run("return weak[1] ~= nil"), "true");
  EXPECT_TRUE(fn->IsAlive());
  state_->Collect();
  EXPECT_FALSE(fn->IsAlive());
  // Collect only gives up the reference. A further garbage collection is needed before the weak
  // entry disappears.
  lua_gc(L(), LUA_GCCOLLECT, 0);
  EXPECT_EQ(Run("return weak[1] == nil"), "true");
  EXPECT_THROW(fn->BeginCall(), tolk::LuaScriptException);
}

TEST_F(CallTest, AClosedStateMakesReferencesDead) {
  Run("function f() return 1 end");
  auto fn = state_->GetFunction("f");
  ASSERT_TRUE(fn->IsAlive());
  state_->Close();
  EXPECT_FALSE(fn->IsAlive());
  EXPECT_EQ(fn->L(), nullptr);
  EXPECT_THROW(fn->BeginCall(), tolk::LuaScriptException);
  fn->DelayedRelease();  // touches nothing
  // Collect and Update are expected to be harmless on a closed state, so a host loop may still
  // call them after Close.
  state_->Collect();
  state_->Update(0, 0);
  EXPECT_EQ(tolk::LuaState::From(nullptr), nullptr);
}

}  // namespace tolk_test

namespace tolk_test {

TEST_F(CallTest, TheMessageBufferPushHandsOverExactlyTheLengthAndChecksIt) {
  Run("function got(s) return #s, s end");
  auto fn = state_->GetFunction("got");
  const uint8_t bytes[6] = {'h', 'e', 'l', 'l', 'o', '!'};
  // The buffer has six bytes and at most five are handed over, so the '!' must not appear. Length
  // 0 has to arrive as an empty string and not as nil. The results are read in the order Lua
  // returned them, length first.
  for (int64_t length : {0, 5}) {
    tolk::CallFrame frame(*fn);
    tolk::PushMessageBuffer(frame.L(), bytes, sizeof bytes, length);
    fn->PCall();
    EXPECT_EQ(fn->ReadNumber(), length);
    EXPECT_EQ(fn->ReadString(), std::string("hello").substr(0, static_cast<size_t>(length)));
  }
  const int top = lua_gettop(L());
  // One length below zero and one just past the six bytes. The last also exceeds the buffer but
  // must report its own text, so the limit on string length is tested ahead of the buffer size.
  for (int64_t bad : {int64_t{-1}, int64_t{7}, int64_t{2147483392}}) {
    try {
      tolk::CallFrame frame(*fn);
      tolk::PushMessageBuffer(frame.L(), bytes, sizeof bytes, bad);
      FAIL();
    } catch (const tolk::LuaScriptException& e) {
      if (bad == 2147483392) {
        EXPECT_STREQ(e.what(), "string length overflow");
      }
    }
    EXPECT_EQ(lua_gettop(L()), top);  // the scope guard ended the frame
  }
}

}  // namespace tolk_test
