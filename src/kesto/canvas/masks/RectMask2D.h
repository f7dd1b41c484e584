// Rectangle masks: everything maskable under the mask is cut to its rectangle (and to the
// rectangles of the masks above it), in the shader, and what lies wholly outside is not drawn
// or hit. Any component can be cut this way by implementing IClippable.
#pragma once

#include <vector>

#include "kesto/base/geometry/Rect.h"
#include "kesto/canvas/CanvasUpdate.h"
#include "kesto/canvas/UIBehaviour.h"
#include "kesto/canvas/UIRectUtility.h"

namespace KestoEngine {

class Canvas;

class IClippable {
 public:
  virtual ~IClippable() = default;
  // `rect` is in the space of `canvas` (the canvas that batches the target); `valid` false
  // lifts the cut.
  virtual void Clip(Canvas* canvas, const Rect& rect, bool valid) = 0;
};

class RectMask2D : public UIBehaviour, public IClipper, public ICanvasRaycastFilter {
  KESTO_TYPE(RectMask2D, UIBehaviour)

 public:
  RectMask2D() = default;
  static void Describe(Fields<RectMask2D>& fields);

  // Inner margins: left, bottom, right, top.
  Vector4 padding{0.0f};

  // This mask's rectangle cut by the masks above it, in the space of `canvas`.
  Rect ClipRectIn(Canvas* canvas);

  void PerformClipping() override;
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Walk(SceneObject* o, Canvas* canvas, const Rect& rect, bool valid, bool top);
};

}  // namespace KestoEngine
