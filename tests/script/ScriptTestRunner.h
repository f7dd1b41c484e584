// Runs test scripts in the real runtime: a started Lua state with the whole API bound, a loaded
// scene, and a frame loop the scripts can wait on.
//
// A test script calls test("name", function() ... end). Inside, frames(n) waits n frames and
// wait_until(f) waits until f() is true (at most 600 frames). assert and error fail the test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tolk/state/LuaState.h"
#include "tolk/state/ScriptFileReader.h"

namespace script_test {

struct ScriptResult {
  std::string name;
  std::string failure;  // empty when the test passed
};

// Extra globals for the test scripts of one part of the system: a test file defines a static
// GlobalsRegistration, and every runtime calls it once its API is bound.
struct GlobalsRegistration {
  explicit GlobalsRegistration(void (*add)(lua_State* L));
};

class ScriptRuntime {
 public:
  ScriptRuntime();
  ~ScriptRuntime();
  tolk::LuaState& State() { return *state_; }
  // Runs a test file from tests/script/lua, frame by frame until every test has ended.
  std::vector<ScriptResult> RunFile(const std::string& file, int maxFrames = 2000);
  // Runs `file` and expects it to define at least one test, and every one of them to pass.
  void ExpectPasses(const std::string& file);

 private:
  tolk::ScriptFileReader reader_;
  std::unique_ptr<tolk::LuaState> state_;
};

}  // namespace script_test
