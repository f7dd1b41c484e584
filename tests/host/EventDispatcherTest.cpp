// Batched notices to Lua: one call per kind and frame, disables before enables, nothing lost.
#include "host/EventDispatcher.h"
#include "host/LuaLooper.h"

#include <gtest/gtest.h>

#include "kesto/base/Shutdown.h"
#include "kesto/scene/FrameLoop.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "tolk/LuaException.h"
#include "tolk/LuaState.h"

namespace {

using namespace KestoEngine;
using Corvath::EventDispatcher;

class EventDispatcherTest : public testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Register("dispatcher-test", [] {
      auto o = SceneObject::CreateDetached("Dispatcher");
      o->AddComponent<EventDispatcher>();
      auto a = SceneObject::CreateDetached("Attach");
      a->AddComponent<Corvath::LuaLooper>();
      return std::vector<Ref<SceneObject>>{o, a};
    });
    SceneManager::LoadSceneNow("dispatcher-test");
    d = EventDispatcher::Instance();
    ASSERT_NE(d, nullptr);
    attach = SceneObject::Find("Attach")->GetComponent<Corvath::LuaLooper>();
    // Each hook appends "name:count" to the global log.
    state.DoString(R"(
      log = {}
      local function hook(name) return function(list) log[#log + 1] = name .. ":" .. list.Count end end
      Disable = hook("disable")
      Enable = hook("enable")
      Destroy = function(list) log[#log + 1] = "destroy:" .. tostring(list[0]) end
      Requeue = function(list)
        log[#log + 1] = "requeue:" .. list.Count
        requeue()
      end
      Fail = function() error("hook failed") end
    )");
  }
  void TearDown() override {
    state.Close();
    Shutdown::Run();
  }
  void Frame() {
    clock.time += 1.0 / 60;
    clock.realTime = clock.unscaledTime = clock.time;
    FrameLoop::RunFrame(clock);
  }
  std::string Log() {
    state.DoString("local s = table.concat(log, ' '); log = {}; return s");
    std::string s = lua_tostring(state.L(), -1);
    lua_pop(state.L(), 1);
    return s;
  }

 public:
  tolk::LuaState state;
  EventDispatcher* d = nullptr;
  Component* attach = nullptr;
  FrameClock clock;
};

TEST_F(EventDispatcherTest, BatchesInAFixedOrderOnceAFrame) {
  d->OnGameObjAttachEnable(attach);
  d->OnGameObjAttachEnable(attach);
  d->OnGameObjAttachDisable(attach);
  d->OnGameObjAttachDestroyed(attach);
  // Without hooks the notices wait.
  Frame();
  EXPECT_EQ(d->Waiting(1), 2u);
  d->EnableGameObjAttachFunc = state.GetFunction("Enable");
  d->DisableGameObjAttachFunc = state.GetFunction("Disable");
  d->DestroyGameObjAttachFunc = state.GetFunction("Destroy");
  Frame();
  EXPECT_EQ(Log(), "disable:1 enable:2 destroy:" + std::to_string(attach->GetInstanceID()));
  Frame();
  EXPECT_EQ(Log(), "");
}

TEST_F(EventDispatcherTest, NoticesQueuedDuringTheirHookWaitForTheNextFrame) {
  lua_pushlightuserdata(state.L(), this);
  lua_pushcclosure(
      state.L(),
      [](lua_State* L) -> int {
        auto* self = static_cast<EventDispatcherTest*>(lua_touserdata(L, lua_upvalueindex(1)));
        self->d->OnGameObjAttachEnable(self->attach);
        return 0;
      },
      1);
  lua_setglobal(state.L(), "requeue");
  d->EnableGameObjAttachFunc = state.GetFunction("Requeue");
  d->OnGameObjAttachEnable(attach);
  Frame();
  EXPECT_EQ(Log(), "requeue:1");
  EXPECT_EQ(d->Waiting(1), 1u);
  d->EnableGameObjAttachFunc = state.GetFunction("Enable");
  Frame();
  EXPECT_EQ(Log(), "enable:1");
}

TEST_F(EventDispatcherTest, AFailingHookKeepsItsBatchAndTheLaterOnes) {
  d->DisableGameObjAttachFunc = state.GetFunction("Fail");
  d->EnableGameObjAttachFunc = state.GetFunction("Enable");
  d->OnGameObjAttachDisable(attach);
  d->OnGameObjAttachEnable(attach);
  EXPECT_THROW(d->OnUpdate(), tolk::LuaException);
  EXPECT_EQ(d->Waiting(0), 1u);
  EXPECT_EQ(d->Waiting(1), 1u);
  EXPECT_EQ(Log(), "");
}

}  // namespace
