/*
 * Computes a UI scale factor from a screen size and gives it to the canvas on the same object.
 * Handle chooses the size, from the canvas's camera or else the graphics device, and FactorFor
 * turns it into a factor from the component's fields alone. No result is kept here, so a changed
 * field takes effect at the next Handle.
 */
#include "kesto/canvas/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "kesto/canvas/Canvas.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/scene/SceneObject.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(CanvasScaler)

void CanvasScaler::Describe(Fields<CanvasScaler>& fields) {
  fields
      .Add("uiScaleMode", &CanvasScaler::uiScaleMode,
           "constant pixel size, scale with the screen, or constant physical size")
      .Add("scaleFactor", &CanvasScaler::scaleFactor, "the scale of constant pixel size mode")
      .Add("referenceResolution", &CanvasScaler::referenceResolution,
           "the screen size, in pixels, the layout was made for")
      .Add("screenMatchMode", &CanvasScaler::screenMatchMode,
           "match width or height, Expand or Shrink to fit the reference")
      .Add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight,
           "0 matches the width, 1 the height, between blends")
      .Add("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit,
           "given to the canvas: sprite pixels that make one unit");
}

float CanvasScaler::FactorFor(Vector2 screen) const {
  if (uiScaleMode != ScaleMode::ScaleWithScreenSize) return scaleFactor;
  // A zero side would divide by zero or send log2 to minus infinity. Handle passes zeros when it
  // finds neither a camera nor an open device.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1.0f;
  const float wx = screen.x / referenceResolution.x, wy = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      // The smaller ratio lets the whole reference area fit: 1600x600 against 800x600 gives 1,
      // where Shrink gives 2.
      return std::min(wx, wy);
    case ScreenMatchMode::Shrink:
      return std::max(wx, wy);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // With wx 2, wy 0.5 and t 0.5 the logs 1 and -1 average to 0, so the factor is 1; a plain
  // average would give 1.25.
  float log = std::log2(wx) * (1.0f - t) + std::log2(wy) * t;
  return std::exp2(log);
}

void CanvasScaler::Handle() {
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->IsRootCanvas()) return;
  if (canvas->renderMode == RenderMode::WorldSpace) return;
  Vector2 screen(0.0f);
  Camera* cam =
      canvas->renderMode == RenderMode::ScreenSpaceCamera ? canvas->worldCamera.TryGet() : nullptr;
  if (cam)
    screen = Vector2(cam->PixelWidth(), cam->PixelHeight());
  else if (Graphics::IsOpen())
    screen = Vector2(Graphics::Device().Width(), Graphics::Device().Height());
  float f = FactorFor(screen);
  if (f != canvas->ScaleFactor()) canvas->SetScaleFactor(f);
  canvas->referencePixelsPerUnit = referencePixelsPerUnit;
}

}  // namespace KestoEngine
