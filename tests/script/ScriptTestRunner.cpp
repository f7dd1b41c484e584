/*
 * Boots the engine and a Lua state for one test, runs a script file frame by frame, and turns the
 * Lua results into gtest expectations. The constructor loads a scene, binds the engine to Lua and
 * installs the extra globals; the destructor undoes this. RunFile then drives the tests through
 * the Lua globals __tests_step, __tests_stop and __tests_results, and ExpectPasses checks what it
 * returns. Functions queued through GlobalsRegistration are shared by the whole process and run
 * again for each new runtime.
 */
#include "ScriptTestRunner.h"

#include <gtest/gtest.h>

#include "WorldFixtures.h"

#include "core/scheduler/Scheduler.h"
#include "host/scripts/LuaRoutines.h"
#include "host/scripts/TolkReRegister.h"
#include "kesto/assets/Content.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "net/ClientWebSocket.h"
#include "script/callbacks/DelegateFactory.h"
#include "script/registry/LuaBinder.h"
#include "tolk/binding/ApiReference.h"
#include "tolk/values/Values.h"

namespace script_test {
namespace {

// Runs the scripts' timed routines, as the game root does in a game.
class RoutineHost : public KestoEngine::ScriptComponent {
  KESTO_TYPE(RoutineHost, KestoEngine::ScriptComponent)
};
KESTO_DEFINE_TYPE(RoutineHost)

std::vector<void (*)(lua_State*)>& Registrations() {
  // A function-local static is built on first use, so a GlobalsRegistration that is itself a
  // static object can add to it whatever the initialisation order between source files.
  static std::vector<void (*)(lua_State*)> adds;
  return adds;
}

}  // namespace

GlobalsRegistration::GlobalsRegistration(void (*add)(lua_State* L)) {
  Registrations().push_back(add);
}

ScriptRuntime::ScriptRuntime() {
  reader_.AddSearchPath(std::string(CORVATH_SOURCE_DIR) + "/content");
  reader_.AddSearchPath(std::string(CORVATH_SOURCE_DIR) + "/tests/script/lua");
  tolk::ScriptFileReader::SetCurrent(&reader_);
  KestoEngine::Content::LoadLayerNames(std::string(CORVATH_SOURCE_DIR) +
                                       "/content/settings/layers.json");
  KestoEngine::SceneManager::Register(
      "script-test", [] { return std::vector<KestoEngine::Ref<KestoEngine::SceneObject>>{}; });
  KestoEngine::SceneManager::LoadSceneNow("script-test");
  Corvath::Scheduler::Instance();  // the main scheduler exists from the start, as in a game
  state_ = std::make_unique<tolk::LuaState>();
  tolk::OpenNativeModules(state_->L());
  Corvath::TolkReRegister::Register(*state_);
  state_->Start();
  Corvath::DelegateFactory::Init();
  Corvath::LuaBinder::Bind(*state_);
  // destroy_now(obj): tests end objects' lives without an API of their own for it.
  lua_pushcfunction(state_->L(), [](lua_State* L) -> int {
    KestoEngine::DestroyImmediate(tolk::ToObject(L, 1));
    return 0;
  });
  lua_setglobal(state_->L(), "destroy_now");
  // trust_authority(pemFile): wss tests trust their own test authority ("" for the default).
  lua_pushcfunction(state_->L(), [](lua_State* L) -> int {
    RazEngine::WebGL::ClientWebSocket::SetTrustedAuthorities(luaL_checkstring(L, 1));
    return 0;
  });
  lua_setglobal(state_->L(), "trust_authority");
  Corvath::LuaRoutines::Register(
      state_->L(), KestoEngine::SceneObject::Create("routines")->AddComponent<RoutineHost>());
  // Only functions queued before this point reach this state. They run in the order added and
  // after binding, so they can build on the bound API.
  for (auto add : Registrations()) add(state_->L());
  OpenWorldFixtures(state_->L());
  // The reference, for scripts that walk the whole API.
  lua_State* L = state_->L();
  const std::string json = tolk::ApiReference::Json();
  lua_pushlstring(L, json.data(), json.size());
  lua_setglobal(L, "API_JSON");
}

ScriptRuntime::~ScriptRuntime() {
  // The Lua state closes while the reader and the engine are still up. The current reader is
  // cleared next because it points at a member that dies with this object.
  state_.reset();
  tolk::ScriptFileReader::SetCurrent(nullptr);
  KestoEngine::Shutdown::Run();
}

std::vector<ScriptResult> ScriptRuntime::RunFile(const std::string& file, int maxFrames) {
  state_->DoFile("harness.lua");
  state_->DoFile(file);
  lua_State* L = state_->L();
  // Every frame advances the engine's clocks by a thirtieth of a second, without waiting.
  KestoEngine::Time::SetFrameStep(1.0f / 30);
  // Declared outside the loop because __tests_stop receives it: 2 if the third step reports the
  // end, maxFrames if the tests are still running when the frames run out.
  int frame = 0;
  for (; frame < maxFrames; ++frame) {
    KestoEngine::FrameLoop::Tick();
    state_->Update(KestoEngine::Time::DeltaTime(), KestoEngine::Time::UnscaledDeltaTime());
    state_->Collect();
    lua_getglobal(L, "__tests_step");
    lua_call(L, 0, 1);
    const bool running = lua_toboolean(L, -1);
    lua_pop(L, 1);
    if (!running) break;
  }
  lua_getglobal(L, "__tests_stop");
  lua_pushinteger(L, frame);
  lua_call(L, 1, 0);
  std::vector<ScriptResult> results;
  lua_getglobal(L, "__tests_results");
  const int n = static_cast<int>(lua_objlen(L, -1));
  for (int i = 1; i <= n; ++i) {
    lua_rawgeti(L, -1, i);
    lua_getfield(L, -1, "name");
    // The name now lies on top of the entry, so the entry is at -2. A failure that is not a string
    // becomes "", which ExpectPasses takes as a pass.
    lua_getfield(L, -2, "failure");
    results.push_back({lua_tostring(L, -2), lua_isstring(L, -1) ? lua_tostring(L, -1) : ""});
    lua_pop(L, 3);
  }
  lua_pop(L, 1);
  return results;
}

void ScriptRuntime::ExpectPasses(const std::string& file) {
  const std::vector<ScriptResult> results = RunFile(file);
  // Without this check a file with no tests would pass, as the loop below would have nothing to
  // compare.
  EXPECT_FALSE(results.empty()) << file << " defines no test";
  for (const auto& r : results) EXPECT_EQ(r.failure, "") << file << ": " << r.name;
}

}  // namespace script_test
