#include "host/GameRoot.h"

#include <fmt/format.h>
#include <malloc.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "core/scheduler/Scheduler.h"
#include "engine/RAZEngine.h"
#include "host/CrashReporter.h"
#include "host/EncryptMgr.h"
#include "host/EventDispatcher.h"
#include "host/devtools/FrameRate.h"
#include "host/loading/ReportMgr.h"
#include "host/scripts/LuaCall.h"
#include "host/scripts/LuaLog.h"
#include "host/scripts/LuaRoutines.h"
#include "host/scripts/TolkReRegister.h"
#include "kesto/assets/AssetBundle.h"
#include "kesto/assets/Resources.h"
#include "kesto/base/Debug.h"
#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/canvas/graphics/UIMaterials.h"
#include "kesto/gfx/device/GpuObjects.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/scene/Application.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/tween/Tweens.h"
#include "net/UtilK3d.h"
#include "platform/java/channel/ChannelAgent.h"
#include "platform/web/WebGLChannelAgent.h"
#include "platform/web/WebGLDevice.h"
#include "platform/web/WebGLWXTouch.h"
#include "render/MaterialMgr.h"
#include "render/settings/QualityConfig.h"
#include "startup/WebGLLoadCache.h"
#include "tolk/state/LuaException.h"
#include "ui/buttons/ButtonBehaviours.h"
#include "ui/layering/richtext/RichTextGroup2.h"
#include "ui/layering/sorting/OverrideOrderGroupMgr.h"

namespace Corvath {

KESTO_DEFINE_TYPE(GameRoot)

using KestoEngine::Log;
using KestoEngine::Ref;
using RazEngine::RAZEngine;
using RazEngine::WebGL::WebGLLoadCache;
using RazEngine::WebGL::WebGLLoader;

namespace {

// The process's resident set, from the kernel's page counts; 0 where there is none to read.
long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// What the allocator has handed out and not had back, in kB.
long HeapKilobytes() {
  const struct mallinfo2 m = ::mallinfo2();
  return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

struct RootState {
  KestoEngine::Handle<GameRoot> instance;
  GameRoot::BindHook bind;
  LoadingViewFactory viewFactory;
  bool logForcedOff = false;
  int endedStartups = 0;
  bool lastStartupOk = false;
  bool collectGraphicMem = false;
  bool showGraphicWindow = false;
};

RootState& S() {
  static RootState* state = [] {
    // The hooks stay for the next launch; the counts and flags start again.
    KestoEngine::Shutdown::Register([] {
      RootState& s = S();
      s.instance = nullptr;
      s.logForcedOff = false;
      s.endedStartups = 0;
      s.lastStartupOk = false;
      s.collectGraphicMem = s.showGraphicWindow = false;
    });
    return new RootState;
  }();
  return *state;
}

// Throws ContentException naming the file when it is missing or malformed.
Ref<KestoEngine::Template> ReadTemplateFile(const std::string& file) {
  const auto path = std::filesystem::path(KestoEngine::Application::DataPath()) / file;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw KestoEngine::ContentException(path.string() + ": cannot read the template");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return KestoEngine::Content::ReadTemplate(path.string(), text);
}

}  // namespace

GameRoot::GameRoot() = default;
GameRoot::~GameRoot() = default;

void GameRoot::Describe(KestoEngine::Fields<GameRoot>& fields) {
  fields.Add("loadingPrefab", &GameRoot::loadingPrefab, "the loading screen's template")
      .Add("defaultUIShader", &GameRoot::defaultUIShader,
           "the shader of the UI's default material, set on the first frame")
      .Add("defaultFont", &GameRoot::defaultFont,
           "the font of every UI text whose own font is unset")
      .Add("loadingPrefabFile", &GameRoot::loadingPrefabFile,
           "the loading screen's built-in template file, below the application's data path")
      .Add("crashReporterAppId", &GameRoot::crashReporterAppId,
           "the crash reporter's application id: 10 lower-case hexadecimal digits");
}

GameRoot* GameRoot::Instance() { return S().instance.TryGet(); }
void GameRoot::SetBindHook(BindHook hook) { S().bind = std::move(hook); }
std::string& GameRoot::QueryUrlOverride() {
  static std::string url;
  return url;
}

void GameRoot::SetLoadingViewFactory(LoadingViewFactory factory) {
  S().viewFactory = std::move(factory);
}

// Scripts may not end the game root, the script beats on its object, or that object or any
// object above it: the root owns the Lua state those scripts are running in. Restart is how a
// script starts over. Other components on the object (the frame-rate sampler, what scripts
// added) may go. Nor may a script move that object or one above it to another parent: under an
// object that is being destroyed, or one that a scene load ends, it would end with it.
void GameRoot::RefuseScriptDestruction(KestoEngine::Object* object,
                                       tolk::LuaState::HostChange change) {
  GameRoot* root = Instance();
  if (!root || !object) return;
  using Change = tolk::LuaState::HostChange;
  KestoEngine::SceneObject* home = root->GetSceneObject();
  bool refused = change == Change::Destroy && (object == root || object == root->looper.TryGet());
  for (KestoEngine::Transform* t = home ? home->GetTransform() : nullptr; t && !refused;
       t = t->GetParent())
    refused = object == t->GetSceneObject() || object == t;
  if (!refused) return;
  if (change == Change::Reparent)
    throw KestoEngine::InvalidOperationException(
        "GameRoot: a script cannot move the game root's object or an object above it to "
        "another parent");
  throw KestoEngine::InvalidOperationException(
      "GameRoot: a script cannot destroy the game root, its object or an object above it; "
      "call GameRoot.Instance:Restart() to start the game over");
}

void GameRoot::OnCreate() {
  Log::Info("game root awake");
  tolk::LuaState::SetHostGuard(&GameRoot::RefuseScriptDestruction);
  // No font named: texts without their own draw with the built-in one, not the last game's.
  KestoEngine::Font::SetDefault(defaultFont);
  if (!loadingPrefab && !loadingPrefabFile.empty())
    loadingPrefab = ReadTemplateFile(loadingPrefabFile);
  UpdateLogEnable(false);
  // What the process holds as a game starts: a cycle of playing and restarting that leaks shows
  // here as counts that climb from one start to the next.
  Log::Info("game root awake with {} engine objects, {} GL objects, {} kB resident, {} kB heap",
            KestoEngine::Object::LiveCount(), KestoEngine::GpuObjects::LiveTotal(),
            ResidentKilobytes(), HeapKilobytes());
  CrashReporter& crash = CrashReporter::Get();
  crash.Configure(ChannelAgent::GetChannelID().value_or(""), KestoEngine::Application::Version(),
                  "", 0);
  crash.Initialize(crashReporterAppId);
  crash.EnableExceptionHandler();
  S().instance = this;
  KestoEngine::SceneManager::DontDestroyOnLoad(GetSceneObject());
  RAZEngine::SetAutoUpdate(false);
}

void GameRoot::UpdateLogEnable(bool isForceClose) {
  if (isForceClose) {
    S().logForcedOff = true;
    Log::SetEnabled(false);
    return;
  }
  // A forced close stays: this only sets the level filter.
  const bool all = KestoEngine::Debug::IsDebugBuild() && ChannelAgent::GetOutlog();
  Log::SetFilter(all ? KestoEngine::LogLevel::Info : KestoEngine::LogLevel::Error);
}

void GameRoot::OnFirstFrame() {
  // A material cannot go without a shader: no shader named gives the UI its built-in one.
  KestoEngine::UIMaterials::DefaultMaterial()->SetShader(
      defaultUIShader ? defaultUIShader
                      : Ref<KestoEngine::Shader>(KestoEngine::UIMaterials::DefaultShader()));
  try {
    StartPlatformAndLoader();
  } catch (const std::exception& e) {
    // A platform that cannot start (a missing or failing SDK) ends the start-up here, badly,
    // rather than leaving it waiting for a loader that never comes.
    ++S().endedStartups;
    S().lastStartupOk = false;
    Log::Error("【游戏启动失败】 the platform did not start: {}", e.what());
  }
}

void GameRoot::StartPlatformAndLoader() {
  WebGLChannelAgent::Initialize();
  WebGLDevice::Initialize();
  webGLLoader = KestoEngine::MakeRef<WebGLLoader>();
  webGLLoader->SetStepCallback(&ReportMgr::OnWebGLLoadStepCallback);
  webGLLoader->SetApplicationVersion(KestoEngine::Application::Version());
  luaLoader = std::make_unique<LuaBundleLoader>();
  luaState = std::make_unique<tolk::LuaState>();
  TolkReRegister::Register(*luaState);
  luaLoader->SetLuaState(luaState.get());
  webGLLoader->SetIsUseDxt(WebGLDevice::IsUseDXT());
  LuaBundleLoader* reader = luaLoader.get();
  webGLLoader->SetReadAssetBundleManifestAction([reader](std::span<const uint8_t> bytes) {
    reader->RequireAssetBundleManifest(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  });
  webGLLuaExcuter = std::make_unique<WebGLLuaExcuter>();
  WebGLWXTouch::Initialize();
  UtilK3d::SetRoutineHost(this);
  StartupWebGLLoad();
}

bool GameRoot::StartupWebGLLoad() {
  if (loadingPrefab) {
    KestoEngine::SceneObject* layer = KestoEngine::SceneObject::Find(kUILayerPath);
    Ref<KestoEngine::SceneObject> view =
        loadingPrefab->Instantiate(layer ? layer->GetTransform() : nullptr);
    if (loadingPrefab->Root()) view->SetName(loadingPrefab->Root()->GetName());
    loadingGo = view.get();
    if (S().viewFactory) loadingView = S().viewFactory(view.get());
  }
  std::string initUrl = WebGLChannelAgent::GetInitUrl();
  if (!QueryUrlOverride().empty()) initUrl = QueryUrlOverride();
  const std::string channelId = WebGLChannelAgent::GetChannelID();
  const std::string pkg = WebGLChannelAgent::GetPkg();
  const std::string data = WebGLChannelAgent::GetSdkConfigData();
  WebGLLoader::LoadParams params;
  params.isLoadAssetBundle = true;
  // The values go in as they are: the init service reads them unescaped.
  params.queryUrl = fmt::format("{}?os=webGL&plat={}&pkg={}&data={}&device={}", initUrl, channelId,
                                pkg, data, ReportMgr::GetDeviceID());
  webGLLoader->SetPreDownloadList(WebGLChannelAgent::GetPreDownloadList());
  KestoEngine::Handle<GameRoot> self(this);
  webGLLoader->StartLoad(
      params,
      [self](WebGLLoader::LoadStepType step, float progress) {
        if (GameRoot* root = self.TryGet(); root && root->loadingView)
          root->loadingView->OnLoadProgress(step, progress);
      },
      [self](const WebGLLoader::LoadResult& result) {
        if (GameRoot* root = self.TryGet()) root->OnLoadComplete(result);
      });
  return true;
}

int GameRoot::EndedStartups() noexcept { return S().endedStartups; }
bool GameRoot::LastStartupSucceeded() noexcept { return S().lastStartupOk; }

void GameRoot::OnLoadComplete(const WebGLLoader::LoadResult& result) {
  ++S().endedStartups;
  S().lastStartupOk = result.isSucc;
  if (loadingView) loadingView->OnLoadComplete(result.isSucc);
  if (!result.isSucc) {
    Log::Error("【游戏启动失败】 Lua加载不成功");
    return;
  }
  luaLoader->SetLuaAssetBundle(result.luaAbDic);
  OnGamePlay();
}

void GameRoot::OnGamePlay() {
  OverrideOrderGroupMgr::Instance()->OnGameStartup();
  StartGame();
}

void GameRoot::StartGame() {
  Log::Info("gameroot start game");
  OverrideOrderGroupMgr::Instance()->OnGameStartup();
  EncryptMgr::InitEncryptKey();
  MaterialMgrSingleton::Instance()->OnGameStartup();
  SetUpLuaState();
  RunStartScript();
}

void GameRoot::SetUpLuaState() {
  lua_State* L = luaState->L();
  // struct, bit, cjson and cjson.safe in the loaded-modules table, "mime.core" as a preload.
  tolk::OpenNativeModules(L);
  LuaLog::OpenLibs(L);
  // "AddLuaBundle" is the loaded-modules table: what a script adds there, require finds.
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  lua_setglobal(L, "AddLuaBundle");
  lua_pushcfunction(L, &GameRoot::CreateCfgUD);
  lua_setglobal(L, "create_cfg_ud");
  lua_settop(L, 0);
  if (S().bind) S().bind(*luaState);
  LuaRoutines::Register(L, this);  // their routines end with this game root
  auto* loop = GetSceneObject()->AddComponent<LuaLooper>();
  loop->SetLuaState(luaState.get());
  looper = loop;
  for (const char* name : {"GAME_ASSETBUNDLE", "KESTO_ANDROID"}) {
    lua_pushboolean(L, 1);
    lua_setglobal(L, name);
  }
  luaState->Start();
  luaStateStarted = true;
}

void GameRoot::RunStartScript() {
  try {
    Log::Info("lib/startup lua");
    luaState->DoFile(kStartScript);
    FetchFunctions();
    // Last in the guarded block: after an error in the start script nothing calls the scripts'
    // render hook.
    if (webGLLuaExcuter) webGLLuaExcuter->Initialize(*luaState);
  } catch (const tolk::LuaException& e) {
    Log::Exception(e);
  }
}

void GameRoot::FetchFunctions() {
  tolk::LuaState& s = *luaState;
  std::pair<const char*, Fn*> fns[] = {
      {"GameUpdate", &luaUpdate},
      {"GameStop", &luaStop},
      {"GameFocus", &luaFocus},
      {"GamePause", &luaPause},
      {"ExecuteGm", &luaExecuteGm},
      {"CheckMemoryLeak", &luaCheckMemoryLeak},
      {"Collectgarbage", &luaCollectgarbage},
      {"GetMainRoleLevel", &luaGetMainRoleLevel},
      {"GetDebugTrackback", &luaGetDebugTrackback},
      {"SendInfoTolkConsole", &luaConsoleGm},
      {"GetAllResources", &luaGetAllResources},
      {"GetAllGameObject", &luaGetAllGameObject},
      {"GetResLoaderTraceBack", &luaGetResTraceBack},
      {"GetAssetBundleLeak", &luaGetAssetBundleLeak},
      {"GameClearCacheRestart", &luaClearCache},
      {"WebGLRuntimeAnalyzeCallback", &luaWebGLRuntimeAnalyzeCallback}};
  for (auto& [name, slot] : fns) *slot = s.GetFunction(name);
  const char* hooks[] = {"EnableGameObjAttachEvent",  "DisableGameObjAttachEvent",
                         "DestroyGameObjAttachEvent", "EnableLoadRawImageEvent",
                         "DisableLoadRawImageEvent",  "DestroyLoadRawImageEvent",
                         "UIMouseClickEffectEvent",   "ProjectileSingleEffectEvent"};
  EventDispatcher* d = EventDispatcher::Instance();
  EventDispatcher::Hook dummy;
  EventDispatcher::Hook* slots[] = {
      d ? &d->EnableGameObjAttachFunc : &dummy,  d ? &d->DisableGameObjAttachFunc : &dummy,
      d ? &d->DestroyGameObjAttachFunc : &dummy, d ? &d->EnableLoadRawImageFunc : &dummy,
      d ? &d->DisableLoadRawImageFunc : &dummy,  d ? &d->DestroyLoadRawImageFunc : &dummy,
      d ? &d->UIMouseClickEffectFunc : &dummy,   d ? &d->ProjectileSingleEffectFunc : &dummy};
  for (int i = 0; i < 8; ++i) *slots[i] = s.GetFunction(hooks[i]);
  luaPlayAudio = s.GetFunction("PlayAudio");
  // Clicked widgets' sounds go to the scripts' sound function, while this root lives.
  KestoEngine::Handle<GameRoot> self(this);
  ClickSound::OnClick = ClickSound::ClickDelegate([self](std::string bundle, std::string asset) {
    if (GameRoot* root = self.TryGet()) root->LuaPlayAudio(bundle, asset);
  });
}

void GameRoot::OnUpdate() {
  RAZEngine::ExecuteUpdate();
  if (IsLuaStateOpening()) {
    luaState->Collect();
    if (LuaLooper* loop = looper.TryGet()) loop->LuaUpdate();
  }
  MaterialMgrSingleton::Instance()->Update();
  WebGLLoadCache::Update();
  if (webGLLoader) webGLLoader->StartPreDownload();
  if (luaLoader) luaLoader->Update();
}

bool GameRoot::IsLuaStateOpening() const {
  return luaState && luaState->IsOpen() && luaStateStarted;
}

void GameRoot::OnFocus(bool hasFocus) {
  if (IsLuaStateOpening() && IsPresent(luaFocus)) CallLua(*luaFocus, hasFocus);
}

void GameRoot::OnPause(bool pauseStatus) {
  if (IsLuaStateOpening() && IsPresent(luaPause)) CallLua(*luaPause, pauseStatus);
}

void GameRoot::Restart() {
  RAZEngine::UnloadAllAssets();
  if (!restartQueued) {
    if (IsLuaStateOpening()) {
      // A Lua error here ends the restart: the game goes on playing.
      if (IsPresent(luaStop)) CallLua(*luaStop);
      if (StopEvent) StopEvent();
    }
    // Also after a failed start-up: the first scene loads again and its root starts over.
    std::shared_ptr<tolk::LuaState> detached(std::move(luaState));
    luaStateStarted = false;
    restartQueued = true;
    RAZEngine::DisposeEngine();
    KestoEngine::Handle<KestoEngine::SceneObject> object(GetSceneObject());
    Scheduler::CheckInstance();  // its pass runs the second half
    Scheduler::Delay(KestoEngine::Action([detached, object] {
      if (detached) detached->Close();
      if (auto* o = object.TryGet()) KestoEngine::DestroyImmediate(o);
      // The last game's textures and buffers are deleted by now, but a driver frees them only
      // once the frames that drew them are done: let it, before the next game loads.
      KestoEngine::Graphics::Finish();
      KestoEngine::SceneManager::LoadScene(0);
      RAZEngine::StartUpEngine();
    }));
    if (luaLoader) luaLoader->Dispose();
    if (webGLLoader) webGLLoader->StopLoad();
    WebGLWXTouch::Dispose();
    if (webGLLuaExcuter) webGLLuaExcuter->Dispose();
    luaLoader.reset();
  }
  // The tweens are process-wide: one that the game started on something that outlives it (a
  // persistent object, a value of its own) would go on playing, and calling back, in the next.
  KestoEngine::Tweens::KillAll(false);
  OverrideOrderGroupMgr::Instance()->OnGameStop();
  // The records of a renderer's shared materials keep those materials; the game's renderers go.
  MaterialMgrSingleton::Instance()->OnGameStop();
  EffectOrderGroup::OnGameStop();
  // The quality level goes back to 2 and the old game's listeners go with its scripts.
  QualityConfig::OnGameStop();
  // The rich-text caches hold objects of the scene going away and a callback of the old scripts.
  RichTextGroup2::ClearPool();
  KestoEngine::AssetBundle::UnloadAllAssetBundles(true);
  KestoEngine::Resources::UnloadUnusedAssets();
  if (LuaLooper* loop = looper.TryGet()) {
    loop->SetLuaState(nullptr);
    KestoEngine::Destroy(loop);
  }
  looper = nullptr;
}

void GameRoot::OnDestroy() {
  if (S().instance.TryGet() == this) S().instance = nullptr;
  if (webGLLoader) webGLLoader->StopLoad();
  if (luaLoader) luaLoader->Dispose();
  if (webGLLuaExcuter) webGLLuaExcuter->Dispose();
  // The scripts end with their game root (at a restart the state was detached before this),
  // even while something still holds the component.
  luaStateStarted = false;
  if (luaState) luaState->Close();
  // The beats on this object point at the state, which goes with this component's memory.
  if (LuaLooper* loop = looper.TryGet()) {
    loop->SetLuaState(nullptr);
    KestoEngine::Destroy(loop);
  }
  looper = nullptr;
}

void GameRoot::SetCrashUserID(const std::string& userID) { CrashReporter::Get().SetUserId(userID); }
void GameRoot::SetCrashSceneID(int sceneID) { CrashReporter::Get().SetSceneId(sceneID); }

void GameRoot::PreDownloadLuaBundles(KestoEngine::ActionOf<float> loadLuaProgress,
                                     KestoEngine::ActionOf<bool> loadLuaComplete) {
  if (!webGLLoader) return;
  webGLLoader->StartDownloadLuaAssetBundles(
      [loadLuaProgress](float f) {
        if (loadLuaProgress) loadLuaProgress(f);
      },
      [loadLuaComplete](bool ok) {
        if (loadLuaComplete) loadLuaComplete(ok);
      });
}

std::string GameRoot::GetAssetVersion() {
  GameRoot* r = Instance();
  return r && r->webGLLoader ? r->webGLLoader->GetAssetVersion() : "";
}

std::string GameRoot::GetUpdateUrl() {
  GameRoot* r = Instance();
  return r && r->webGLLoader ? r->webGLLoader->GetUpdateUrl() : "";
}

std::string GameRoot::GetQueryContent() {
  GameRoot* r = Instance();
  return r && r->webGLLoader ? r->webGLLoader->GetQueryContent() : "";
}

void GameRoot::OnEnterGameScene() {
  GameRoot* r = Instance();
  if (r && r->luaLoader) r->luaLoader->DisposeLoginAB();
}

FPSSampler* GameRoot::GetFPSSampler() {
  KestoEngine::SceneObject* o = GetSceneObject();
  FPSSampler* sampler = o->GetComponent<FPSSampler>();
  return sampler ? sampler : o->AddComponent<FPSSampler>();
}

std::string GameRoot::GetDebugTrackback() {
  if (!IsLuaStateOpening() || !IsPresent(luaGetDebugTrackback)) return "";
  return CallLua<std::string>(*luaGetDebugTrackback);
}

void GameRoot::SetIsCollectGraphicMem(bool value) {
  S().collectGraphicMem = value;
  S().showGraphicWindow = value;
}

bool GameRoot::IsCollectGraphicMem() noexcept { return S().collectGraphicMem; }

void GameRoot::ExecuteGm(const std::string& gm) {
  if (IsLuaStateOpening() && IsPresent(luaExecuteGm)) CallLua(*luaExecuteGm, gm);
}

double GameRoot::Collectgarbage(const std::string& param) {
  if (!IsLuaStateOpening() || !IsPresent(luaCollectgarbage)) return 0;
  return CallLua<double>(*luaCollectgarbage, param);
}

void GameRoot::LuaPlayAudio(const std::string& bundleName, const std::string& assetName) {
  if (IsLuaStateOpening() && IsPresent(luaPlayAudio)) CallLua(*luaPlayAudio, bundleName, assetName);
}

int GameRoot::GetMainRoleLevel() {
  if (!IsLuaStateOpening() || !IsPresent(luaGetMainRoleLevel)) return 0;
  return CallLua<int32_t>(*luaGetMainRoleLevel);
}

void GameRoot::LuaConsoleGm(const std::string& sz) {
  if (IsLuaStateOpening() && IsPresent(luaConsoleGm)) CallLua(*luaConsoleGm, sz);
}

void GameRoot::LuaWebGLRuntimeAnalyzeCallback(const std::string& analyzeType,
                                              const std::string& param1,
                                              const std::string& param2) {
  if (IsLuaStateOpening() && IsPresent(luaWebGLRuntimeAnalyzeCallback))
    CallLua(*luaWebGLRuntimeAnalyzeCallback, analyzeType, param1, param2);
}

void GameRoot::PreDownloadCommonAssets() {
  if (webGLLoader) webGLLoader->StartPreDownload();
}

int GameRoot::CreateCfgUD(lua_State* L) {
  if (!lua_istable(L, 1)) return luaL_error(L, "create_cfg_ud: the argument must be a table");
  lua_settop(L, 1);
  lua_newuserdata(L, 0);
  lua_insert(L, 1);
  lua_setmetatable(L, 1);
  return 1;
}

}  // namespace Corvath
