// The platform across Lua states. A game restart closes the scripts' Lua state and brings the first
// scene back with another dispatcher, while the platform keeps its subscriptions, slots and pending
// answers. Login, restart, login: the new state hears its answers, the closed one is skipped
// without a trace.
#include <gtest/gtest.h>

#include <memory>

#include "core/scheduler/Scheduler.h"
#include "host/scripts/TolkReRegister.h"
#include "kesto/base/Shutdown.h"
#include "kesto/java/DesktopJava.h"
#include "kesto/java/Java.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "platform/java/SdkScheduler.h"
#include "platform/java/channel/ChannelAgent.h"
#include "platform/sdk/KQSDKManagerHandler.h"
#include "platform/web/WebGLChannelAgent.h"
#include "platform/web/WebGLLuaExcuter.h"
#include "render/PipelineContext.h"
#include "script/callbacks/DelegateFactory.h"
#include "script/registry/LuaBinder.h"
#include "tolk/state/LuaState.h"
#include "tolk/state/ScriptFileReader.h"

namespace {

using namespace KestoEngine;

class PlatformState : public testing::Test {
 protected:
  void SetUp() override {
    reader_.AddSearchPath(std::string(CORVATH_SOURCE_DIR) + "/content");
    tolk::ScriptFileReader::SetCurrent(&reader_);
    Java::SetBackend(std::make_unique<DesktopJava>());
    SceneManager::Register("first", [] {
      Ref<SceneObject> o = SceneObject::CreateDetached("SdkScheduler");
      o->AddComponent<Corvath::SdkScheduler>();
      return std::vector<Ref<SceneObject>>{o};
    });
    SceneManager::LoadSceneNow("first");
    Corvath::Scheduler::Instance();
    auto setting = MakeRef<RazEngine::WebGL::WebGLPlatSetting>();
    setting->needSDK = true;
    Corvath::WebGLChannelAgent::UsePlatSetting(setting);
  }
  void TearDown() override {
    state_.reset();
    tolk::ScriptFileReader::SetCurrent(nullptr);
    Shutdown::Run();
  }

  void OpenState() {
    state_ = std::make_unique<tolk::LuaState>();
    tolk::OpenNativeModules(state_->L());
    Corvath::TolkReRegister::Register(*state_);
    state_->Start();
    Corvath::DelegateFactory::Init();
    Corvath::LuaBinder::Bind(*state_);
  }
  void Frame() {
    clock_.time += 1.0 / 30;
    clock_.realTime = clock_.unscaledTime = clock_.time;
    FrameLoop::RunFrame(clock_);
  }
  // The restart: the state closes, the first scene loads again.
  void Restart() {
    state_.reset();
    SceneManager::LoadSceneNow("first");
    OpenState();
  }
  std::string Global(const char* name) {
    lua_getglobal(state_->L(), name);
    std::string s = lua_isstring(state_->L(), -1) ? lua_tostring(state_->L(), -1) : "";
    lua_pop(state_->L(), 1);
    return s;
  }
  void Answer() {
    static_cast<DesktopJava&>(Java::Backend()).Settle();
    Frame();
  }

  tolk::ScriptFileReader reader_;
  std::unique_ptr<tolk::LuaState> state_;
  FrameClock clock_;
};

TEST_F(PlatformState, LoginRestartLogin) {
  const char* login = R"(
    ChannelAgent.LoginEvent = ChannelAgent.LoginEvent + System.Action_string(function(j)
      logins = (logins or 0) + 1
      last = j
    end)
    ChannelAgent.Login(ChannelUserInfo.New())
  )";
  OpenState();
  state_->DoString(login);
  Answer();
  EXPECT_EQ(Global("logins"), "1");
  // An answer still on its way when the restart comes.
  state_->DoString("ChannelAgent.Login(ChannelUserInfo.New())");
  static_cast<DesktopJava&>(Java::Backend()).Settle();
  Restart();
  state_->DoString(login);
  Answer();
  // The pending answer and the new one both reach the new state; the closed one's handler is
  // skipped rather than raising and stopping the list.
  EXPECT_EQ(Global("logins"), "2");
  EXPECT_NE(Global("last").find("error"), std::string::npos);
  EXPECT_EQ(Corvath::ChannelAgentEvent::LoginEvent.Count(), 1u);
}

TEST_F(PlatformState, SlotsAndTheTableOfAClosedStateAreSkipped) {
  OpenState();
  state_->DoString(R"(
    WebGLChannelAgent.LoginEvent = System.Action_string(function() error("closed") end)
    KQSDK.KQSDKManagerHandler.Instance:PostFunMessage("ask", "", System.Action_string(function() error("closed") end))
  )");
  Restart();
  Corvath::WebGLChannelAgent::OnLogin("x");
  auto* h = KQSDK::KQSDKManagerHandler::Instance();
  ASSERT_EQ(h->Table()->size(), 1u);
  const std::string id = h->Table()->begin()->first;
  h->GetKQCallbackResult(R"({"callbackId": ")" + id + R"(", "type": "once", "res": ""})");
  EXPECT_TRUE(h->Table()->empty());
}

TEST_F(PlatformState, TheRenderHookCallsItsFunctionOncePerFrameWhenThereIsOne) {
  using RazEngine::Executers;
  using RazEngine::ProcessStep;
  RazEngine::PipelineContext context(nullptr);
  OpenState();
  state_->DoString("calls = 0 function OnPipelineMonitorRenderBegin() calls = calls + 1 end");
  Corvath::WebGLLuaExcuter hook;
  hook.Initialize(*state_);
  Executers::Instance().Execute(ProcessStep::MonitorRenderBegin, context);
  Executers::Instance().Execute(ProcessStep::CamerRender, context);
  EXPECT_EQ(Global("calls"), "1");
  hook.Dispose();
  Executers::Instance().Execute(ProcessStep::MonitorRenderBegin, context);
  EXPECT_EQ(Global("calls"), "1");
  // Registered without its function: the frame goes on and nothing is called.
  Restart();
  Corvath::WebGLLuaExcuter bare;
  bare.Initialize(*state_);
  EXPECT_EQ(Executers::Instance().List().size(), 1u);
  EXPECT_NO_THROW(Executers::Instance().Execute(ProcessStep::MonitorRenderBegin, context));
}

}  // namespace
