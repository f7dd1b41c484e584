/*
 * Keeps the facade's state in one struct behind S() and calls the render layer through Hooks(). At
 * launch the runtime-start hook sets the running flag, starts the modules and then makes the
 * component, whose OnCreate captures the pipeline asset that DisposeEngine later hands back. A
 * tick comes from OnUpdate while automatic update is on, or from a caller of ExecuteUpdate; both
 * end in InternalUpdate, which does nothing once the running flag is cleared.
 */
#include "engine/RAZEngine.h"

#include <algorithm>
#include <utility>

#include "engine/RAZScheduler.h"
#include "engine/RAZTime.h"
#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"

namespace RazEngine {
namespace {

using KestoEngine::Asset;
using KestoEngine::Ref;
using AssetSet = std::vector<Ref<Asset>>;
using Modules::RAZScheduler;
using Modules::RAZTime;

struct State {
  KestoEngine::Handle<RAZEngine> impl;
  bool isEngineRunning = false;
  bool isAutoUpdate = true;
  Ref<Asset> defaultRenderPipleineAsset;
  AssetSet AssetsNeedUnloadWhenGameRestart;
  AssetSet AssetsNeedUnloadWhenSceneChange;
};

// Built on the first call, so code that runs during static initialisation can use it whatever the
// order of the source files.
State& S() {
  static State state;
  return state;
}

// Held apart from State, so the shutdown reset, which assigns a fresh State, leaves the hooks in
// place.
RenderHooks& Hooks() {
  static RenderHooks hooks;
  return hooks;
}

void Call(const std::function<void()>& hook) {
  if (hook) hook();
}

bool Holds(const Ref<Asset>& member, const Asset* obj) { return member.get() == obj; }

void Add(AssetSet& set, Asset* obj) {
  auto held = [obj](const Ref<Asset>& m) { return Holds(m, obj); };
  if (std::none_of(set.begin(), set.end(), held)) set.emplace_back(obj);
}

void Remove(AssetSet& set, const Asset* obj) {
  std::erase_if(set, [obj](const Ref<Asset>& m) { return Holds(m, obj); });
}

// An asset added while the walk runs lands in the emptied set and waits for the next unload. The
// Alive test is made just before each call, since an earlier member's unload may have destroyed a
// later one.
void Unload(AssetSet& set) {
  // Taken out first, so that the set stays consistent whatever an unload reaches.
  AssetSet members;
  members.swap(set);
  for (const Ref<Asset>& member : members)
    if (KestoEngine::Alive(member.get())) member->Unload();
}

const bool registered = [] {
  KestoEngine::SceneManager::AddRuntimeStartHook(&RAZEngine::OnRuntimeInitializeOnLoadMethod);
  KestoEngine::Shutdown::Register([] { S() = State{}; });
  return true;
}();

}  // namespace

KESTO_DEFINE_TYPE(RAZEngine)

void RAZEngine::SetRenderHooks(RenderHooks hooks) { Hooks() = std::move(hooks); }

void RAZEngine::OnRuntimeInitializeOnLoadMethod() {
  StartUpEngine();
  CheckRuntimeInstance();
}

void RAZEngine::StartUpEngine() {
  State& s = S();
  if (s.isEngineRunning) return;
  // Set before the hooks run, so a hook that calls StartUpEngine again returns at once.
  s.isEngineRunning = true;
  const RenderHooks& hooks = Hooks();
  Call(hooks.Executers.Initialize);
  Call(hooks.Features.Initialize);
  Call(hooks.Effects.Initialize);
  // Instance() marks only a newly made scheduler as initialised. After DisposeEngine the same
  // instance remains with its flag cleared, and without this call its next Dispose would return
  // early and keep its lists.
  RAZScheduler::Instance().Initialize();
  Call(hooks.WebGLBoundsCullings.Initialize);
  Call(hooks.AdaptivePerformances.Initialize);
  Call(hooks.WebGLJobs.Initialize);
}

void RAZEngine::CheckRuntimeInstance() {
  State& s = S();
  if (s.impl) return;
  KestoEngine::SceneObject* object = KestoEngine::SceneObject::Find("RAZEngine");
  if (!object) {
    Ref<KestoEngine::SceneObject> made = KestoEngine::SceneObject::Create("RAZEngine");
    made->AddComponent<RAZEngine>();
    object = made.get();
  }
  KestoEngine::SceneManager::DontDestroyOnLoad(object);
  RAZEngine* component = object->GetComponent<RAZEngine>();
  if (!component) component = object->AddComponent<RAZEngine>();
  s.impl = component;
}

void RAZEngine::ExecuteUpdate() {
  RAZEngine* impl = Impl();
  if (!impl) return;
  if (S().isAutoUpdate)
    KestoEngine::Log::Error("[RAZEngine] ExecuteUpdateEngine, 必须关掉isAutoUpdate才能调用该方法!");
  impl->InternalUpdate();
}

void RAZEngine::InternalUpdate() {
  if (!S().isEngineRunning) return;
  // Counted before the pass, so the first GetFrameTime call in the pass reads the clock afresh;
  // the other way round, listeners could get the previous tick's time.
  RAZTime::CountTick();
  RAZScheduler::Instance().Update();
}

void RAZEngine::DisposeEngine() {
  S().isEngineRunning = false;
  EnsureDisposePipeline();
  ClearColor();
  const RenderHooks& hooks = Hooks();
  Call(hooks.WebGLJobs.Dispose);
  Call(hooks.AdaptivePerformances.Dispose);
  Call(hooks.WebGLBoundsCullings.Dispose);
  // This calls back into ExecuteStopAllCoroutines, so the routines on the facade's component stop
  // here too.
  RAZScheduler::Instance().Dispose();
  Call(hooks.ResetGPUInstances);
  Call(hooks.Effects.Dispose);
  Call(hooks.Features.Dispose);
  Call(hooks.Executers.Dispose);
  // The asset is null when no component was created or no pipeline asset was found at that time.
  // The hook is tested as well because calling an empty std::function throws.
  if (Asset* asset = S().defaultRenderPipleineAsset.get(); asset && hooks.RestorePipelineAsset)
    hooks.RestorePipelineAsset(asset);
}

void RAZEngine::EnsureDisposePipeline() { Call(Hooks().DropPipeline); }

void RAZEngine::ClearColor() { Call(Hooks().ClearColor); }

Ref<Asset> RAZEngine::GetPipelineAsset() {
  const RenderHooks& hooks = Hooks();
  return hooks.CurrentPipelineAsset ? hooks.CurrentPipelineAsset() : nullptr;
}

void RAZEngine::AddAsset(Asset* obj, bool unloadWhenSceneChange) {
  if (!obj) return;
  State& s = S();
  Add(unloadWhenSceneChange ? s.AssetsNeedUnloadWhenSceneChange : s.AssetsNeedUnloadWhenGameRestart,
      obj);
}

// Add looks for duplicates only in the set it is given, so an asset added once with each flag sits
// in both sets and must leave both.
void RAZEngine::RemoveAsset(Asset* obj) {
  State& s = S();
  Remove(s.AssetsNeedUnloadWhenGameRestart, obj);
  Remove(s.AssetsNeedUnloadWhenSceneChange, obj);
}

void RAZEngine::OnPrepareChangeScene() { Unload(S().AssetsNeedUnloadWhenSceneChange); }

void RAZEngine::UnloadAllAssets() {
  Unload(S().AssetsNeedUnloadWhenGameRestart);
  Unload(S().AssetsNeedUnloadWhenSceneChange);
}

KestoEngine::RoutineHandle RAZEngine::ExecuteStartCoroutine(KestoEngine::Routine routine) {
  RAZEngine* impl = Impl();
  return impl ? impl->StartRoutine(std::move(routine)) : nullptr;
}

void RAZEngine::ExecuteStopCoroutine(const KestoEngine::RoutineHandle& routine) {
  if (RAZEngine* impl = Impl()) impl->StopRoutine(routine);
}

void RAZEngine::ExecuteStopAllCoroutines() {
  if (RAZEngine* impl = Impl()) impl->StopAllRoutines();
}

RAZEngine* RAZEngine::Impl() { return S().impl.TryGet(); }

bool RAZEngine::IsEngineRunning() { return S().isEngineRunning; }

bool RAZEngine::IsAutoUpdate() { return S().isAutoUpdate; }

void RAZEngine::SetAutoUpdate(bool on) { S().isAutoUpdate = on; }

Asset* RAZEngine::DefaultRenderPipleineAsset() { return S().defaultRenderPipleineAsset.get(); }

const AssetSet& RAZEngine::AssetsNeedUnloadWhenGameRestart() {
  return S().AssetsNeedUnloadWhenGameRestart;
}

const AssetSet& RAZEngine::AssetsNeedUnloadWhenSceneChange() {
  return S().AssetsNeedUnloadWhenSceneChange;
}

void RAZEngine::OnCreate() {
  State& s = S();
  // A later component does not replace the first capture, which could otherwise be overwritten by
  // an asset set since launch. A null capture counts as none, so the next creation tries again.
  if (!s.defaultRenderPipleineAsset) s.defaultRenderPipleineAsset = GetPipelineAsset();
}

void RAZEngine::OnUpdate() {
  if (S().isAutoUpdate) InternalUpdate();
}

}  // namespace RazEngine
