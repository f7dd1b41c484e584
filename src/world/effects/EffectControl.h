// A playable visual effect: the particle systems, animators and clip players under one object,
// started after a delay, stopped after a duration, then given a fade-out time, with one-shot
// fade-out and finish callbacks; paused, resumed and sped up as one. FollowConstraint and
// LookAtConstraint keep an effect on a moving transform.
#pragma once

#include <vector>

#include "kesto/animation/Animation.h"
#include "kesto/animation/Animator.h"
#include "kesto/base/Callback.h"
#include "kesto/particles/ParticleSystem.h"
#include "kesto/scene/Component.h"

namespace Corvath {

class EffectControl final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(EffectControl, KestoEngine::ScriptComponent)

 public:
  enum class PlayState : int32_t {
    Stopping = 0,  // idle
    Pending = 1,   // waiting for the delay
    Playing = 2,
    Pausing = 3,
    Fadeouting = 4  // stopped, fading out
  };

  EffectControl() = default;
  static void Describe(KestoEngine::Fields<EffectControl>& fields);

  bool looping = false;
  bool noScalable = false;
  float delay = 0, duration = 5, fadeout = 1;  // seconds of effect time
  KestoEngine::Action FadeoutEvent, FinishEvent;

  void WaitFinsh(KestoEngine::Action callback);
  void WaitFadout(KestoEngine::Action callback);
  void Play();
  void Pause();
  void Resume();
  void Stop();
  void Reset();

  float Duration() const noexcept { return duration; }
  void SetDuration(float d) { duration = d; }
  bool IsLooping() const noexcept { return looping; }
  void SetIsLooping(bool v) { looping = v; }
  bool IsNoScalable() const noexcept { return noScalable; }
  bool IsPaused() const noexcept { return state_ == PlayState::Pausing; }
  bool IsStopped() const noexcept { return state_ == PlayState::Stopping; }
  float Fadeout() const noexcept { return fadeout; }
  void SetFadeout(float f) { fadeout = f; }
  float PlaybackSpeed() const noexcept { return playbackSpeed_; }
  void SetPlaybackSpeed(float speed);
  PlayState State() const noexcept { return state_; }
  float Timer() const noexcept { return timer_; }

  const std::vector<KestoEngine::Handle<KestoEngine::ParticleSystem>>& ParticleSystems();
  const std::vector<KestoEngine::Handle<KestoEngine::Animator>>& Animators();
  const std::vector<KestoEngine::Handle<KestoEngine::Animation>>& Animations();

  // One step of the state machine on dt seconds of game time (the late update does this).
  void Advance(float dt);

  void OnCreate() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  void Gather();
  void ApplySpeed();
  bool gathered_ = false;
  PlayState state_ = PlayState::Stopping;
  float timer_ = 0;
  float playbackSpeed_ = 1;
  std::vector<KestoEngine::Handle<KestoEngine::ParticleSystem>> particleSystems_;
  std::vector<KestoEngine::Handle<KestoEngine::Animator>> animators_;
  std::vector<KestoEngine::Handle<KestoEngine::Animation>> animations_;
};

class FollowConstraint final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(FollowConstraint, KestoEngine::ScriptComponent)

 public:
  FollowConstraint() = default;
  static void Describe(KestoEngine::Fields<FollowConstraint>& fields);
  KestoEngine::Handle<KestoEngine::Transform> target;
  KestoEngine::Vector3 offset{0};
  KestoEngine::Vector3 rotation{0};  // Euler degrees
  void OnLateUpdate() override;
  // Own rotation = target's × rotation; own position = target's + target's rotation × offset.
  static void Follow(KestoEngine::Transform& self, KestoEngine::Transform& target,
                     const KestoEngine::Vector3& offset, const KestoEngine::Vector3& rotation);
};

class LookAtConstraint final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(LookAtConstraint, KestoEngine::ScriptComponent)

 public:
  LookAtConstraint() = default;
  static void Describe(KestoEngine::Fields<LookAtConstraint>& fields);
  KestoEngine::Handle<KestoEngine::Transform> target;
  void OnLateUpdate() override;
};

}  // namespace Corvath
