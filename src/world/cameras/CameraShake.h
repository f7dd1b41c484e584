// Shakes the transform it is on (a camera, usually): each shake moves it off its rest pose by a
// random offset and tilt and back, the shakes growing weaker by `decay`; several shakes at once
// add up. When the last one ends the transform is back at rest and the shake's callback runs.
#pragma once

#include <vector>

#include "kesto/base/Callback.h"
#include "kesto/base/maths/Rotation.h"
#include "kesto/base/maths/Vector.h"
#include "kesto/scene/Component.h"

namespace Corvath {

class CameraShake final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(CameraShake, KestoEngine::ScriptComponent)

 public:
  static constexpr int kPriority = 900;  // late, with the camera

  struct Settings {
    int32_t numberOfShakes = 2;
    KestoEngine::Vector3 shakeAmount{1, 1, 1};
    KestoEngine::Vector3 rotationAmount{1, 1, 1};
    float distance = 0.1f;  // world units at full strength
    float speed = 50;       // swings a second
    float decay = 0.2f;     // share of strength each shake loses, 0..1
    float guiShakeModifier = 1;
    bool multiplyByTimeScale = true;
  };

  // The shared instance scripts reach; set to the first one created.
  static KestoEngine::Ref<CameraShake> instance;

  // On the shared instance; without one they do nothing.
  static void Shake(KestoEngine::Action done = {});
  static void Shake(const Settings& settings, KestoEngine::Action done = {});
  // Eases every shake out over `time` seconds (0: at once).
  static void CancelShake(float time = 0);

  void StartShake(const Settings& settings, KestoEngine::Action done);
  void Cancel(float time);
  bool IsShaking() const noexcept { return !shakes_.empty(); }

  void OnCreate() override;
  void OnLateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Defaults of Shake() without arguments; scripts change them.
  int32_t numberOfShakes = 2;
  float distance = 0.1f;
  float speed = 50;
  float decay = 0.2f;

 private:
  struct Running {
    Settings settings;
    KestoEngine::Action done;
    float time = 0;
    float strength = 1;
    float fade = -1;  // seconds left of a cancel; -1 while not cancelled
    float fadeTotal = 0;
    KestoEngine::Vector3 direction{0};
    KestoEngine::Vector3 tilt{0};
    int shake = 0;
  };
  void Rest();
  KestoEngine::Vector3 restPosition_{0};
  KestoEngine::Rotation restRotation_;
  std::vector<Running> shakes_;
};

}  // namespace Corvath
