/*
 * Drives an effect through waiting, playing, fading out and idle on a single timer, which the late
 * update advances by frame time multiplied by the playback speed. Play only requests a start;
 * Advance makes the transitions and passes them on to the particle systems, animators and clip
 * players, gathered once on first need. Reset zeroes the timer and drops both callbacks, so a
 * replay goes Reset, then callbacks, then Play. The two constraints are independent of this and
 * copy or face a target's pose in the late update.
 */
#include "world/effects/EffectControl.h"

#include "kesto/base/Log.h"
#include "kesto/base/Time.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

using namespace KestoEngine;

namespace Corvath {

KESTO_DEFINE_TYPE(EffectControl)
KESTO_DEFINE_TYPE(FollowConstraint)
KESTO_DEFINE_TYPE(LookAtConstraint)

void EffectControl::Describe(Fields<EffectControl>& fields) {
  fields.Add("looping", &EffectControl::looping, "no automatic stop after the duration")
      .Add("noScalable", &EffectControl::noScalable, "kept for content; nothing here reads it")
      .Add("delay", &EffectControl::delay, "seconds of effect time")
      .Add("duration", &EffectControl::duration, "seconds the effect plays")
      .Add("fadeout", &EffectControl::fadeout, "seconds it takes to fade out after stopping");
}

void EffectControl::OnCreate() { Reset(); }

// Releases whatever the callbacks captured; neither is called when the effect is destroyed early.
void EffectControl::OnDestroy() {
  FadeoutEvent = {};
  FinishEvent = {};
}

namespace {
template <class T>
void Collect(SceneObject* root, std::vector<Handle<T>>& out) {
  std::vector<Component*> found;
  root->GetComponentsInChildren(TypeOf<T>(), true, found);
  for (Component* c : found) out.emplace_back(static_cast<T*>(c));
}
}  // namespace

// Runs once, so components added under the object later are not picked up. Parts destroyed later
// stay in the lists as empty handles, which is why the loops test each one.
void EffectControl::Gather() {
  if (gathered_) return;
  gathered_ = true;
  Collect(GetSceneObject(), particleSystems_);
  Collect(GetSceneObject(), animators_);
  Collect(GetSceneObject(), animations_);
  ApplySpeed();
}

const std::vector<Handle<ParticleSystem>>& EffectControl::ParticleSystems() {
  Gather();
  return particleSystems_;
}
const std::vector<Handle<Animator>>& EffectControl::Animators() {
  Gather();
  return animators_;
}
const std::vector<Handle<Animation>>& EffectControl::Animations() {
  Gather();
  return animations_;
}

// For clip players this sets only the state of the default clip, which may not exist; Pause and
// Resume go through all states.
void EffectControl::ApplySpeed() {
  for (auto& p : particleSystems_)
    if (p) p->simulationSpeed = playbackSpeed_;
  for (auto& a : animators_)
    if (a) a->speed = playbackSpeed_;
  for (auto& a : animations_)
    if (a)
      if (ClipState* s = a->GetState(a->clip)) s->speed = playbackSpeed_;
}

// The speed is stored first because a first Gather already applies it. It scales the timer too: at
// speed 2 a duration of 5 is reached after 2.5 seconds of game time.
void EffectControl::SetPlaybackSpeed(float speed) {
  playbackSpeed_ = speed;
  Gather();
  ApplySpeed();
}

void EffectControl::WaitFinsh(Action callback) {
  FinishEvent = std::move(callback);
  if (looping)
    Log::Error("该特效已设置循环，Finsh不会回调。可能造成内存泄露 {}", GetSceneObject()->GetName());
}

void EffectControl::WaitFadout(Action callback) { FadeoutEvent = std::move(callback); }

// The timer is not rewound here. A running effect is stopped first, which fires its fade-out
// handler before the new wait begins.
void EffectControl::Play() {
  if (state_ == PlayState::Playing) Stop();
  state_ = PlayState::Pending;
}

// Works from waiting and paused states as well. The timer keeps its value, so with duration 5 and
// fadeout 1 a stop at 2 still finishes at 6.
void EffectControl::Stop() {
  if (state_ == PlayState::Stopping) return;
  state_ = PlayState::Fadeouting;
  Gather();
  for (auto& p : particleSystems_)
    if (p) p->Stop(false, ParticleSystemStopBehavior::StopEmitting);
  for (auto& a : animators_)
    if (a) a->SetEnabled(false);
  for (auto& a : animations_)
    if (a) {
      // Advance mirrors this split when it starts: players that play automatically are switched
      // off and on, the others are stopped and played.
      if (a->playAutomatically)
        a->SetEnabled(false);
      else
        a->Stop();
    }
  // One-shot: cleared before the call, so a handler set inside it waits for the next end.
  Action handler = std::move(FadeoutEvent);
  FadeoutEvent = {};
  // The handler may destroy this component, so no member is touched after the call.
  if (handler) handler();
}

void EffectControl::Pause() {
  if (state_ != PlayState::Playing) return;
  Gather();
  for (auto& p : particleSystems_)
    if (p) p->Pause(false);
  for (auto& a : animators_)
    if (a) a->speed = 0;
  for (auto& a : animations_)
    if (a)
      for (const Ref<ClipState>& s : a->States()) s->speed = 0;
  state_ = PlayState::Pausing;
}

void EffectControl::Resume() {
  if (state_ != PlayState::Pausing) return;
  Gather();
  for (auto& p : particleSystems_)
    if (p) p->Play(false);
  for (auto& a : animators_)
    if (a) a->speed = playbackSpeed_;
  for (auto& a : animations_)
    if (a)
      for (const Ref<ClipState>& s : a->States()) s->speed = playbackSpeed_;
  state_ = PlayState::Playing;
}

void EffectControl::Reset() {
  state_ = PlayState::Stopping;
  timer_ = 0;
  FadeoutEvent = {};
  FinishEvent = {};
}

void EffectControl::OnLateUpdate() { Advance(Time::DeltaTime()); }

// Frame times that add up to a mark reach it despite float rounding.
constexpr float kSlack = 1e-5f;

// The stages are checked in sequence, so one long step can pass several: with delay 0, duration 5
// and fadeout 1, a step of 6 starts, stops and finishes the effect.
void EffectControl::Advance(float dt) {
  if (state_ == PlayState::Stopping || state_ == PlayState::Pausing) return;
  timer_ += dt * playbackSpeed_;
  if (state_ == PlayState::Pending && timer_ >= delay - kSlack) {
    Gather();
    for (auto& p : particleSystems_)
      if (p) p->Play(false);
    // The speed again too: a pause that ended in a stop or a reset left it at 0.
    for (auto& a : animators_)
      if (a) {
        a->speed = playbackSpeed_;
        // Switched off first so that enabling is a real change even for an animator that is
        // already on.
        a->SetEnabled(false);
        a->SetEnabled(true);
      }
    for (auto& a : animations_)
      if (a) {
        for (const Ref<ClipState>& s : a->States()) s->speed = playbackSpeed_;
        if (a->playAutomatically) {
          a->SetEnabled(false);
          a->SetEnabled(true);
        } else {
          a->Stop();
          a->Play();
        }
      }
    state_ = PlayState::Playing;
  }
  // Duration is measured on the same timer as the delay: delay 1 and duration 5 play for 4
  // seconds. A looping effect stays here until Stop is called.
  if (!looping && state_ == PlayState::Playing) {
    if (timer_ < duration - kSlack) return;
    Stop();
    if (!OwnerOrNull()) return;  // the fade-out handler destroyed it
  }
  if (state_ == PlayState::Fadeouting && timer_ >= duration + fadeout - kSlack) {
    // Idle is set and the callback emptied before the call, so a handler that plays the effect
    // again is not overwritten afterwards.
    state_ = PlayState::Stopping;
    Action handler = std::move(FinishEvent);
    FinishEvent = {};
    if (handler)
      handler();
    else
      Log::Error(
          "没有设置WaitFinsh回调将会很容易导致内存泄露，请添加回调并主动删除。不然就不要添加EffecCo"
          "ntrol, {}",
          OwnerOrNull() ? OwnerOrNull()->GetName() : std::string());
  }
}

// ---- constraints --------------------------------------------------------------------------------

void FollowConstraint::Describe(Fields<FollowConstraint>& fields) {
  fields.Add("target", &FollowConstraint::target, "the transform followed")
      .Add("offset", &FollowConstraint::offset, "offset from the target, in its space")
      .Add("rotation", &FollowConstraint::rotation,
           "rotation added to the target's, Euler degrees");
}

// The extra rotation turns in the target's own axes and does not affect the offset. A target
// turned 90 degrees about Y puts an offset of (0, 0, 1) at (1, 0, 0) from it; the target's scale
// is not applied.
void FollowConstraint::Follow(Transform& self, Transform& target, const Vector3& offset,
                              const Vector3& rotation) {
  const KestoEngine::Rotation r = target.WorldRotation();
  self.SetRotation(KestoEngine::Rotation(r.q * KestoEngine::Rotation::Euler(rotation).q));
  self.SetPosition(target.Position() + r.q * offset);
}

// Once the target is gone the object stays where it last stood.
void FollowConstraint::OnLateUpdate() {
  if (Transform* t = target.TryGet()) Follow(*GetTransform(), *t, offset, rotation);
}

void LookAtConstraint::Describe(Fields<LookAtConstraint>& fields) {
  fields.Add("target", &LookAtConstraint::target, "the transform looked at");
}

void LookAtConstraint::OnLateUpdate() {
  if (Transform* t = target.TryGet()) GetTransform()->LookAt(t->Position());
}

}  // namespace Corvath
