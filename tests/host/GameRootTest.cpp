// The game root in a running engine against a Python content server: start-up, the script host's
// set-up, the frame tick, step reports and restarts.
#include "host/GameRoot.h"
#include "host/devtools/FrameRate.h"
#include "render/settings/QualityConfig.h"

#include "host/devtools/DeveloperTools.h"
#include "kesto/base/StoredSettings.h"
#include "kesto/canvas/graphics/UIMaterials.h"
#include "kesto/gfx/shaders/Shader.h"

#include "core/scheduler/Scheduler.h"
#include "host/EventDispatcher.h"
#include "host/loading/ReportMgr.h"
#include "host/loading/WebGLLoaderView.h"
#include "kesto/scene/Transform.h"
#include "kesto/tween/TweenerCore.h"
#include "kesto/tween/Tweens.h"
#include "kesto/widgets/Button.h"
#include "net/UtilK3d.h"
#include "platform/java/SdkScheduler.h"
#include "startup/StartupFixture.h"
#include "support/LogCapture.h"
#include "tolk/state/LuaException.h"
#include "ui/UINameTable.h"

namespace startup_test {
namespace {

using Corvath::GameRoot;

// The start-up script the test server hands out, written so that its globals can be read back. The
// counter tells a fresh Lua state from a reused one: it is 1 in a new state and would be 2 if the
// script ran again in the same one. The letters in routineLog mark how far the first routine has
// come, one after each wait, and failStop lets a test make GameStop raise an error.
const char* kStartScript = R"(
counter = (counter or 0) + 1
ticks = 0
seen = table.concat({tostring(GAME_ASSETBUNDLE), tostring(KESTO_ANDROID),
                     tostring(package.loaded["cjson"] ~= nil),
                     tostring(package.preload["mime.core"] ~= nil),
                     tostring(not pcall(create_cfg_ud, 1)),
                     tostring(create_cfg_ud({__index = {x = 5}}).x),
                     tostring(AddLuaBundle == package.loaded)}, " ")
function GameUpdate() ticks = ticks + 1 end
function GameFocus(f) focus = tostring(f) end
routineLog = ""
StartCoroutine(function(a)
  routineLog = routineLog .. a
  coroutine.yield()
  routineLog = routineLog .. "f"
  WaitForSeconds(0.05)
  routineLog = routineLog .. "s"
  WaitForEndOfFrame()
  routineLog = routineLog .. "e"
end, "a")
StopCoroutine(StartCoroutine(function() Yield() stoppedRan = true end))
-- Still waiting when the game root goes.
StartCoroutine(function() while true do WaitForSeconds(0.01) end end)
function GameStop()
  if failStop then error("stop refused") end
end
function ExecuteGm(text) gmSeen = (gmSeen or "") .. text .. ";" end
function ExecuteHotUpdate(module)
  if module == "bad" then error("no such module") end
  hot = (hot or "") .. module .. ";"
end
function ExecuteQuickRestart(text) quick = text end
)";

// Serves the start script and the Lua library from the test's content server and registers a first
// scene with a game root. The tests load that scene, run frames until the scripts are up, and then
// look into the game's Lua state through Number and Text.
class GameRootTest : public StartupTest {
 protected:
  void SetUp() override {
    // Read before anything starts, since a game root changes this process-wide filter and TearDown
    // has to put the old one back.
    filter = Log::Filter();
    StartupTest::SetUp();
    fs::create_directories(base / "settings");
    std::ofstream(base / "settings" / "WebGLPlatSetting.json")
        << R"({"kind": "data", "type": "WebGLPlatSetting", "channelId": "dev"})";
    Corvath::GameRoot::QueryUrlOverride() = url + "/init-query.php";
    // The first scene (the one a restart loads, index 0 of the process's scenes): the game
    // root with the dispatcher and the UI layer.
    first = SceneManager::RegisteredName(0);
    // Registering under the name of scene 0 makes this the scene a restart loads. The function
    // builds new objects at each load, so a restarted game gets its own game root. The UI layer is
    // a child of the root and therefore comes along without being in the returned list.
    SceneManager::Register(first, [] {
      auto root = SceneObject::CreateDetached("GameRoot");
      root->AddComponent<GameRoot>();
      root->AddComponent<Corvath::EventDispatcher>();
      auto layer = SceneObject::CreateDetached("UILayer");
      layer->GetTransform()->SetParent(root->GetTransform());
      auto answers = SceneObject::CreateDetached("SdkScheduler");
      answers->AddComponent<Corvath::SdkScheduler>();
      return std::vector<Ref<SceneObject>>{root, answers};
    });
    std::map<std::string, std::string> login = {{"lib/startup.lua.bytes", kStartScript}};
    const fs::path content = fs::path(CORVATH_SOURCE_DIR) / "content";
    auto read = [](const fs::path& p) {
      std::ifstream in(p, std::ios::binary);
      return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    login["tolk.lua.bytes"] = read(content / "tolk.lua");
    // The library files go into the bundle under their own names plus ".bytes", the same form as
    // the start script's entry.
    for (const auto& e : fs::directory_iterator(content / "tolk"))
      login["tolk/" + e.path().filename().string() + ".bytes"] = read(e.path());
    Layout({Bundle("lua/login_ab", login)});
  }
  void TearDown() override {
    // The game root sets the process's log filter; later tests expect it as it was.
    Log::SetFilter(filter);
    Log::SetEnabled(true);
    // The override is a reference to shared state, so it is cleared or the next user would still
    // query this test's server.
    Corvath::GameRoot::QueryUrlOverride().clear();
    StartupTest::TearDown();
  }

  // Runs frames until a game root other than not_ has its Lua state open. After a restart the old
  // root is passed in, because it stays the instance until the next pass and would otherwise be
  // taken for the new one. The condition is tested again after the loop, since FramesUntil can
  // give up with r set to a root that is not ready; the result is then null.
  GameRoot* Playing(GameRoot* not_ = nullptr) {
    GameRoot* r = nullptr;
    FramesUntil([&] {
      r = GameRoot::Instance();
      return r && r != not_ && r->IsLuaStateOpening();
    });
    return r && r != not_ && r->IsLuaStateOpening() ? r : nullptr;
  }
  LogLevel filter = LogLevel::Info;
  std::string first;

  // DoString leaves the result on the Lua stack, and the pop keeps the stack level over many
  // calls. A nil reads as 0, so an unset global looks like a zero.
  static double Number(GameRoot* root, const char* expr) {
    lua_State* L = root->LuaState()->L();
    root->LuaState()->DoString(std::string("return ") + expr);
    const double v = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return v;
  }
  static std::string Text(GameRoot* root, const char* expr) {
    lua_State* L = root->LuaState()->L();
    root->LuaState()->DoString(std::string("return ") + expr);
    // lua_tostring gives null for nil, from which no std::string may be built. Tests that want to
    // see a nil wrap the expression in tostring, as the stoppedRan check does.
    std::string v = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return v;
  }
};

// Follows one start-up from the scripts' first run to the last step report, with the calls the
// game root passes on to Lua in between.
TEST_F(GameRootTest, StartsTheScriptsAndReportsTheSteps) {
  SceneManager::LoadSceneNow(first);
  GameRoot* root = Playing();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Text(root, "seen"), "true true true true true 5 true");
  // StartCoroutine runs the routine at once up to its first yield, so one letter is there already.
  // The others need a further frame, 0.05 s and an end of frame.
  EXPECT_EQ(Text(root, "routineLog"), "a");
  ASSERT_TRUE(FramesUntil([&] { return Text(root, "routineLog") == "afse"; }));
  // The routine was stopped while waiting in its first Yield, so the assignment after it must not
  // have run in the frames since.
  EXPECT_EQ(Text(root, "tostring(stoppedRan)"), "nil");
  FrameLoop::SendFocus(false);
  EXPECT_EQ(Text(root, "focus"), "false");
  EXPECT_EQ(root->GetDebugTrackback(), "");  // no such function: the default
  Corvath::FPSSampler* sampler = root->GetFPSSampler();
  ASSERT_NE(sampler, nullptr);
  // Asking again must return the same sampler and not add a second one to the game root's object.
  EXPECT_EQ(root->GetFPSSampler(), sampler);
  EXPECT_EQ(sampler->GetSceneObject(), root->GetSceneObject());
  EXPECT_EQ(root->Collectgarbage("count"), 0);
  // A forced close stays, whatever the filter says later.
  root->UpdateLogEnable(true);
  root->UpdateLogEnable(false);
  EXPECT_FALSE(Log::Enabled());
  // Undoes the forced close by hand, as UpdateLogEnable does not.
  Log::SetEnabled(true);
  Frame();
  const double t0 = Number(root, "ticks");
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(Number(root, "ticks"), t0 + 3);
  // The report line of the last step, form-escaped, as the report service receives it.
  const std::string line = fmt::format(
      "application/x-www-form-urlencoded 12%09kt05%09cn%09%09-%097759204%09-%09-%09-%09-%099010"
      "%09-%09-%09{}%09%09",
      Corvath::ReportMgr::GetDeviceID());
  // The report travels over HTTP while frames go on, so the server's list is fetched again after
  // each frame until the line is in it.
  ASSERT_TRUE(FramesUntil([&] { return Fetch("/__reports").find(line) != std::string::npos; }));
  // rfind with position 0 is a prefix test: the device value at the end is left out of the
  // comparison. The "dev" in the query is the channelId that SetUp wrote to the settings file.
  EXPECT_EQ(Requests()[0].rfind("/init-query.php?os=webGL&plat=dev&pkg=&data=&device=", 0), 0u);
}

TEST_F(GameRootTest, AMissingMiniGameSdkEndsTheStartUpBadly) {
  std::ofstream(base / "settings" / "WebGLPlatSetting.json")
      << R"({"kind": "data", "type": "WebGLPlatSetting", "channelId": "dev", "platType": "Weixin"})";
  corvath_test::LogCapture log;
  SceneManager::LoadSceneNow(first);
  // Waits for the end of the start-up and not for Playing, because no Lua state opens in this
  // case.
  ASSERT_TRUE(FramesUntil([] { return GameRoot::EndedStartups() > 0; }));
  EXPECT_FALSE(GameRoot::LastStartupSucceeded());
  EXPECT_EQ(log.Count("the platform did not start: the mini-game SDK is not in this build"), 1);
}

// Each round leaves a stalled request, a delayed task and a platform answer behind, so that a
// restart has something of every kind to cope with.
TEST_F(GameRootTest, FiftyRestartsWithWorkPendingGiveFreshStatesTickingOnceAFrame) {
  SceneManager::LoadSceneNow(first);
  GameRoot* root = Playing();
  int answers = 0;
  for (int i = 0; i < 50; ++i) {
    ASSERT_NE(root, nullptr) << "restart " << i;
    EXPECT_EQ(Number(root, "counter"), 1) << "restart " << i;
    Frame();
    const double t0 = Number(root, "ticks");
    Frame();
    Frame();
    // Two frames must give exactly two ticks. A tick registration left over from an earlier round
    // would push the count higher.
    EXPECT_EQ(Number(root, "ticks"), t0 + 2) << "restart " << i;
    // The server holds this request back until the release at the end of the test, so it is still
    // open when the restart comes.
    Corvath::UtilK3d::RequestGet(url + "/__stall/version.txt");
    Corvath::Scheduler::Delay(Action([] {}), 1000);
    // An answer from the platform still pending when the restart comes.
    Corvath::SdkScheduler::PostTask(Action([&answers] { ++answers; }));
    GameRoot* old = root;
    old->Restart();
    old->Restart();  // a second one before the next pass changes nothing
    root = Playing(old);
    std::vector<Component*> dispatchers;
    SceneObject::FindAllOfType(TypeOf<Corvath::SdkScheduler>(), true, dispatchers);
    // The scene brings an SdkScheduler at each load, yet one must remain, or answers could be
    // split between several.
    EXPECT_EQ(dispatchers.size(), 1u) << "restart " << i;
    // The answer posted before the restart has run exactly once by now: after round 0 the count is
    // 1, after round 49 it is 50.
    EXPECT_EQ(answers, i + 1) << "restart " << i;
  }
  Fetch("/__release");
}

TEST_F(GameRootTest, ARestartKillsTheRunningTweensWithoutCompletingThem) {
  SceneManager::LoadSceneNow(first);
  GameRoot* root = Playing();
  ASSERT_NE(root, nullptr);
  // A tween of a value that outlives the game, as one on a persistent object would be.
  auto value = std::make_shared<float>(0.0f);
  bool completed = false;
  Ref<TweenerCore<float>> tween =
      TweenerCore<float>::To(TweenGetter<float>([value] { return *value; }),
                             TweenSetter<float>([value](float v) { *value = v; }), 1.0f, 60.0f);
  tween->onComplete = TweenCallback([&completed] { completed = true; });
  // Counts the new tween alone, which also shows that the start-up left none of its own running.
  ASSERT_EQ(Tweens::TotalActive(), 1);
  // No frame passes between the tween's creation and this call, so the value is still exactly 0
  // when the tween is killed.
  root->Restart();
  ASSERT_NE(Playing(root), nullptr);
  EXPECT_EQ(Tweens::TotalActive(), 0);
  // 120 s is twice the tween's 60 s. Had it survived, this update would set the value to 1 and
  // call onComplete.
  Tweens::Update(UpdateType::Normal, 120.0f, 120.0f);  // past its end
  EXPECT_EQ(*value, 0.0f);
  EXPECT_FALSE(completed);
}

TEST_F(GameRootTest, ARestartDropsTheOldGamesQualityListenersAndResetsTheLevel) {
  using Corvath::QualityConfig;
  SceneManager::LoadSceneNow(first);
  GameRoot* root = Playing();
  ASSERT_NE(root, nullptr);
  // A listener of the game's scripts, as the callback bridge makes one: it calls a Lua function.
  root->LuaState()->DoString("heard = 0 function OnQuality() heard = heard + 1 end");
  // The listener keeps this reference to a function of the old Lua state. If the restart left the
  // listener in place, the next level change would call into a state that is closed.
  Ref<tolk::LuaRef> fn = root->LuaState()->GetFunction("OnQuality");
  QualityConfig::ListenQualityChanged(KestoEngine::Action([fn] { fn->Call(); }));
  QualityConfig::SetQualityLevel(5);
  ASSERT_EQ(Number(root, "heard"), 1);
  root->Restart();
  ASSERT_NE(Playing(root), nullptr);
  EXPECT_EQ(QualityConfig::ListenerCount(), 0);
  // The level was 5 before the restart, so a 2 here shows that it was reset and not carried over.
  EXPECT_EQ(QualityConfig::GetQualityLevel(), 2);
  // A change in the next game calls nothing of the old one's, whose functions are gone.
  EXPECT_NO_THROW(QualityConfig::SetQualityLevel(4));
  // QualityConfig is shared by the whole process, so the level 4 set above should not be left to
  // later tests.
  QualityConfig::OnGameStop();
}

TEST_F(GameRootTest, AFailedStartUpRestartsAndAnErrorInGameStopCancels) {
  const fs::path list = served / "LuaAssetBundle" / "lua_md5_list.txt_7";
  // Renaming the served list makes the Lua download fail without stopping the server, and renaming
  // it back repairs the content for the restart.
  fs::rename(list, list.string() + ".away");
  corvath_test::LogCapture log;
  SceneManager::LoadSceneNow(first);
  ASSERT_TRUE(FramesUntil([] { return GameRoot::EndedStartups() > 0; }));
  EXPECT_FALSE(GameRoot::LastStartupSucceeded());
  EXPECT_EQ(log.Count("【游戏启动失败】 Lua加载不成功"), 1);
  GameRoot* failed = GameRoot::Instance();
  fs::rename(list.string() + ".away", list);
  // Restart has to work on a game root whose Lua state never opened, since this is the way out of
  // a failed start-up.
  failed->Restart();
  GameRoot* root = Playing(failed);
  ASSERT_NE(root, nullptr);

  root->LuaState()->DoString("failStop = true");
  // The error raised in GameStop comes out of Restart to the caller, and the running game keeps
  // its Lua state.
  EXPECT_THROW(root->Restart(), tolk::LuaException);
  EXPECT_TRUE(root->IsLuaStateOpening());
  // These frames give a restart that was queued in spite of the error the chance to happen; the
  // same instance afterwards proves there was none.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(GameRoot::Instance(), root);
  root->LuaState()->DoString("failStop = false");
  // The cancelled attempt must not block a later one: with GameStop working again, the same root
  // restarts.
  root->Restart();
  EXPECT_NE(Playing(root), nullptr);
}

TEST_F(GameRootTest, TheLoadingScreensFailureBoxRestartsTheGameOnceTheContentIsBack) {
  // The built-in loading template, and its view, as the program wires them.
  fs::create_directories(base / "ui");
  // Copied under the test's base folder, where the relative loadingPrefabFile of the scene below
  // is looked up.
  fs::copy_file(fs::path(CORVATH_SOURCE_DIR) / "content/ui/loading.json", base / "ui/loading.json");
  GameRoot::SetLoadingViewFactory(
      [](SceneObject* screen) { return std::make_unique<Corvath::WebGLLoaderView>(screen); });
  // Replaces the fixture's scene. The one difference is loadingPrefabFile, without which the game
  // root has no template to build the loading screen from.
  SceneManager::Register(first, [] {
    auto root = SceneObject::CreateDetached("GameRoot");
    root->AddComponent<GameRoot>()->loadingPrefabFile = "ui/loading.json";
    root->AddComponent<Corvath::EventDispatcher>();
    auto layer = SceneObject::CreateDetached("UILayer");
    layer->GetTransform()->SetParent(root->GetTransform());
    auto answers = SceneObject::CreateDetached("SdkScheduler");
    answers->AddComponent<Corvath::SdkScheduler>();
    return std::vector<Ref<SceneObject>>{root, answers};
  });
  const fs::path list = served / "LuaAssetBundle" / "lua_md5_list.txt_7";
  fs::rename(list, list.string() + ".away");
  SceneManager::LoadSceneNow(first);
  ASSERT_TRUE(FramesUntil([] { return GameRoot::EndedStartups() > 0; }));
  EXPECT_FALSE(GameRoot::LastStartupSucceeded());
  SceneObject* screen = SceneObject::Find("GameRoot/UILayer/WebGLLoading");
  ASSERT_NE(screen, nullptr);
  auto* names = screen->GetComponent<Corvath::UINameTable>();
  SceneObject* box = names->Find("MessageBox");
  EXPECT_TRUE(box->IsActiveSelf());
  EXPECT_EQ(names->Find("box_content")->GetComponent<UIText>()->GetText(),
            "加载资源失败，请重新登陆");
  // The content is back; the box's button restarts, and the new start-up gets through.
  GameRoot* failed = GameRoot::Instance();
  // The list goes back before the click, because the click starts the new start-up that needs it.
  fs::rename(list.string() + ".away", list);
  names->Find("box_btn")->GetComponent<Button>()->onClick.Invoke();
  // Checked before Playing runs further frames, as the box belongs to the old game and goes with
  // it.
  EXPECT_FALSE(box->IsActiveSelf());
  EXPECT_NE(Playing(failed), nullptr);
  EXPECT_TRUE(GameRoot::LastStartupSucceeded());
  // The factory is a static setting, so it is taken out again for the tests that start without a
  // loading view.
  GameRoot::SetLoadingViewFactory(nullptr);
}

TEST_F(GameRootTest, TheGmLineKeepsAStoredHistoryAndReachesTheScripts) {
  using Corvath::DeveloperGm;
  StoredSettings::SetInt("history_gm_count", 2);
  StoredSettings::SetString("history_gm_0", "old1");
  StoredSettings::SetString("history_gm_1", "old2");
  // Puts the history in the state of a new process, where the stored entries have not been read
  // yet.
  DeveloperGm::is_reloaded = false;
  // Run before anything read the history: the stored entries are read first, not lost.
  DeveloperGm::GmContent = "a";
  DeveloperGm::ExecuteGm();  // no game root yet: recorded, not stored
  EXPECT_EQ(DeveloperGm::historyList, (std::vector<std::string>{"old1", "old2", "a"}));
  // The list now has three entries while the stored count stays 2, as nothing is written without a
  // game root.
  EXPECT_EQ(StoredSettings::GetInt("history_gm_count"), 2);

  SceneManager::LoadSceneNow(first);
  GameRoot* root = Playing();
  ASSERT_NE(root, nullptr);
  // The second "b" equals the newest history entry, which is the case where a line runs without
  // being added.
  for (const char* c : {"b", "b", ""}) {
    DeveloperGm::GmContent = c;
    DeveloperGm::ExecuteGm();
  }
  EXPECT_EQ(Text(root, "gmSeen"), "b;b;");  // a repeat runs again, but is kept once
  EXPECT_EQ(DeveloperGm::historyList, (std::vector<std::string>{"old1", "old2", "a", "b", ""}));
  for (int i = 0; i < 25; ++i) {
    DeveloperGm::GmContent = "c" + std::to_string(i);
    EXPECT_TRUE(DeveloperGm::OnKeyUp(KeyCode::Return));
  }
  // Five entries plus 25 new ones would make 30, and the newest 21 are kept. The nine that drop
  // out are the five older ones and c0 to c3, which leaves c4 in front and c24 at the end.
  ASSERT_EQ(DeveloperGm::historyList.size(), 21u);
  EXPECT_EQ(DeveloperGm::historyList.front(), "c4");
  // What is stored is the whole list: a new process reads back the same 21.
  DeveloperGm::ReloadHistory();
  ASSERT_EQ(DeveloperGm::historyList.size(), 21u);
  EXPECT_EQ(DeveloperGm::historyList.front(), "c4");
  EXPECT_EQ(DeveloperGm::GetLastGm(), "c24");
  // After the reload the position is on the last entry, c24, so one step up shows c23 and one step
  // down returns to c24.
  EXPECT_TRUE(DeveloperGm::OnKeyUp(KeyCode::UpArrow));
  EXPECT_EQ(DeveloperGm::GmContent, "c23");
  EXPECT_TRUE(DeveloperGm::OnKeyUp(KeyCode::DownArrow));
  EXPECT_TRUE(DeveloperGm::OnKeyUp(KeyCode::DownArrow));  // at the end: nothing changes
  EXPECT_EQ(DeveloperGm::GmContent, "c24");
  // False means the key is not one the GM line handles.
  EXPECT_FALSE(DeveloperGm::OnKeyUp(KeyCode::A));

  EXPECT_EQ(Corvath::DeveloperQuickLogin::ServerId(), "1");
  Corvath::DeveloperQuickLogin::SetServerId("");
  EXPECT_EQ(Corvath::DeveloperQuickLogin::ServerId(), "1");
  Corvath::DeveloperQuickLogin::SetUserName("tester");
  EXPECT_EQ(Corvath::DeveloperQuickLogin::UserName(), "tester");
}

TEST_F(GameRootTest, HotUpdateAndQuickRestartSendTheChangedModules) {
  using Corvath::DeveloperHotupdate;
  const fs::path lua = DeveloperHotupdate::LuaDir();
  fs::remove_all(lua);
  fs::create_directories(lua / "ui");
  std::ofstream(lua / "ui" / "init.lua") << "return 1";
  std::ofstream(lua / "main.lua") << "return 2";
  std::ofstream(lua / "notes.lua.txt") << "not a script";
  // With no recorded modification times, both scripts count as changed in the first run.
  DeveloperHotupdate::fileModifyTimeDic.clear();
  SceneManager::LoadSceneNow(first);
  GameRoot* root = Playing();
  ASSERT_NE(root, nullptr);
  DeveloperHotupdate::StartHotupdate();
  EXPECT_EQ(Text(root, "hot"), "main;ui.init;");
  // The game root has set its own filter by now; Info is restored so that the captures below are
  // not cut short by it.
  Log::SetFilter(LogLevel::Info);
  {
    corvath_test::LogCapture log;
    DeveloperHotupdate::StartHotupdate();  // nothing changed since
    EXPECT_EQ(log.Count("Hotupdate Fail"), 1);
  }
  Corvath::DeveloperQuickRestart::Restart();
  EXPECT_EQ(Text(root, "quick"), "");
  std::ofstream(lua / "ui" / "more.lua") << "return 3";
  // Both tools use the same record of modification times: main and ui.init were taken by the hot
  // update, so the quick restart sends just the file added since.
  Corvath::DeveloperQuickRestart::Restart();
  EXPECT_EQ(Text(root, "quick"), "ui.more|");
  // The name matters here and not the content, because the start script's ExecuteHotUpdate raises
  // an error for the module "bad".
  std::ofstream(lua / "bad.lua") << "";
  {
    corvath_test::LogCapture log;
    // The script's error is logged once and still reaches the caller.
    EXPECT_THROW(DeveloperHotupdate::StartHotupdate(), std::exception);
    EXPECT_EQ(log.Count("Hotupdate Error"), 1);
  }
  fs::remove_all(lua);
}

// A first scene that names another UI shader and font hands both to the UI: the font as the game
// root is created, the shader on its first frame. A game root whose file names neither hands back
// the built-in ones, so a restart into it keeps nothing of the game before.
TEST_F(GameRootTest, TheFirstScenesUIShaderAndFontReachTheUIAndEmptyFieldsMeanTheBuiltIns) {
  const fs::path content = fs::path(CORVATH_SOURCE_DIR) / "content";
  std::ifstream shaderFile(content / "shaders/SpriteMesh.shader");
  const std::string source((std::istreambuf_iterator<char>(shaderFile)), {});
  Ref<KestoEngine::Shader> shader = KestoEngine::Shader::Parse(source, "SpriteMesh.shader");
  std::ifstream fontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  Ref<KestoEngine::Font> font = KestoEngine::Font::FromBytes(
      std::vector<uint8_t>((std::istreambuf_iterator<char>(fontFile)), {}), "dejavusans.ttf");
  // Registered names can be used as "builtin:" references in a scene file. The functions hold the
  // shader and the font by Ref, so both stay alive across the restart.
  AssetBundle::RegisterBuiltin("test/other-ui", [shader] { return Ref<Asset>(shader.get()); });
  AssetBundle::RegisterBuiltin("test/other-font", [font] { return Ref<Asset>(font.get()); });
  int loads = 0;
  SceneManager::Register(first, [&loads] {
    // The first load names both assets and later ones name neither, so the restart below goes from
    // a scene with overrides to one without.
    const std::string fields = loads++ == 0 ? R"(, "defaultUIShader": "builtin:test/other-ui",
                                                   "defaultFont": "builtin:test/other-font")"
                                            : "";
    return Content::ReadScene("first.json", R"({"kind": "scene", "objects": [
      {"name": "GameRoot", "components": [{"type": "GameRoot")" +
                                                fields + R"(},
                                           {"type": "EventDispatcher"}],
       "children": [{"name": "UILayer"}]},
      {"name": "SdkScheduler", "components": [{"type": "SdkScheduler"}]}]})");
  });
  // Taken before the scene loads and compared again after the restart: the default material stays
  // the same object and its shader is what changes.
  Material* ui = KestoEngine::UIMaterials::DefaultMaterial();
  SceneManager::LoadSceneNow(first);
  GameRoot* root = Playing();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(ui->GetShader(), shader.get());
  EXPECT_EQ(KestoEngine::Font::Default(), font.get());
  root->Restart();
  ASSERT_NE(Playing(root), nullptr);
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(ui->GetShader(), KestoEngine::UIMaterials::DefaultShader());
  EXPECT_EQ(KestoEngine::Font::Default(), KestoEngine::Font::BuiltIn());
}

// The shipped first scene names the UI's default shader and font; the game root makes that font
// the one every text without its own draws with, as it is created.
TEST(FirstScene, TheGameRootTakesTheDefaultUIShaderAndFontFromTheFile) {
  const fs::path file = fs::path(CORVATH_SOURCE_DIR) / "content/scenes/first.json";
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // ReadScene builds the objects without putting them into a scene, so the fields can be checked,
  // and the font exchanged, before the game root is created.
  std::vector<Ref<SceneObject>> roots = Content::ReadScene("first.json", text);
  ASSERT_FALSE(roots.empty());
  auto* root = roots[0]->GetComponent<GameRoot>();
  ASSERT_TRUE(root);
  ASSERT_TRUE(root->defaultUIShader);
  EXPECT_EQ(root->defaultUIShader->GetName(), "UI/Default");
  ASSERT_TRUE(root->defaultFont);
  EXPECT_EQ(root->defaultFont->GetName(), KestoEngine::Font::kBuiltInName);
  // Another font in the field is the one texts get once the game root is created.
  Ref<KestoEngine::Font> other = KestoEngine::Font::FromBytes(
      [] {
        std::ifstream f("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)),
                                    std::istreambuf_iterator<char>());
      }(),
      "dejavusans.ttf");
  root->defaultFont = other;
  const LogLevel filter = Log::Filter();
  // Returns the very objects read above and does not parse the file again, which would lose the
  // exchanged font.
  SceneManager::Register("first-file", [roots] { return roots; });
  SceneManager::LoadSceneNow("first-file");
  // The font is in place as soon as the load returns, with no frame run in between.
  EXPECT_EQ(KestoEngine::Font::Default(), other.get());
  // This test has no fixture, so it restores the log settings and shuts the engine down itself.
  Log::SetFilter(filter);
  Log::SetEnabled(true);
  Shutdown::Run();
}

}  // namespace
}  // namespace startup_test
