// The scheduler pass against the plain loops that do the same work: a walk over frame
// listeners, and a sweep of due timed tasks (linear in their number).
#include <benchmark/benchmark.h>

#include <exception>
#include <functional>
#include <vector>

#include "core/scheduler/SchedulerPass.h"

namespace {

using Corvath::SchedulerPass;
using KestoEngine::Action;

double Now() { return 1.0; }
double Later() { return 3.0; }

void SchedulerPassListeners(benchmark::State& state) {
  SchedulerPass pass(SchedulerPass::Policy{});
  int calls = 0;
  for (int i = 0; i < state.range(0); ++i) pass.AddFrameListener(Action([&calls] { ++calls; }));
  for (auto _ : state) pass.Run(&Now);
  benchmark::DoNotOptimize(calls);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A vector of callbacks, each called under its own guard.
void SchedulerPassListeners_baseline(benchmark::State& state) {
  std::vector<std::function<void()>> listeners;
  int calls = 0;
  for (int i = 0; i < state.range(0); ++i) listeners.emplace_back([&calls] { ++calls; });
  for (auto _ : state) {
    for (auto& f : listeners) {
      try {
        f();
      } catch (const std::exception&) {
      }
    }
  }
  benchmark::DoNotOptimize(calls);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void SchedulerPassDueTasks(benchmark::State& state) {
  SchedulerPass pass(SchedulerPass::Policy{});
  int calls = 0;
  const Action task([&calls] { ++calls; });
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Every other task is due, so the sweep both runs and keeps.
    for (int i = 0; i < n; ++i) pass.DelayUntil(task, (i & 1) ? 0.5 : 2.0);
    pass.Run(&Now);
    state.PauseTiming();
    pass.Run(&Later);  // runs the rest; the lists keep their capacity, as in a real frame
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(calls);
  state.SetComplexityN(n);
}

// Due entries moved out in order, the rest closed up, then the due ones run.
void SchedulerPassDueTasks_baseline(benchmark::State& state) {
  struct Timed {
    double time;
    std::function<void()> task;
  };
  std::vector<Timed> timed;
  std::vector<std::function<void()>> run;
  int calls = 0;
  const std::function<void()> task([&calls] { ++calls; });
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) timed.push_back({(i & 1) ? 0.5 : 2.0, task});
    size_t kept = 0;
    for (auto& t : timed) {
      if (t.time <= Now())
        run.push_back(std::move(t.task));
      else
        timed[kept++] = std::move(t);
    }
    timed.resize(kept);
    for (auto& f : run) f();
    run.clear();
    state.PauseTiming();
    timed.clear();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(calls);
  state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(SchedulerPassListeners)->Arg(1000);
BENCHMARK(SchedulerPassListeners_baseline)->Arg(1000);
BENCHMARK(SchedulerPassDueTasks)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);
BENCHMARK(SchedulerPassDueTasks_baseline)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity(benchmark::oN);
