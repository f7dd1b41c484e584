// The canvas pass, run once a frame before rendering: root canvases take their screen size and
// scale, then layouts, clipping and graphics that were marked dirty are rebuilt, the rebuilt
// elements and the after-rebuild listeners are told, and canvases whose drawn content changed
// batch again. An idle frame does none of this work and allocates nothing.
#pragma once

#include <cstdint>

#include "kesto/base/Callback.h"

namespace KestoEngine {

class Graphic;

// A part of the UI rebuilt in the pass: a layout in the layout stage, a graphic in the graphic
// stage. Each is told once the whole stage is done.
class ICanvasElement {
 public:
  virtual ~ICanvasElement() = default;
  virtual void RebuildLayout() = 0;
  virtual void LayoutComplete() {}
  // Depth in the scene tree: parents rebuild before children.
  virtual int TreeDepth() const = 0;
};

// Something that cuts graphics to a rectangle (rectangle masks).
class IClipper {
 public:
  virtual ~IClipper() = default;
  virtual void PerformClipping() = 0;
};

struct CanvasRebuiltTag;

class CanvasPass {
 public:
  // Runs the pass now.
  static void Run();
  // Adds the pass to the frame and the overlay drawing to the renderer (once).
  static void Install();

  static void QueueGraphic(Graphic* g);
  static void UnqueueGraphic(Graphic* g);
  static void QueueLayout(ICanvasElement* e);
  static void AddClipper(IClipper* c);
  static void RemoveClipper(IClipper* c);

  // Called after each pass that rebuilt anything (the after-rebuild notice).
  static Callback<CanvasRebuiltTag, void()>& Rebuilt();
  // Graphics rebuilt since start-up, for tests and the benchmarks.
  static int64_t GraphicRebuilds() noexcept;

  // Draws the overlay canvases onto the screen, by sorting order.
  static void DrawOverlays();
};

}  // namespace KestoEngine
