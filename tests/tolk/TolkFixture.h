// A started runtime state reading content/ from the source tree, with helpers that run a Lua
// chunk and give back its results as text, or the error it raised.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kesto/base/objects/EngineObject.h"
#include "tolk/state/LuaException.h"
#include "tolk/state/LuaState.h"
#include "tolk/state/ScriptFileReader.h"

namespace tolk_test {

// Host classes the tests register. Thing is destroyable; Leaf derives over two levels.
class Thing : public KestoEngine::EngineObject {
  KESTO_TYPE(Thing, KestoEngine::EngineObject)
 public:
  int value = 0;
  void Destroy() { EndLife(); }
};
class MidThing : public Thing {
  KESTO_TYPE(MidThing, Thing)
};
class LeafThing : public MidThing {
  KESTO_TYPE(LeafThing, MidThing)
};
// A type with no table: its objects use Thing's.
class Unlisted : public Thing {
  KESTO_TYPE(Unlisted, Thing)
};

class TolkTest : public testing::Test {
 protected:
  void SetUp() override {
    reader_.AddSearchPath(std::string(CORVATH_SOURCE_DIR) + "/content");
    tolk::ScriptFileReader::SetCurrent(&reader_);
    state_ = std::make_unique<tolk::LuaState>();
    tolk::OpenNativeModules(state_->L());
    state_->Start();
  }
  void TearDown() override {
    state_.reset();
    tolk::ScriptFileReader::SetCurrent(nullptr);
  }

  lua_State* L() const { return state_->L(); }

  // Runs `chunk`; its results joined by "," after tostring. Lua errors fail the test.
  std::string Run(const std::string& chunk) {
    const int top = lua_gettop(L());
    std::string out;
    try {
      const int n = state_->DoString(chunk);
      for (int i = 1; i <= n; ++i) {
        lua_getglobal(L(), "tostring");
        lua_pushvalue(L(), top + i);
        lua_call(L(), 1, 1);
        if (i > 1) out += ",";
        out += lua_tostring(L(), -1);
        lua_pop(L(), 1);
      }
    } catch (const tolk::LuaException& e) {
      ADD_FAILURE() << e.what();
    }
    lua_settop(L(), top);
    return out;
  }

  // Runs `chunk` expecting a Lua error; gives its message (without traceback).
  std::string Error(const std::string& chunk) {
    try {
      state_->DoString(chunk);
    } catch (const tolk::LuaException& e) {
      return e.LuaMessage();
    }
    ADD_FAILURE() << "no error from: " << chunk;
    return "";
  }

  tolk::ScriptFileReader reader_;
  std::unique_ptr<tolk::LuaState> state_;
};

}  // namespace tolk_test
