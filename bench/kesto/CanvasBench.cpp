// One label changed among 1,000 images and 1,000 labels, against rebuilding all of them: a
// counter that keeps its length, and one whose length changes; both are rewritten in place, the
// second in the room its batch keeps for it.
#include <benchmark/benchmark.h>

#include <string>

#include "kesto/base/Shutdown.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/canvas/text/UIText.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"

using namespace KestoEngine;

namespace {

struct Ui {
  Canvas* canvas;
  std::vector<Graphic*> all;
  UIText* label;
};

Ui Build() {
  SceneManager::Register("bench", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("bench");
  Ui ui{};
  auto root = SceneObject::Create("ui");
  root->AddComponent<UIRect>()->SetSizeDelta(Vector2(1280, 720));
  ui.canvas = root->AddComponent<Canvas>();
  ui.canvas->renderMode = RenderMode::WorldSpace;  // no screen needed
  for (int i = 0; i < 2000; ++i) {
    auto o = SceneObject::Create(i % 2 ? "label" : "image");
    auto* r = o->AddComponent<UIRect>();
    o->GetTransform()->SetParent(root->GetTransform(), false);
    r->SetAnchoredPosition(Vector2(float(i % 40) * 30 - 600, float(i / 40) * 14 - 350));
    r->SetSizeDelta(Vector2(60, 20));
    if (i % 2) {
      auto* t = o->AddComponent<UIText>();
      t->SetText("等级 " + std::to_string(1000 + i));
      ui.all.push_back(t);
      ui.label = t;
    } else {
      ui.all.push_back(o->AddComponent<UIImage>());
    }
  }
  Canvas::ForceUpdateCanvases();
  return ui;
}

void BM_CanvasOneLabelChanged(benchmark::State& state) {
  Ui ui = Build();
  int n = 0;
  for (auto _ : state) {
    ui.label->SetText("等级 " + std::to_string(1000 + n++ % 9000));
    Canvas::ForceUpdateCanvases();
  }
  Shutdown::Run();
}
BENCHMARK(BM_CanvasOneLabelChanged)->Unit(benchmark::kMicrosecond);

void BM_CanvasOneLabelResized(benchmark::State& state) {
  Ui ui = Build();
  int n = 0;
  for (auto _ : state) {
    ui.label->SetText(n++ % 2 ? "等级 1" : "等级 1999");
    Canvas::ForceUpdateCanvases();
  }
  Shutdown::Run();
}
BENCHMARK(BM_CanvasOneLabelResized)->Unit(benchmark::kMicrosecond);

// The same canvas rebuilt whole: every graphic's vertices and materials, then the batches.
void BM_CanvasOneLabelChanged_baseline(benchmark::State& state) {
  Ui ui = Build();
  for (auto _ : state) {
    for (Graphic* g : ui.all) g->SetAllDirty();
    Canvas::ForceUpdateCanvases();
  }
  Shutdown::Run();
}
BENCHMARK(BM_CanvasOneLabelChanged_baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
