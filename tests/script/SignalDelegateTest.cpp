/*
 * A Lua function bound to a table becomes a native signal handler, which C++ invokes with a
 * number, a string and a boolean; what it received is read back through Lua globals.
 */
#include <gtest/gtest.h>

#include "ScriptTestRunner.h"
#include "core/Signal.h"
#include "tolk/binding/BindCallbacks.h"

namespace script_test {
namespace {

TEST(SignalDelegate, SpreadsTheSignalsArgumentsAfterTheSelfTable) {
  ScriptRuntime runtime;
  tolk::LuaState& s = runtime.State();
  s.DoString(R"(
    T = {tag = "self"}
    d = Corvath.SignalDelegate(function(self, a, b, c) got = {self.tag, a, b, c} end, T)
  )");
  lua_State* L = s.L();
  lua_getglobal(L, "d");
  // The delegate is converted while it is still on top of the stack, so the pop has to come after
  // it.
  auto cb = tolk::bind::Arg<Corvath::SignalDelegate>::Check(L, -1);
  lua_pop(L, 1);
  Corvath::Signal signal;
  auto handle = signal.Add(cb);
  signal.Invoke({tolk::Variant(1), tolk::Variant("x"), tolk::Variant(true)});
  s.DoString(
      "result = table.concat({tostring(got[1]), tostring(got[2]), got[3], tostring(got[4])}, ',')");
  lua_getglobal(L, "result");
  EXPECT_STREQ(lua_tostring(L, -1), "self,1,x,true");
  lua_pop(L, 1);
  handle->Dispose();
}

}  // namespace
}  // namespace script_test
