// Scales a root canvas with the screen: a constant factor, or a factor that fits a reference
// resolution to the screen by width, height or a mix of both (logarithmically, so that halving
// one and doubling the other cancel out).
#pragma once

#include "kesto/base/maths/Vector.h"
#include "kesto/canvas/UIBehaviour.h"

namespace KestoEngine {

class CanvasScaler : public UIBehaviour {
  KESTO_TYPE(CanvasScaler, UIBehaviour)

 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  CanvasScaler() = default;
  static void Describe(Fields<CanvasScaler>& fields);

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;
  Vector2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;  // 0: width, 1: height
  float referencePixelsPerUnit = 100.0f;

  // The factor for a screen of `screen` pixels.
  float FactorFor(Vector2 screen) const;
  // Sets its canvas's scale factor for the current screen (the canvas pass calls it).
  void Handle();
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::CanvasScaler::ScaleMode, {"ConstantPixelSize", 0},
                 {"ScaleWithScreenSize", 1}, {"ConstantPhysicalSize", 2})
KESTO_ENUM_NAMES(KestoEngine::CanvasScaler::ScreenMatchMode, {"MatchWidthOrHeight", 0},
                 {"Expand", 1}, {"Shrink", 2})
