// A free-fly camera for looking around a scene during development: drag to turn, W A S D to
// move in the camera's axes (faster the longer Left Shift is held), Space to keep the height;
// with two touches it flies forward.
#pragma once

#include "kesto/base/maths/Vector.h"
#include "kesto/scene/Component.h"

namespace RazEngine::Analyze {

class FlyCamera : public KestoEngine::ScriptComponent {
  KESTO_TYPE(FlyCamera, KestoEngine::ScriptComponent)

 public:
  FlyCamera() = default;
  static void Describe(KestoEngine::Fields<FlyCamera>& fields);

  float mainSpeed = 100;  // units a second
  float shiftAdd = 250;   // units a second, per second Shift has been held
  float maxShift = 1000;  // the fastest, in units a second on each axis
  float camSens = 0.25f;  // degrees a pixel
  KestoEngine::Vector2 lastMouse{255, 255};
  float totalRun = 1;  // seconds Shift has been held, at least 1

  void OnUpdate() override;
};

}  // namespace RazEngine::Analyze
