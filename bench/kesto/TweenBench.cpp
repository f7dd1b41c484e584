// 10,000 running tweens, against a plain loop that eases and stores the same values.
#include <benchmark/benchmark.h>

#include <vector>

#include "kesto/base/Shutdown.h"
#include "kesto/tween/TweenerCore.h"
#include "kesto/tween/Tweens.h"

using namespace KestoEngine;

namespace {

constexpr int kTweens = 10000;
constexpr float kStep = 1.0f / 60;

void BM_Tweens10k(benchmark::State& state) {
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[i];
    auto t = TweenerCore<float>::To(TweenGetter<float>([v] { return *v; }),
                                    TweenSetter<float>([v](float x) { *v = x; }), 1.0f, 1e6f);
    t->SetEase(Ease::OutQuad);
  }
  Tweens::Update(UpdateType::Normal, kStep, kStep);  // start-up reads
  for (auto _ : state) Tweens::Update(UpdateType::Normal, kStep, kStep);
  benchmark::DoNotOptimize(values.data());
  Shutdown::Run();
}
BENCHMARK(BM_Tweens10k);

// The same work by hand: each value's clock moves, is eased and stored.
void BM_Tweens10k_baseline(benchmark::State& state) {
  struct Plain {
    float start = 0, change = 1, time = 0, duration = 1e6f;
    float* out;
  };
  std::vector<float> values(kTweens, 0.0f);
  std::vector<Plain> tweens(kTweens);
  for (int i = 0; i < kTweens; ++i) tweens[i].out = &values[i];
  for (auto _ : state) {
    for (Plain& p : tweens) {
      p.time += kStep;
      const float x = p.time / p.duration;
      *p.out = p.start + p.change * Evaluate(Ease::OutQuad, x * p.duration, p.duration, 1.7f, 0);
    }
    benchmark::DoNotOptimize(values.data());
  }
}
BENCHMARK(BM_Tweens10k_baseline);

}  // namespace
