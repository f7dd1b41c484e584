// Two diagnostic components: the sampler that reports the average frame rate of a long period
// to its listeners (the scripts), and a developer overlay that writes the frame rate and memory
// figures into a text once a second, shown only in debug builds, when switched on, or on the
// "dev" channel.
#pragma once

#include <string>

#include "kesto/base/Callback.h"
#include "kesto/canvas/text/UIText.h"
#include "kesto/scene/Component.h"

namespace Corvath {

class FPSSampler : public KestoEngine::ScriptComponent {
  KESTO_TYPE(FPSSampler, KestoEngine::ScriptComponent)

 public:
  using FPSHandler = KestoEngine::ActionOf<int32_t>;
  FPSSampler() = default;

  float samplePeriod = 60;          // seconds a period
  float thresholdDeltaTime = 0.1f;  // the most one frame adds to a period, seconds
  FPSHandler FPSEvent;

  void OnCreate() override { StartPeriod(); }
  void OnUpdate() override;
  // One frame of `unscaledDelta` seconds (the update's work, given its clock).
  void Sample(float unscaledDelta);

 private:
  void StartPeriod();
  float sampleTimeLeft_ = 0, sampleAccumTime_ = 0;
  int32_t sampleFrameCount_ = 0;
};

class ShowFPS : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ShowFPS, KestoEngine::ScriptComponent)

 public:
  ShowFPS() = default;
  static void Describe(KestoEngine::Fields<ShowFPS>& fields);

  // Logs `on`, then switches the overlay on only for exactly "true".
  static void SetSwich(const std::string& on);
  static inline bool swich = false;

  float fpsMeasuringDelta = 1;
  KestoEngine::Handle<KestoEngine::UIText> text;
  std::string format =
      "fps:{0} AllReserved:{1} Allocated: {2} Heap:{3} HeapReserved:{4} lua:{5}  device: {6}";

  void OnFirstFrame() override { timePassed_ = 0; }
  void OnUpdate() override;
  const std::string& Shown() const noexcept { return s_; }

 private:
  float timePassed_ = 0;
  int32_t m_FrameCount_ = 0;
  float m_FPS_ = 0;
  std::string s_;
};

}  // namespace Corvath
