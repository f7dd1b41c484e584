/*
 * Drives the UI's per-frame work through one shared Pass object. Elements add themselves to its
 * queues, and Run empties them stage by stage: placement, layout, clipping, graphics, listeners,
 * batching, materials. Graphics dirtied by layout or clipping are still rebuilt in the same pass,
 * while work queued for a stage already under way waits for the next one. Install connects Run to
 * the frame loop and DrawOverlays to the renderer, which draws from the batches Run has built.
 */
#include "kesto/canvas/CanvasUpdate.h"

#include <algorithm>
#include <vector>

#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/graphics/Graphic.h"
#include "kesto/canvas/graphics/UIMaterials.h"
#include "kesto/canvas/masks/Mask.h"
#include "kesto/gfx/pipeline/RenderPipeline.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace KestoEngine {

namespace {

struct Pass {
  std::vector<Graphic*> graphics;  // queued for the graphic stage
  std::vector<ICanvasElement*> layouts;
  std::vector<IClipper*> clippers;
  // The stage's working copies, so that rebuilds may queue more for the next pass.
  std::vector<Graphic*> graphicsNow;
  std::vector<ICanvasElement*> layoutsNow;
  std::vector<Canvas*> overlays;
  Callback<CanvasRebuiltTag, void()> rebuilt;
  int64_t graphicRebuilds = 0;
  // Negative while the pass is not installed; Install and the shutdown step both go by this.
  int workId = -1;
  bool running = false;
};

// The object is made on first use and never deleted, so a late call, such as an element unqueuing
// itself after shutdown, still finds valid lists. Shutdown only detaches the pass and empties its
// queues and listeners.
Pass& P() {
  static Pass* p = [] {
    auto* made = new Pass();
    Shutdown::Register([] {
      Pass& q = P();
      if (q.workId >= 0) FrameLoop::RemoveWork(q.workId);
      q.workId = -1;
      RenderPipelineManager::SetOverlayPass(nullptr);
      q.graphics.clear();
      q.layouts.clear();
      q.clippers.clear();
      q.rebuilt = nullptr;
    });
    return made;
  }();
  return *p;
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

// Runs one step; a fault in one element is logged and the pass goes on.
template <class F>
void Guarded(F&& f) {
  // Only exceptions derived from std::exception stop here; others leave the pass.
  try {
    f();
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
}

}  // namespace

Callback<CanvasRebuiltTag, void()>& CanvasPass::Rebuilt() { return P().rebuilt; }
int64_t CanvasPass::GraphicRebuilds() noexcept { return P().graphicRebuilds; }

void CanvasPass::Install() {
  Pass& p = P();
  if (p.workId >= 0) return;
  p.workId = FrameLoop::AddWork(FramePhase::UILayout, 0, [] { Run(); });
  RenderPipelineManager::SetOverlayPass(&CanvasPass::DrawOverlays);
}

void CanvasPass::QueueGraphic(Graphic* g) { P().graphics.push_back(g); }
void CanvasPass::UnqueueGraphic(Graphic* g) {
  Pass& p = P();
  Erase(p.graphics, g);
  // Run may be walking graphicsNow by index, so the entry is blanked and not erased: erasing would
  // shift the rest and make the loop skip one. Run passes over the null.
  std::replace(p.graphicsNow.begin(), p.graphicsNow.end(), g, static_cast<Graphic*>(nullptr));
}

void CanvasPass::QueueLayout(ICanvasElement* e) {
  Pass& p = P();
  // Duplicates are refused here by a linear search, whereas QueueGraphic relies on the graphic's
  // own queued_ flag.
  if (std::find(p.layouts.begin(), p.layouts.end(), e) == p.layouts.end()) p.layouts.push_back(e);
}

void CanvasPass::AddClipper(IClipper* c) { P().clippers.push_back(c); }
void CanvasPass::RemoveClipper(IClipper* c) { Erase(P().clippers, c); }

void CanvasPass::Run() {
  Pass& p = P();
  if (p.running) return;  // a listener forced an update from inside the pass
  p.running = true;
  // Resets the flag on every way out, exceptions included. If it stayed true, each later Run would
  // return at once.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{p.running};
  bool any = false;

  // The loop goes by index and asks for the size again each time, so a canvas list that grows
  // during a callback does not leave it with a dead iterator.
  for (size_t i = 0; i < Canvas::All().size(); ++i) {
    Canvas* c = Canvas::All()[i];
    if (c->IsRootCanvas()) Guarded([&] { c->PlaceOnScreen(); });
  }

  // Layout: parents first, each element once; the new queue gathers what this stage dirties.
  if (!p.layouts.empty()) {
    any = true;
    // The swap leaves layouts free to take new entries during the loops below and lets both
    // vectors keep their capacity from frame to frame.
    p.layoutsNow.swap(p.layouts);
    p.layouts.clear();
    // Elements of equal depth keep the order in which they were queued.
    std::stable_sort(
        p.layoutsNow.begin(), p.layoutsNow.end(),
        [](ICanvasElement* a, ICanvasElement* b) { return a->TreeDepth() < b->TreeDepth(); });
    for (size_t i = 0; i < p.layoutsNow.size(); ++i)
      if (ICanvasElement* e = p.layoutsNow[i]) Guarded([&] { e->RebuildLayout(); });
    // A second loop, so no element hears of completion before every queued layout has had its
    // turn.
    for (size_t i = 0; i < p.layoutsNow.size(); ++i)
      if (ICanvasElement* e = p.layoutsNow[i]) Guarded([&] { e->LayoutComplete(); });
    p.layoutsNow.clear();
  }

  // Clippers have no dirty queue: each one is called in every pass, after layout has settled the
  // rectangles, and does not by itself cause the rebuilt notice.
  for (size_t i = 0; i < p.clippers.size(); ++i) Guarded([&] { p.clippers[i]->PerformClipping(); });

  if (!p.graphics.empty()) {
    any = true;
    p.graphicsNow.swap(p.graphics);
    p.graphics.clear();
    for (size_t i = 0; i < p.graphicsNow.size(); ++i)
      if (Graphic* g = p.graphicsNow[i]) {
        Guarded([&] { g->Rebuild(); });
        // Counts attempts, so a rebuild that threw and was logged is included.
        ++p.graphicRebuilds;
      }
    p.graphicsNow.clear();
  }

  if (any && p.rebuilt) {
    // Calls a copy, so a listener may replace or clear the stored callback without destroying the
    // one being run.
    Callback<CanvasRebuiltTag, void()> keep = p.rebuilt;
    Guarded([&] { keep(); });
  }

  for (size_t i = 0; i < Canvas::All().size(); ++i) {
    Canvas* c = Canvas::All()[i];
    // Only a canvas that is its own batch root builds batches; any other is left to its root.
    if (c->BatchRoot() != c) continue;
    Guarded([&] {
      switch (c->NeedsBatching()) {
        case Canvas::Rebatch::Full:
          c->BuildBatches();
          break;
        case Canvas::Rebatch::Patch:
          c->PatchBatches();
          break;
        case Canvas::Rebatch::None:
          break;
      }
    });
  }
  // Materials changed in place since they were batched: stencil copies first, as the batches'
  // copies may be taken from them.
  StencilMaterial::Refresh();
  UIMaterials::Refresh();
}

void CanvasPass::DrawOverlays() {
  Pass& p = P();
  p.overlays.clear();
  for (Canvas* c : Canvas::All())
    if (c->BatchRoot() == c && c->EffectiveMode() == RenderMode::ScreenSpaceOverlay &&
        c->BatchCount() > 0)
      p.overlays.push_back(c);
  // Sorts by layer first and order second; canvases equal in both keep their order from
  // Canvas::All, so the drawing order does not flicker between frames.
  std::stable_sort(p.overlays.begin(), p.overlays.end(), [](Canvas* a, Canvas* b) {
    if (a->SortingLayerID() != b->SortingLayerID())
      return a->SortingLayerID() < b->SortingLayerID();
    return a->SortingOrder() < b->SortingOrder();
  });
  for (Canvas* c : p.overlays) Guarded([&] { c->DrawOverlay(); });
}

}  // namespace KestoEngine
