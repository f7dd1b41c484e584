// A launch of the engine facade with the render layer played by a fake that writes what it is
// asked into a trace. The two modules that hold facade frame listeners do so as the real ones
// do: registered at their start, removed by handle at their stop, each guarded by its own flag.
// Real time is stepped by hand (Advance); frames are run on demand.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/RAZEngine.h"
#include "engine/RAZScheduler.h"
#include "engine/RAZTime.h"
#include "kesto/assets/Asset.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace engine_test {

using namespace KestoEngine;
using RazEngine::RAZEngine;
using RazEngine::RenderHooks;
using RazEngine::Modules::RAZScheduler;
using RazEngine::Modules::RAZTime;

// A render module that listens to the facade's scheduler while it runs.
struct ListeningModule {
  bool initialized = false;
  Corvath::FrameListenerHandle handle;
  int ticks = 0;
  void Initialize() {
    if (initialized) return;
    initialized = true;
    handle = RAZScheduler::Instance().AddFrameListener(Action([this] { ++ticks; }));
  }
  void Dispose() {
    if (!initialized) return;
    initialized = false;
    RAZScheduler::Instance().RemoveFrameListener(handle);
    handle = nullptr;
  }
};

class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.5f;

  void SetUp() override {
    launchAsset = TextAsset::FromBytes("launch pipeline", "");
    current = launchAsset;
    RAZEngine::SetRenderHooks(FakeHooks());
    SceneManager::Register("first", [this] { return firstScene ? firstScene() : Roots{}; });
    Time::SetFrameStep(kStep);
  }
  void TearDown() override {
    Shutdown::Run();
    RAZEngine::SetRenderHooks({});
    Time::SetFrameStep(std::nullopt);
    Time::Reset();
  }

  // Loads the first scene, which runs the engine's runtime-start hook.
  void Launch() { SceneManager::LoadSceneNow("first"); }
  // Launches as the game root does: automatic update off before the hook runs.
  void LaunchHostDriven() {
    RAZEngine::SetAutoUpdate(false);
    Launch();
  }
  // Moves the engine's real time on by whole steps of kStep seconds.
  static void Advance(int steps) {
    for (int i = 0; i < steps; ++i) Time::BeginFrame();
  }
  void Frame() {
    clock.time += 0.1;
    clock.realTime += 0.1;
    FrameLoop::RunFrame(clock);
  }
  // The trace since the last call.
  std::vector<std::string> Take() { return std::exchange(trace, {}); }

  using Roots = std::vector<Ref<SceneObject>>;
  std::function<Roots()> firstScene;
  std::vector<std::string> trace;
  Ref<Asset> launchAsset;
  Ref<Asset> current;  // the graphics settings' pipeline asset
  ListeningModule adaptive, jobs;
  FrameClock clock;

 private:
  // "+" or "-": whether the facade's scheduler was initialised when the call came.
  std::function<void()> Note(std::string name, std::function<void()> also = {}) {
    return [this, name, also] {
      trace.push_back(name + (RAZScheduler::Instance().IsInitialized() ? "+" : "-"));
      if (also) also();
    };
  }
  RenderHooks FakeHooks() {
    RenderHooks h;
    h.Executers = {Note("Executers.Initialize"), Note("Executers.Dispose")};
    h.Features = {Note("Features.Initialize"), Note("Features.Dispose")};
    h.Effects = {Note("Effects.Initialize"), Note("Effects.Dispose")};
    h.WebGLBoundsCullings = {Note("WebGLBoundsCullings.Initialize"),
                             Note("WebGLBoundsCullings.Dispose")};
    h.AdaptivePerformances = {
        Note("AdaptivePerformances.Initialize", [this] { adaptive.Initialize(); }),
        Note("AdaptivePerformances.Dispose", [this] { adaptive.Dispose(); })};
    h.WebGLJobs = {Note("WebGLJobs.Initialize", [this] { jobs.Initialize(); }),
                   Note("WebGLJobs.Dispose", [this] { jobs.Dispose(); })};
    h.ResetGPUInstances = Note("ResetGPUInstances");
    h.CurrentPipelineAsset = [this] { return current; };
    h.DropPipeline = [this] {
      trace.push_back("DropPipeline");
      current = nullptr;
    };
    h.RestorePipelineAsset = [this](Asset* asset) {
      trace.push_back("Restore " + asset->GetName());
      current = asset;
    };
    h.ClearColor = [this] { trace.push_back("ClearColor"); };
    return h;
  }
};

}  // namespace engine_test
