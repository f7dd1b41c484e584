/*
 * Checks the running Lua state as scripts and the host's frame loop see it: built-in modules,
 * script loading, beats, routines and their errors. Most tests use the fixture's started state,
 * run small chunks and compare the returned values as comma-separated text. Time moves only when a
 * test calls Update, FixedUpdate or LateUpdate, so the order of those calls decides what a waiting
 * routine or handler does next. The script reader is shared by the whole process, and a test that
 * replaces it must put the fixture's reader back.
 */
#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "tolk/TolkFixture.h"
#include "tolk/state/StateData.h"

namespace tolk_test {

TEST_F(TolkTest, IsLuaJitWithTheHostModules) {
  EXPECT_EQ(Run("return type(jit), jit.version ~= nil"), "table,true");
  EXPECT_EQ(Run("return bit.band(0xff, 0x0f), bit.lshift(1, 4)"), "15,16");
  EXPECT_EQ(Run("return require('cjson').encode({a = 1})"), "{\"a\":1}");
  // The safe variant returns nil and a message where the plain module would raise an error.
  EXPECT_EQ(Run("return package.loaded['cjson.safe'].decode('{')"),
            "nil,Expected object key string but found T_END at character 2");
  EXPECT_EQ(Run("return type(require('mime.core').b64)"), "function");
  EXPECT_EQ(Run("return require('struct') == struct"), "true");
}

TEST_F(TolkTest, RequireGoesThroughTheReader) {
  EXPECT_EQ(Run("return require('tolk.vectors') ~= nil, Vector3 ~= nil"), "true,true");
  const std::string err = Error("require 'no.such.module'");
  EXPECT_NE(err.find("module 'no.such.module' not found"), std::string::npos) << err;
  // The dots of the module name become slashes in the path that was tried, and the message lists
  // that path.
  EXPECT_NE(err.find("no/such/module.lua"), std::string::npos) << err;
}

TEST_F(TolkTest, DoFileOfAMissingScriptNamesIt) {
  try {
    state_->DoFile("lib/missing.lua");
    FAIL();
  } catch (const tolk::LuaException& e) {
    EXPECT_NE(std::string(e.what()).find("cannot open lib/missing.lua: No such file or directory"),
              std::string::npos);
  }
}

// A reader that serves one script from memory and counts the unload calls after compiles.
class MemoryReader : public tolk::ScriptFileReader {
 public:
  const char* ReadFile(const std::string& name, size_t& length) override {
    // Other names go to the base reader, so the remaining scripts load as before.
    if (name != "mem/script") return tolk::ScriptFileReader::ReadFile(name, length);
    length = text.size();
    // The pointer refers to the text member itself, so text must not change until the compile that
    // reads it has finished.
    return text.data();
  }
  void UnloadTextAssets() override { ++unloads; }
  std::string text = "return 42";
  int unloads = 0;
};

TEST_F(TolkTest, AReplacedReaderServesRequireAndIsToldAfterEachCompile) {
  MemoryReader mem;
  tolk::ScriptFileReader::SetCurrent(&mem);
  EXPECT_EQ(Run("return require 'mem.script'"), "42");
  EXPECT_EQ(mem.unloads, 1);
  mem.text = "return (";
  // Clearing package.loaded makes require read and compile again instead of returning the stored
  // 42. The script's name must appear in the syntax error.
  EXPECT_NE(Error("package.loaded['mem.script'] = nil; require 'mem.script'").find("mem/script"),
            std::string::npos);
  EXPECT_EQ(mem.unloads, 1);  // no unload after a failed compile
  // mem is a local, so the current reader must be switched back before it goes out of scope and
  // leaves a dangling pointer.
  tolk::ScriptFileReader::SetCurrent(&reader_);
}

TEST_F(TolkTest, BeatsRunHandlersAndSurviveEditsDuringARun) {
  Run(R"(
    log = {}
    local function b(dt) log[#log + 1] = "b" .. dt end
    local t = { name = "t" }
    function t.a(self, dt) log[#log + 1] = self.name .. dt; UpdateBeat:Remove(t.a, t); UpdateBeat:Add(b) end
    UpdateBeat:Add(t.a, t)
  )");
  state_->Update(1, 1);
  state_->Update(2, 2);
  // During the first tick t.a removes itself and adds b. b must wait for the next frame, so the
  // log has no b1, and t.a must not run again, so it has no t2.
  EXPECT_EQ(Run("return table.concat(log, ' ')"), "t1 b2");
}

TEST_F(TolkTest, RoutinesWaitForTimeStepsAndFrameEnd) {
  Run(R"(
    log = {}
    r = StartRoutine(function(a)
      log[#log + 1] = a
      WaitSeconds(1); log[#log + 1] = "time"
      WaitFixedStep(); log[#log + 1] = "fixed"
      WaitFrameEnd(); log[#log + 1] = "late"
      YieldValue(7); log[#log + 1] = "frame"
    end, "start")
  )");
  state_->Update(0.5f, 0.5f);
  EXPECT_EQ(Run("return table.concat(log, ' ')"), "start");
  // The two half-second updates add up to the one second waited for. Each of the three calls that
  // follow then releases exactly one wait: the fixed step, the frame end and the yielded value.
  state_->Update(0.5f, 0.5f);
  state_->FixedUpdate(0.02f);
  state_->LateUpdate();
  state_->Update(0.1f, 0.1f);
  EXPECT_EQ(Run("return table.concat(log, ' '), tolk.RoutineCount()"),
            "start time fixed late frame,0");
  EXPECT_NE(Error("WaitSeconds(1)").find("only be called inside a routine"), std::string::npos);
  Run("StartRoutine(function() WaitSeconds(1) never = true end) tolk.StopAllRoutines()");
  // Two seconds would be more than enough to finish the wait, so never staying nil shows that the
  // routine was really stopped.
  state_->Update(2, 2);
  EXPECT_EQ(Run("return never, tolk.RoutineCount()"), "nil,0");
}

TEST_F(TolkTest, AnErrorInABeatArrivesAsLuaExceptionAndTheNextFrameTicksAgain) {
  Run("n = 0; UpdateBeat:Add(function() n = n + 1; if n == 1 then error('boom') end end)");
  const int top = lua_gettop(L());
  EXPECT_THROW(state_->Update(0, 0), tolk::LuaException);
  EXPECT_EQ(lua_gettop(L()), top);
  state_->Update(0, 0);
  // The handler that raised the error stays registered: it counted once before the error and once
  // in the next frame.
  EXPECT_EQ(Run("return n"), "2");
}

TEST_F(TolkTest, StartTakesTheValueConstructors) {
  for (int ref : state_->Data().valueCtor) {
    // The stored numbers are registry references, so each is turned back into its value and must
    // be a function.
    lua_rawgeti(L(), LUA_REGISTRYINDEX, ref);
    EXPECT_TRUE(lua_isfunction(L(), -1));
    lua_pop(L(), 1);
  }
}

TEST(TolkState, MissingFunctionIsLoggedAndGivesNoHandle) {
  corvath_test::LogCapture log;
  // A state of its own, built without the fixture and not started. A failed lookup gives an empty
  // handle and a log line instead of an exception.
  tolk::LuaState state;
  EXPECT_FALSE(state.GetFunction("NoSuchFunction"));
  EXPECT_EQ(log.Count("Lua function NoSuchFunction not exists"), 1);
}

}  // namespace tolk_test
