// The tutorial spotlight: a full-screen image whose material darkens everything but a hole that
// shrinks from the whole screen onto one UI element. The material's shader (UI/GuideMask in the
// content) reads the hole from "_Radius" and the two centres "_Center_X", "_Center_Y" and
// "_Center_XR", "_Center_YR", in fractions of the root rectangle.
#pragma once

#include "kesto/canvas/UIRect.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/routines/Routine.h"

namespace Corvath {

class GuideMask : public KestoEngine::ScriptComponent {
  KESTO_TYPE(GuideMask, KestoEngine::ScriptComponent)

 public:
  GuideMask() = default;
  static void Describe(KestoEngine::Fields<GuideMask>& fields);

  // The last guide mask made, until it is destroyed.
  static KestoEngine::Handle<GuideMask> Instance;
  // The radius the hole starts from.
  static float radius;

  KestoEngine::Ref<KestoEngine::Material> ma;         // else the image's own material
  float ChangeSpeed = 1;                              // radius units a second
  float Acceleration = 0;                             // speed factor near the end
  float waitTime = 0.8f;                              // real seconds before the shrink
  KestoEngine::Handle<KestoEngine::UIRect> uiRect;    // the element shown
  KestoEngine::Handle<KestoEngine::Camera> cam;       // the UI camera
  KestoEngine::Handle<KestoEngine::UIRect> rootRect;  // the full-screen rectangle
  float count = 0;                                    // the last radius computed
  bool isPlay = false;                                // start on the first frame

  // Starts the spotlight; before the material is known, on the first frame.
  void DoChangeEffect();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  KestoEngine::Routine Spotlight();
};

}  // namespace Corvath
