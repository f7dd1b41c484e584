// The frame's cost per component: a frame of updating components against a plain loop of
// virtual calls, and the cost of components that have no hooks.
#include <benchmark/benchmark.h>

#include <vector>

#include "kesto/base/Shutdown.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameLoop.h"

using namespace KestoEngine;

namespace {

class Spinner : public ScriptComponent {
  KESTO_TYPE(Spinner, ScriptComponent)
 public:
  void OnUpdate() override { benchmark::DoNotOptimize(++turns); }
  int turns = 0;
};
KESTO_DEFINE_TYPE(Spinner)

class Idle : public ScriptComponent {
  KESTO_TYPE(Idle, ScriptComponent)
};
KESTO_DEFINE_TYPE(Idle)

void Populate(int updating, int idle) {
  SceneManager::Register("bench", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("bench");
  for (int i = 0; i < updating; ++i) SceneObject::Create("s")->AddComponent<Spinner>();
  for (int i = 0; i < idle; ++i) SceneObject::Create("i")->AddComponent<Idle>();
}

void RunFrames(benchmark::State& state, int updating, int idle) {
  Populate(updating, idle);
  FrameClock clock;
  FrameLoop::RunFrame(clock);  // first-frame calls
  for (auto _ : state) {
    clock.time += 0.016;
    FrameLoop::RunFrame(clock);
  }
  Shutdown::Run();
}

void BM_Frame10kUpdating(benchmark::State& state) { RunFrames(state, 10000, 0); }
BENCHMARK(BM_Frame10kUpdating);

void BM_Frame10kUpdatingPlus10kIdle(benchmark::State& state) { RunFrames(state, 10000, 10000); }
BENCHMARK(BM_Frame10kUpdatingPlus10kIdle);

// The honest plain way: the same components, updated by a plain loop of virtual calls.
void BM_Frame10kUpdating_baseline(benchmark::State& state) {
  Populate(0, 0);
  std::vector<Component*> list;
  for (int i = 0; i < 10000; ++i) list.push_back(SceneObject::Create("s")->AddComponent<Spinner>());
  for (auto _ : state)
    for (Component* c : list) c->OnUpdate();
  Shutdown::Run();
}
BENCHMARK(BM_Frame10kUpdating_baseline);

}  // namespace
namespace {
void BM_FrameEmpty(benchmark::State& state) { RunFrames(state, 0, 0); }
BENCHMARK(BM_FrameEmpty);
}  // namespace
