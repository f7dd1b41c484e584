// The frame clock against reading real time at every call, as a component would without it:
// many components ask for the time in one tick, and only the first call reads the clock.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/RAZEngine.h"
#include "engine/RAZTime.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"

namespace {

using RazEngine::RAZEngine;
using RazEngine::Modules::RAZTime;

constexpr int kReadsPerTick = 100;

void FrameClockReads(benchmark::State& state) {
  // A launch: the first scene's load runs the facade's start hook.
  KestoEngine::SceneManager::Register(
      "bench", [] { return std::vector<KestoEngine::Ref<KestoEngine::SceneObject>>{}; });
  RAZEngine::SetAutoUpdate(false);
  KestoEngine::SceneManager::LoadSceneNow("bench");
  float sum = 0;
  for (auto _ : state) {
    RAZEngine::ExecuteUpdate();
    for (int i = 0; i < kReadsPerTick; ++i) sum += RAZTime::GetFrameTime();
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kReadsPerTick);
  KestoEngine::Shutdown::Run();
}

void FrameClockReads_baseline(benchmark::State& state) {
  float sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < kReadsPerTick; ++i)
      sum += static_cast<float>(KestoEngine::Time::RealtimeSinceStartup());
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kReadsPerTick);
}

BENCHMARK(FrameClockReads);
BENCHMARK(FrameClockReads_baseline);

}  // namespace
