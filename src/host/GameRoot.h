// The one persistent component of the first scene, from which everything starts. On creation
// it sets up logging and the crash reporter and publishes itself; on its first frame it makes
// the start-up loader, the Lua bundle reader, the Lua state and the loading screen, and starts
// the loader. When the loader succeeds it starts the game: the script host's set-up, then the
// start script "lib/startup.lua". The platform layer decides the channel's values, the device's
// switches and the touches; the settings asset it reads is settings/WebGLPlatSetting.json below
// the data path. Every frame it ticks the engine facade, the Lua state and the
// start-up services in a fixed order. On restart it tears the game down and loads the first
// scene again, whose new game root starts over; that also holds after a failed start-up.
//
// The script API (above this layer) comes in through the bind hook, the loading screen through
// the loading view factory; app/ fills both.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/loading/LoadingView.h"
#include "host/scripts/LuaBundleLoader.h"
#include "host/scripts/LuaLooper.h"
#include "kesto/assets/Content.h"
#include "kesto/base/Callback.h"
#include "kesto/canvas/text/Font.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/scene/Component.h"
#include "platform/web/WebGLLuaExcuter.h"
#include "startup/WebGLLoader.h"
#include "tolk/state/LuaRef.h"
#include "tolk/state/LuaState.h"

namespace Corvath {

class FPSSampler;

class GameRoot final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(GameRoot, KestoEngine::ScriptComponent)

 public:
  using Fn = KestoEngine::Ref<tolk::LuaRef>;
  using BindHook = std::function<void(tolk::LuaState&)>;
  static constexpr const char* kStartScript = "lib/startup.lua";
  static constexpr const char* kUILayerPath = "GameRoot/UILayer";

  GameRoot();
  ~GameRoot() override;
  static void Describe(KestoEngine::Fields<GameRoot>& fields);

  // The live game root; null between roots.
  static GameRoot* Instance();
  // The whole script API and the callback bridge, bound into a state at game start.
  static void SetBindHook(BindHook hook);
  static void SetLoadingViewFactory(LoadingViewFactory factory);
  // Set before the first scene loads; wins over the channel's init-query address.
  static std::string& QueryUrlOverride();
  // Start-ups that have ended, well or badly, in this process, and how the last one ended.
  static int EndedStartups() noexcept;
  static bool LastStartupSucceeded() noexcept;

  // Members for scripts.
  void Restart();
  void UpdateLogEnable(bool isForceClose = false);
  void SetCrashUserID(const std::string& userID);
  void PreDownloadLuaBundles(KestoEngine::ActionOf<float> loadLuaProgress,
                             KestoEngine::ActionOf<bool> loadLuaComplete);
  static std::string GetAssetVersion();
  static std::string GetUpdateUrl();
  static std::string GetQueryContent();
  static void OnEnterGameScene();
  static std::string GetAliasResPath(const std::string& path) { return path; }
  std::string GetDebugTrackback();
  // The frame-rate sampler on this root's scene object, added when missing.
  FPSSampler* GetFPSSampler();
  static void SetIsCollectGraphicMem(bool value);
  static bool IsCollectGraphicMem() noexcept;
  static bool IsUseAndroid64() { return true; }
  bool IsLua53() const { return false; }
  void PruneLuaBundles() {}
  static void AddLuaWarning(const std::string&, const std::string& = "Low") {}

  // Members for the host.
  void ExecuteGm(const std::string& gm);
  double Collectgarbage(const std::string& param);
  void LuaPlayAudio(const std::string& bundleName, const std::string& assetName);
  int GetMainRoleLevel();
  void LuaConsoleGm(const std::string& sz);
  void LuaWebGLRuntimeAnalyzeCallback(const std::string& analyzeType, const std::string& param1,
                                      const std::string& param2);
  void SetCrashSceneID(int sceneID);
  void PreDownloadCommonAssets();
  bool IsLuaStateOpening() const;
  tolk::LuaState* LuaState() const noexcept { return luaState.get(); }
  RazEngine::WebGL::WebGLLoader* Loader() const noexcept { return webGLLoader.get(); }
  LuaBundleLoader* BundleReader() const noexcept { return luaLoader.get(); }
  KestoEngine::SceneObject* LoadingObject() const noexcept { return loadingGo.TryGet(); }

  bool StartupWebGLLoad();
  void OnGamePlay();
  void StartGame();

  // Raised during a restart, right after the scripts' stop function.
  KestoEngine::Action StopEvent;

  // Authored.
  KestoEngine::Ref<KestoEngine::Template> loadingPrefab;
  // Given to the engine's default UI material on the first frame; none keeps its own shader.
  KestoEngine::Ref<KestoEngine::Shader> defaultUIShader;
  // Made the process-wide default UI font on creation; none leaves the built-in font.
  KestoEngine::Ref<KestoEngine::Font> defaultFont;
  // The loading screen's built-in template, below the application's data path, used when no
  // loadingPrefab is set; empty for none.
  std::string loadingPrefabFile;
  std::string crashReporterAppId = "5e0a1f3c7d";  // 10 lower-case hexadecimal digits

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnFocus(bool hasFocus) override;
  void OnPause(bool pauseStatus) override;
  void OnDestroy() override;

  // "create_cfg_ud": a new empty userdata whose metatable is the argument table.
  static int CreateCfgUD(lua_State* L);

 private:
  // The Lua state's host guard: throws for the objects a script must not end or move.
  static void RefuseScriptDestruction(KestoEngine::Object* object,
                                      tolk::LuaState::HostChange change);
  // The first frame's work: the platform layer, the loader and the Lua state, then the load.
  void StartPlatformAndLoader();
  void OnLoadComplete(const RazEngine::WebGL::WebGLLoader::LoadResult& result);
  // The Lua set-up up to the start of the state.
  void SetUpLuaState();
  // The start script and the fetches; a Lua error there is logged and ends this block.
  void RunStartScript();
  void FetchFunctions();

  KestoEngine::Handle<KestoEngine::SceneObject> loadingGo;
  std::unique_ptr<LoadingView> loadingView;
  std::unique_ptr<tolk::LuaState> luaState;
  bool luaStateStarted = false;
  bool restartQueued = false;
  KestoEngine::Ref<RazEngine::WebGL::WebGLLoader> webGLLoader;
  std::unique_ptr<LuaBundleLoader> luaLoader;
  std::unique_ptr<WebGLLuaExcuter> webGLLuaExcuter;  // in the pipeline from game start
  KestoEngine::Handle<LuaLooper> looper;

  Fn luaUpdate, luaStop, luaFocus, luaPause, luaExecuteGm, luaCollectgarbage, luaCheckMemoryLeak,
      luaGetMainRoleLevel, luaGetDebugTrackback, luaConsoleGm, luaGetAllResources,
      luaGetAllGameObject, luaGetResTraceBack, luaGetAssetBundleLeak, luaClearCache,
      luaWebGLRuntimeAnalyzeCallback, luaPlayAudio;
};

}  // namespace Corvath
