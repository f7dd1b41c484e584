// The engine facade: starts the render modules at launch and stops them at a restart, runs the
// engine tick (the frame counter, then one pass of the facade's scheduler), runs timed routines
// on its persistent scene object "RAZEngine", keeps two sets of assets to unload at a restart or
// a scene change, and keeps the render pipeline asset that was active at launch so that a
// restart can put it back.
//
// It starts itself through the engine's runtime-start hook, once per launch, after the first
// scene's creation hooks and before its first-frame calls. The game root turns automatic update
// off on its creation and ticks the facade first thing in its own frame update.
//
// The render modules sit above this layer: the facade reaches them through RenderHooks, which
// app/ fills. All state is static and ends with the engine's shutdown; the hooks stay.
#pragma once

#include <vector>

#include "engine/RenderHooks.h"
#include "kesto/assets/Asset.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/routines/Routine.h"

namespace RazEngine {

class RAZEngine final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(RAZEngine, KestoEngine::ScriptComponent)

 public:
  RAZEngine() = default;

  // Replaces the render layer's hooks; app/ calls it before the first scene loads.
  static void SetRenderHooks(RenderHooks hooks);

  // The runtime-start hook: StartUpEngine, then CheckRuntimeInstance.
  static void OnRuntimeInitializeOnLoadMethod();
  // Nothing while running. Otherwise marks the engine running and initialises, in this order:
  // Executers, Features, Effects, the facade's scheduler, WebGLBoundsCullings,
  // AdaptivePerformances, WebGLJobs.
  static void StartUpEngine();
  // When the facade's component is absent: finds the active object "RAZEngine" or makes one,
  // keeps it across scene loads, and takes its RAZEngine component (adding one if missing).
  static void CheckRuntimeInstance();
  // The game root's tick. Nothing without the facade's component. With automatic update still
  // on it logs an error and ticks all the same, so that frame then ticks twice.
  static void ExecuteUpdate();
  // Marks the engine stopped, drops the pipeline, clears the screen, disposes the modules in the
  // reverse of the start order (the modules that hold facade frame listeners before the
  // scheduler empties its lists; GPUInstances' flag after the scheduler), then puts the launch
  // pipeline asset back. Running it again repeats the pipeline steps; the modules guard
  // themselves.
  static void DisposeEngine();
  static void EnsureDisposePipeline();
  // The render pipeline calls this in place of rendering while the engine is stopped.
  static void ClearColor();
  // The graphics settings' current pipeline asset when it is the system's own kind; else null.
  static KestoEngine::Ref<KestoEngine::Asset> GetPipelineAsset();

  // To the scene-change set when the flag is true, else to the restart set. Null does nothing.
  // The sets take assets only, so an unload walk cannot meet a member it must refuse and stop
  // half way with its set left full.
  static void AddAsset(KestoEngine::Asset* obj, bool unloadWhenSceneChange);
  // From both sets.
  static void RemoveAsset(KestoEngine::Asset* obj);
  // Unloads the scene-change set's live members and empties it.
  static void OnPrepareChangeScene();
  // The restart set, then the scene-change set.
  static void UnloadAllAssets();

  // Starts the routine on the facade's component; null when there is none yet.
  static KestoEngine::RoutineHandle ExecuteStartCoroutine(KestoEngine::Routine routine);
  // Without the facade's component these do nothing.
  static void ExecuteStopCoroutine(const KestoEngine::RoutineHandle& routine);
  static void ExecuteStopAllCoroutines();

  // The component on the persistent object "RAZEngine"; null when absent or destroyed.
  static RAZEngine* Impl();
  // True between StartUpEngine and DisposeEngine.
  static bool IsEngineRunning();
  // True at start-up: the component's own update ticks the engine.
  static bool IsAutoUpdate();
  static void SetAutoUpdate(bool on);
  // The pipeline asset captured when the facade's component was created; null when none.
  static KestoEngine::Asset* DefaultRenderPipleineAsset();
  static const std::vector<KestoEngine::Ref<KestoEngine::Asset>>& AssetsNeedUnloadWhenGameRestart();
  static const std::vector<KestoEngine::Ref<KestoEngine::Asset>>& AssetsNeedUnloadWhenSceneChange();

  // The tick: while the engine runs, counts the frame, then runs one pass of the scheduler.
  void InternalUpdate();

  // Captures the launch pipeline asset, once.
  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace RazEngine
