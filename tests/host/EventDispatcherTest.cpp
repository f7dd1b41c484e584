// Batched notices to Lua: one call per kind and frame, disables before enables, nothing lost.
#include "engine/RAZScheduler.h"
#include "host/EventDispatcher.h"
#include "host/scripts/LuaLooper.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Transform.h"
#include "world/effects/AttachPoints.h"

#include <gtest/gtest.h>

#include "kesto/base/Shutdown.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "tolk/state/LuaException.h"
#include "tolk/state/LuaState.h"

namespace {

using namespace KestoEngine;
using Corvath::EventDispatcher;

// Loads a scene with the dispatcher and one more object, whose LuaLooper merely serves as the
// component the notices are about. The Lua hooks are defined as globals in SetUp, but the tests
// hand them over, because a dispatcher without hooks is a case of its own.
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
    // The Lua state closes while the dispatcher may still hold functions taken from it; the engine
    // shuts down after that.
    state.Close();
    Shutdown::Run();
  }
  void Frame() {
    clock.time += 1.0 / 60;
    clock.realTime = clock.unscaledTime = clock.time;
    FrameLoop::RunFrame(clock);
  }
  // Returns what was logged since the last call and empties the log in the same chunk, so a check
  // never sees entries an earlier one has read. The string is copied before the pop because its
  // memory belongs to Lua.
  std::string Log() {
    state.DoString("local s = table.concat(log, ' '); log = {}; return s");
    std::string s = lua_tostring(state.L(), -1);
    lua_pop(state.L(), 1);
    return s;
  }

 public:
  // Public because the Lua callback below reaches them through an EventDispatcherTest pointer,
  // which C++ does not allow for protected members from inside a derived test class.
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
  // Index 1 counts the enables, index 0 the disables. One component queued twice counts as 2, so
  // duplicates are not merged.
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
  // A lambda converts to a lua_CFunction only without captures, so the fixture travels as the
  // closure's upvalue.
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
  // The plain hook takes over here; the requeueing one would queue another notice on each
  // delivery.
  d->EnableGameObjAttachFunc = state.GetFunction("Enable");
  Frame();
  EXPECT_EQ(Log(), "enable:1");
}

TEST_F(EventDispatcherTest, AFailingHookKeepsItsBatchAndTheLaterOnes) {
  d->DisableGameObjAttachFunc = state.GetFunction("Fail");
  d->EnableGameObjAttachFunc = state.GetFunction("Enable");
  d->OnGameObjAttachDisable(attach);
  d->OnGameObjAttachEnable(attach);
  // OnUpdate is called directly, so the exception reaches the check without passing through the
  // frame loop. The disable hook runs first and throws, so the enable hook is not reached and both
  // batches still wait.
  EXPECT_THROW(d->OnUpdate(), tolk::LuaException);
  EXPECT_EQ(d->Waiting(0), 1u);
  EXPECT_EQ(d->Waiting(1), 1u);
  EXPECT_EQ(Log(), "");
}

// The world's attach points report to the dispatcher: toggling a thousand of them at once makes
// one Lua call a kind, and a point switched off again within its delay sends only the disable.
TEST_F(EventDispatcherTest, AThousandAttachPointsToggledMakeOneCallAKind) {
  d->EnableGameObjAttachFunc = state.GetFunction("Enable");
  d->DisableGameObjAttachFunc = state.GetFunction("Disable");
  state.DoString("Destroy = function(list) log[#log + 1] = 'destroy:' .. list.Count end");
  d->DestroyGameObjAttachFunc = state.GetFunction("Destroy");
  auto& facade = RazEngine::Modules::RAZScheduler::Instance();
  // The facade is ticked after the frame, so an enable whose delay ends in that tick misses this
  // frame's batch and goes out in the next. That is why enables are given two steps below and
  // disables one.
  auto step = [&] {
    Frame();
    facade.Update();
  };
  auto parent = SceneObject::Create("points");
  for (int i = 0; i < 1000; ++i) {
    auto o = SceneObject::Create("point");
    o->GetTransform()->SetParent(parent->GetTransform());
    o->AddComponent<Corvath::GameObjectAttach>();
  }
  step();
  step();
  EXPECT_EQ(Log(), "enable:1000");
  parent->SetActive(false);
  step();
  EXPECT_EQ(Log(), "disable:1000");
  parent->SetActive(true);
  step();
  step();
  EXPECT_EQ(Log(), "enable:1000");
  // Destroying the parent takes the thousand children along, and both kinds of notice go out in
  // one frame.
  DestroyImmediate(parent.get());
  step();
  EXPECT_EQ(Log(), "disable:1000 destroy:1000");
  // Enabled and disabled again before its delay is over: only the disable is reported.
  auto late = SceneObject::Create("late");
  late->AddComponent<Corvath::GameObjectAttach>()->delayTime = 0.5f;
  late->SetActive(false);
  // 40 frames of 1/60 s make about 0.67 s, past the 0.5 s delay, so an enable still pending would
  // have shown up by then.
  for (int i = 0; i < 40; ++i) step();
  EXPECT_EQ(Log(), "disable:1");
}

}  // namespace
