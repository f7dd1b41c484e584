#include "engine/RAZEngine.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "kesto/scene/Lifecycle.h"
#include "support/LogCapture.h"

namespace engine_test {
namespace {

using Strings = std::vector<std::string>;

Routine CountFrames(int& frames) {
  for (;;) {
    ++frames;
    co_await Wait::NextFrame();
  }
}

const Strings kStartAfterRestart = {"Executers.Initialize-",
                                    "Features.Initialize-",
                                    "Effects.Initialize-",
                                    "WebGLBoundsCullings.Initialize+",
                                    "AdaptivePerformances.Initialize+",
                                    "WebGLJobs.Initialize+"};

const Strings kDispose = {"DropPipeline",
                          "ClearColor",
                          "WebGLJobs.Dispose+",
                          "AdaptivePerformances.Dispose+",
                          "WebGLBoundsCullings.Dispose+",
                          "ResetGPUInstances-",
                          "Effects.Dispose-",
                          "Features.Dispose-",
                          "Executers.Dispose-",
                          "Restore launch pipeline"};

TEST_F(EngineTest, BeforeTheStartHookTheFacadeHasNoObjectAndDoesNothing) {
  int frames = 0;
  EXPECT_EQ(RAZEngine::ExecuteStartCoroutine(CountFrames(frames)), nullptr);
  EXPECT_EQ(RAZScheduler::Instance().RunCoroutine(CountFrames(frames)), nullptr);
  RAZEngine::ExecuteStopAllCoroutines();
  RAZEngine::ExecuteUpdate();
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(RAZEngine::Impl(), nullptr);
  EXPECT_FALSE(RAZEngine::IsEngineRunning());
  EXPECT_EQ(RAZTime::FrameCount(), 0);
  EXPECT_EQ(RAZTime::GetFrameTime(), 0.0f);
  EXPECT_TRUE(Take().empty());
}

TEST_F(EngineTest, TheStartHookStartsTheModulesOnceAndMakesThePersistentObject) {
  Launch();
  EXPECT_EQ(Take(), (Strings{"Executers.Initialize+", "Features.Initialize+", "Effects.Initialize+",
                             "WebGLBoundsCullings.Initialize+", "AdaptivePerformances.Initialize+",
                             "WebGLJobs.Initialize+"}));
  EXPECT_TRUE(RAZEngine::IsEngineRunning());
  RAZEngine* impl = RAZEngine::Impl();
  ASSERT_NE(impl, nullptr);
  EXPECT_EQ(impl->GetSceneObject()->GetName(), "RAZEngine");
  EXPECT_EQ(impl->GetSceneObject()->GetScene(), SceneManager::Persistent());
  EXPECT_EQ(RAZEngine::DefaultRenderPipleineAsset(), launchAsset.get());

  RAZEngine::StartUpEngine();
  EXPECT_TRUE(Take().empty());
  // A reload of the first scene (as at a restart) keeps the object; the hook does not run again.
  SceneManager::LoadSceneNow("first");
  EXPECT_EQ(RAZEngine::Impl(), impl);
  EXPECT_TRUE(Take().empty());
}

TEST_F(EngineTest, TheStartHookAdoptsAnObjectTheFirstSceneCarries) {
  firstScene = [] { return Roots{SceneObject::CreateDetached("RAZEngine")}; };
  Launch();
  RAZEngine* impl = RAZEngine::Impl();
  ASSERT_NE(impl, nullptr);
  SceneObject* object = impl->GetSceneObject();
  EXPECT_EQ(object->GetScene(), SceneManager::Persistent());
  std::vector<Component*> all;
  SceneObject::FindAllOfType(TypeOf<RAZEngine>(), true, all);
  EXPECT_EQ(all, std::vector<Component*>{impl});
}

TEST_F(EngineTest, WithNoRenderLayerTheFacadeStillStartsTicksAndStops) {
  RAZEngine::SetRenderHooks({});
  LaunchHostDriven();
  RAZEngine::ExecuteUpdate();
  RAZEngine::DisposeEngine();
  RAZEngine::ClearColor();
  EXPECT_EQ(RAZEngine::GetPipelineAsset(), nullptr);
  EXPECT_EQ(RAZEngine::DefaultRenderPipleineAsset(), nullptr);
  EXPECT_EQ(RAZTime::FrameCount(), 1);
}

// Each tick counts a frame; the frame clock reads real time at its first call after a tick and
// holds it until the next; a stopped engine neither counts nor reads.
TEST_F(EngineTest, TheHostTickCountsFramesAndTheFrameClockReadsOncePerTick) {
  LaunchHostDriven();
  Frame();  // the component's own update: automatic update is off
  EXPECT_EQ(RAZTime::FrameCount(), 0);
  EXPECT_EQ(RAZTime::GetFrameTime(), 0.0f);

  Advance(1);
  RAZEngine::ExecuteUpdate();
  EXPECT_EQ(RAZTime::FrameCount(), 1);
  EXPECT_EQ(RAZTime::GetFrameTime(), 0.5f);
  Advance(1);
  EXPECT_EQ(RAZTime::GetFrameTime(), 0.5f);
  RAZEngine::ExecuteUpdate();
  EXPECT_EQ(RAZTime::GetFrameTime(), 1.0f);

  RAZEngine::DisposeEngine();
  Advance(1);
  RAZEngine::ExecuteUpdate();
  EXPECT_EQ(RAZTime::FrameCount(), 2);
  EXPECT_EQ(RAZTime::GetFrameTime(), 1.0f);
}

TEST_F(EngineTest, WithAutomaticUpdateOnTheHostTickLogsAndTicksASecondTime) {
  corvath_test::LogCapture log;
  Launch();
  Frame();
  EXPECT_EQ(RAZTime::FrameCount(), 1);
  EXPECT_TRUE(log.Lines().empty());
  RAZEngine::ExecuteUpdate();
  EXPECT_EQ(RAZTime::FrameCount(), 2);
  EXPECT_EQ(log.Lines(),
            Strings{"[RAZEngine] ExecuteUpdateEngine, 必须关掉isAutoUpdate才能调用该方法!"});
}

// The modules that listen to the facade's scheduler stop before it empties its lists (else their
// removal would fail), GPUInstances' flag is cleared after it, and the launch pipeline asset goes
// back. Every other user's listeners, tasks and routines are dropped; a restart brings back only
// the modules' listeners.
TEST_F(EngineTest, DisposeStopsInReverseOrderAndARestartDropsEveryOtherUser) {
  LaunchHostDriven();
  Take();
  RAZScheduler& scheduler = RAZScheduler::Instance();
  int userTicks = 0, taskRuns = 0, frames = 0;
  Corvath::FrameListenerHandle user = scheduler.AddFrameListener(Action([&] { ++userTicks; }));
  scheduler.Delay(Action([&] { ++taskRuns; }), 10);
  RoutineHandle routine = RAZEngine::ExecuteStartCoroutine(CountFrames(frames));
  current = TextAsset::FromBytes("swapped pipeline", "");

  RAZEngine::DisposeEngine();
  EXPECT_EQ(Take(), kDispose);
  EXPECT_FALSE(RAZEngine::IsEngineRunning());
  EXPECT_EQ(current, launchAsset);
  EXPECT_TRUE(routine->IsDone());
  EXPECT_EQ(scheduler.FrameListenerCount(), 0);
  EXPECT_EQ(scheduler.DelayTaskCount(), 0u);
  EXPECT_THROW(scheduler.RemoveFrameListener(user), InvalidOperationException);

  RAZEngine::StartUpEngine();
  EXPECT_EQ(Take(), kStartAfterRestart);
  Advance(40);
  RAZEngine::ExecuteUpdate();
  EXPECT_EQ(userTicks, 0);
  EXPECT_EQ(taskRuns, 0);
  EXPECT_EQ(adaptive.ticks, 1);
  EXPECT_EQ(jobs.ticks, 1);
  EXPECT_EQ(frames, 1);
}

// The second call repeats the pipeline drop, the clear and the restore; the modules guard
// themselves, and the facade's scheduler leaves the routines started since alone.
TEST_F(EngineTest, DisposingTwiceRepeatsOnlyThePipelineSteps) {
  LaunchHostDriven();
  RAZEngine::DisposeEngine();
  Take();
  int frames = 0;
  RoutineHandle routine = RAZEngine::ExecuteStartCoroutine(CountFrames(frames));
  RAZEngine::DisposeEngine();
  Strings again = kDispose;
  for (std::string& step : again)
    if (step.back() == '+') step.back() = '-';  // the scheduler is stopped throughout
  EXPECT_EQ(Take(), again);
  EXPECT_FALSE(routine->IsDone());
  Frame();
  EXPECT_EQ(frames, 2);
}

// A script's restart can arrive inside a facade frame listener (the game-message client hands
// received frames to scripts from one). The listener finishes with its captures intact, the
// rest of the pass finds empty lists, and the restarted engine runs only the modules.
TEST_F(EngineTest, DisposingFromInsideAFrameListenerEndsThePassCleanly) {
  LaunchHostDriven();
  RAZScheduler& scheduler = RAZScheduler::Instance();
  std::string seen;
  auto text = std::make_shared<std::string>("still here");
  scheduler.AddFrameListener(Action([&, text] {
    RAZEngine::DisposeEngine();
    seen = *text;
  }));
  int later = 0;
  scheduler.AddFrameListener(Action([&] { ++later; }));
  scheduler.AddFrameListener(Action([&] { ++later; }));
  scheduler.Delay(Action([&] { ++later; }), -1);
  text.reset();
  RAZEngine::ExecuteUpdate();
  EXPECT_EQ(seen, "still here");
  EXPECT_EQ(later, 1);  // the successor taken before the call, then the walk ends
  RAZEngine::StartUpEngine();
  RAZEngine::ExecuteUpdate();
  EXPECT_EQ(later, 1);
  EXPECT_EQ(scheduler.FrameListenerCount(), 2);
}

TEST_F(EngineTest, RoutinesRunOnTheFacadeObjectUntilStopped) {
  LaunchHostDriven();
  int a = 0, b = 0;
  RoutineHandle first = RAZScheduler::Instance().RunCoroutine(CountFrames(a));
  RoutineHandle second = RAZEngine::ExecuteStartCoroutine(CountFrames(b));
  Frame();
  EXPECT_EQ(a, 2);
  RAZEngine::ExecuteStopCoroutine(first);
  Frame();
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  RAZEngine::ExecuteStopAllCoroutines();
  EXPECT_TRUE(second->IsDone());

  DestroyImmediate(RAZEngine::Impl()->GetSceneObject());
  EXPECT_EQ(RAZEngine::Impl(), nullptr);
  EXPECT_EQ(RAZEngine::ExecuteStartCoroutine(CountFrames(a)), nullptr);
  RAZEngine::ExecuteUpdate();
  EXPECT_EQ(RAZTime::FrameCount(), 0);
}

// A routine on the facade's object that restarts the engine stops itself with the rest.
TEST_F(EngineTest, ARoutineThatDisposesTheEngineEndsAtItsNextWait) {
  LaunchHostDriven();
  int steps = 0;
  auto restart = [](int& n) -> Routine {
    ++n;
    RAZEngine::DisposeEngine();
    co_await Wait::NextFrame();
    ++n;
  };
  RoutineHandle routine = RAZEngine::ExecuteStartCoroutine(restart(steps));
  Frame();
  Frame();
  EXPECT_EQ(steps, 1);
  EXPECT_TRUE(routine->IsDone());
}

TEST_F(EngineTest, AssetSetsUnloadTheirLiveMembersAndEmpty) {
  Ref<TextAsset> restart = TextAsset::FromBytes("restart", "");
  Ref<TextAsset> scene = TextAsset::FromBytes("scene", "");
  Ref<TextAsset> both = TextAsset::FromBytes("both", "");
  Ref<TextAsset> gone = TextAsset::FromBytes("gone", "");
  Ref<TextAsset> kept = TextAsset::FromBytes("kept", "");
  RAZEngine::AddAsset(restart.get(), false);
  RAZEngine::AddAsset(restart.get(), false);
  RAZEngine::AddAsset(scene.get(), true);
  RAZEngine::AddAsset(both.get(), true);
  RAZEngine::AddAsset(both.get(), false);
  RAZEngine::AddAsset(gone.get(), true);
  RAZEngine::AddAsset(kept.get(), true);
  RAZEngine::AddAsset(nullptr, true);
  RAZEngine::RemoveAsset(kept.get());
  gone->Unload();
  EXPECT_EQ(RAZEngine::AssetsNeedUnloadWhenGameRestart().size(), 2u);
  EXPECT_EQ(RAZEngine::AssetsNeedUnloadWhenSceneChange().size(), 3u);

  RAZEngine::OnPrepareChangeScene();
  EXPECT_TRUE(scene->IsDestroyed());
  EXPECT_TRUE(both->IsDestroyed());
  EXPECT_FALSE(restart->IsDestroyed());
  EXPECT_TRUE(RAZEngine::AssetsNeedUnloadWhenSceneChange().empty());

  RAZEngine::AddAsset(scene.get(), true);
  RAZEngine::UnloadAllAssets();
  EXPECT_TRUE(restart->IsDestroyed());
  EXPECT_FALSE(kept->IsDestroyed());
  EXPECT_TRUE(RAZEngine::AssetsNeedUnloadWhenGameRestart().empty());
  EXPECT_TRUE(RAZEngine::AssetsNeedUnloadWhenSceneChange().empty());
}

}  // namespace
}  // namespace engine_test
