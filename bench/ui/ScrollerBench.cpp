// A frame of a steady fling in the recycling scroller over 100,000 cells, against the same fling
// over 100: the content moves 15 units a frame through the same stretch of list, the live cells
// are recycled and reused, and the canvas lays out and draws what changed. No cell is made once
// the pool is warm.
#include <benchmark/benchmark.h>

#include "kesto/base/Shutdown.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "ui/lists/VarnelScroller.h"

using namespace KestoEngine;
using namespace Corvath;

namespace {

class Source final : public Object, public IVarnelScrollerDelegate {
 public:
  int count = 0;
  Handle<VarnelScrollerCellView> prefab;
  int GetNumberOfCells(VarnelScroller*) override { return count; }
  float GetCellViewSize(VarnelScroller*, int) override { return 30; }
  VarnelScrollerCellView* GetCellView(VarnelScroller* s, int d, int) override {
    VarnelScrollerCellView* v = s->GetCellView(prefab.TryGet());
    v->GetComponent<UIImage>()->SetColor(Color(float(d % 7) / 7, 0.5f, 0.5f, 1));
    return v;
  }
};

void Fling(benchmark::State& state, int cells) {
  SceneManager::Register("bench", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("bench");
  auto root = SceneObject::Create("ui");
  root->AddComponent<UIRect>()->SetSizeDelta(Vector2(1280, 720));
  root->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  auto prefab = SceneObject::Create("cell");
  prefab->AddComponent<UIRect>()->SetSizeDelta(Vector2(300, 30));
  prefab->AddComponent<UIImage>();
  auto* view = prefab->AddComponent<VarnelScrollerCellView>();
  view->cellIdentifier = "cell";

  auto list = SceneObject::Create("scroller");
  list->AddComponent<UIRect>()->SetSizeDelta(Vector2(300, 600));
  list->GetTransform()->SetParent(root->GetTransform(), false);
  auto* scroll = list->AddComponent<ScrollRect>();
  scroll->movementType = ScrollRect::MovementType::Unrestricted;
  scroll->inertia = false;
  auto* scroller = list->AddComponent<VarnelScroller>();
  Ref<Source> source = MakeRef<Source>();
  source->count = cells;
  source->prefab = view;
  scroller->SetDelegate(source.get(), source.get());
  scroller->ReloadData();
  Canvas::ForceUpdateCanvases();

  float travelled = 0;
  auto frame = [&] {
    travelled += 15;
    if (travelled > 2000) travelled = 0;  // the same stretch of list for both sizes
    scroller->SetScrollPosition(travelled);
    scroll->OnLateUpdate();
    scroller->OnLateUpdate();
    Canvas::ForceUpdateCanvases();
  };
  for (int i = 0; i < 200; ++i) frame();  // warms the pool
  const int made = scroller->CellsCreated();
  for (auto _ : state) frame();
  if (scroller->CellsCreated() != made) state.SkipWithError("the fling made new cells");
  state.counters["cells made while flinging"] = scroller->CellsCreated() - made;
  Shutdown::Run();
}

void BM_ScrollerFling100k(benchmark::State& state) { Fling(state, 100000); }
BENCHMARK(BM_ScrollerFling100k)->Unit(benchmark::kMicrosecond);

void BM_ScrollerFling100k_baseline(benchmark::State& state) { Fling(state, 100); }
BENCHMARK(BM_ScrollerFling100k_baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
