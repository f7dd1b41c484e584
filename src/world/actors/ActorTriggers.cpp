/*
 * Ties animator events to an actor's effect, slow-down, sound, camera and footstep triggers.
 * ActorTriggers keeps one list per kind and hooks every entry to the event dispatcher in OnCreate.
 * When an event fires, its listener finds the entry again by kind and index, checks that it is
 * enabled, and calls OnEventTriggered at once or after the entry's delay. Entries must therefore
 * keep their places in the lists once OnCreate has run. ActorTimelineEvent works apart from this
 * and moves an animator's timeline events to new times.
 */
#include "world/actors/ActorTriggers.h"

#include <map>

#include "core/ComponentExtensions.h"
#include "core/scheduler/Scheduler.h"
#include "kesto/base/Exceptions.h"
#include "kesto/base/Time.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "platform/sound/AudioManager.h"
#include "world/cameras/CameraFollow.h"
#include "world/effects/EffectControl.h"

using namespace KestoEngine;

namespace Corvath {

KESTO_DEFINE_TYPE(ActorTriggers)
KESTO_DEFINE_TYPE(ActorTimelineEvent)

namespace {

template <class T>
void BaseFields(Fields<T>& f) {
  f.Add("eventName", &T::eventName, "the animator event that fires the trigger")
      .Add("btnName", &T::btnName, "a label for people editing content; nothing reads it")
      .Add("delay", &T::delay, "seconds of game time; 0 at once")
      .Add("enabled", &T::enabled, "the trigger reacts to its event");
}

// Carries handles and an index over the wait instead of pointers, since the host, the nodes or the
// entry may be gone when it resumes. enabled was tested when the event arrived and is not read
// again, so switching the kind off meanwhile does not cancel the trigger.
Routine Delayed(Handle<ActorTriggers> host, int kind, size_t i, float delay,
                Handle<Transform> source, Handle<Transform> target, AnimatorStateInfo info) {
  co_await Wait::Seconds(delay);
  ActorTriggers* h = host.TryGet();
  Transform* s = source.TryGet();
  // Dropped when the model went away or was switched off meanwhile.
  if (!h || !s || !s->GetSceneObject()->IsActiveInHierarchy()) co_return;
  // A target lost during the wait is passed on as null, while a lost source cancels the trigger.
  if (ActorTriggerBase* t = h->At(kind, i)) t->OnEventTriggered(s, target.TryGet(), info);
}

}  // namespace

// Gives null both for a host that is gone and for an index outside the list, so listeners need a
// single test.
ActorTriggerBase* ActorTriggerBase::Find(ActorTriggers* host, int kind, size_t i) {
  return host ? host->At(kind, i) : nullptr;
}

void ActorTriggerBase::Init(ActorTriggers& host, AnimatorEventDispatcher& dispatcher, int kind,
                            size_t i) {
  transform = dispatcher.GetTransform();
  Handle<ActorTriggers> h(&host);
  // The listener captures kind and index, not this: triggers lie by value in a vector, and growing
  // it would leave a captured pointer dangling.
  signalHandle = dispatcher.ListenEvent(
      eventName, AnimatorEventDelegate([h, kind, i](std::string, AnimatorStateInfo info) {
        ActorTriggers* owner = h.TryGet();
        ActorTriggerBase* t = Find(owner, kind, i);
        // Tested on each event, so the SetEnable switches work without listening again. A found t
        // also proves that owner is not null, which owner->Target() below relies on.
        if (!t || !t->enabled) return;
        Transform* source = t->transform.TryGet();
        Transform* target = owner->Target();
        // Without a delay the trigger runs inside the event call. The source is not checked on
        // this path, so a kind that uses it has to cope with null, as the footstep does.
        if (t->delay <= 0) {
          t->OnEventTriggered(source, target, info);
          return;
        }
        Scheduler::RunCoroutine(Delayed(h, kind, i, t->delay, Handle<Transform>(source),
                                        Handle<Transform>(target), info));
      }));
}

// ---- kinds --------------------------------------------------------------------------------------

void ActorTriggerEffect::Describe(Fields<ActorTriggerEffect>& f) {
  BaseFields(f);
  f.Add("effectAsset", &ActorTriggerEffect::effectAsset, kInertField)
      .Add("playAtTarget", &ActorTriggerEffect::playAtTarget, kInertField)
      .Add("referenceNode", &ActorTriggerEffect::referenceNode, kInertField)
      .Add("isAttach", &ActorTriggerEffect::isAttach, kInertField)
      .Add("isRotation", &ActorTriggerEffect::isRotation, kInertField)
      .Add("stopEvent", &ActorTriggerEffect::stopEvent,
           "the animator event that stops the trigger's effects")
      .Add("playAtPos", &ActorTriggerEffect::playAtPos, kInertField);
}

// Adds a second listener for the stop event. It looks at neither enabled nor delay, so running
// effects can still be ended after their kind was switched off. The cast in it holds because
// OnCreate passes kEffects for this type.
void ActorTriggerEffect::Init(ActorTriggers& host, AnimatorEventDispatcher& dispatcher, int kind,
                              size_t i) {
  ActorTriggerBase::Init(host, dispatcher, kind, i);
  Handle<ActorTriggers> h(&host);
  stopHandle = dispatcher.ListenEvent(
      stopEvent, AnimatorEventDelegate([h, kind, i](std::string, AnimatorStateInfo) {
        if (auto* t = static_cast<ActorTriggerEffect*>(Find(h.TryGet(), kind, i))) t->StopEffects();
      }));
}

void ActorTriggerEffect::StopEffects() {
  // Loops over a copy, so the effects list may change while Stop runs.
  const std::vector<Handle<EffectControl>> list = effects;
  for (const Handle<EffectControl>& e : list)
    if (EffectControl* c = e.TryGet()) c->Stop();
}

void ActorTriggerHalt::Describe(Fields<ActorTriggerHalt>& f) {
  BaseFields(f);
  f.Add("haltTime", &ActorTriggerHalt::haltTime, "seconds of real time")
      .Add("slowDown", &ActorTriggerHalt::slowDown, "the time scale while the halt lasts");
}

// The time scale is global, so the whole game slows down, not just this actor. A second event
// during a halt starts the full haltTime again and does not add to it.
void ActorTriggerHalt::OnEventTriggered(Transform*, Transform*, const AnimatorStateInfo&) {
  if (haltTime <= 0) return;
  leftTime = haltTime;
  Time::SetTimeScale(slowDown);
}

void ActorTriggerHalt::UpdateTrigger() {
  if (leftTime <= 0) return;
  // Counts unscaled time, because scaled time would stretch the halt by its own slow-down and
  // stand still at a scale of 0. A halt of 0.1 seconds lasts about five frames of 0.02.
  leftTime -= Time::UnscaledDeltaTime();
  if (leftTime <= 0) Reset();
}

// Returns to a scale of 1, not to the one before the halt, so it also ends a slow-down set by
// another trigger. The negative leftTime marks the halt as idle for UpdateTrigger.
void ActorTriggerHalt::Reset() {
  Time::SetTimeScale(1);
  leftTime = -1;
}

void ActorTriggerSound::Describe(Fields<ActorTriggerSound>& f) {
  BaseFields(f);
  f.Add("audioAsset", &ActorTriggerSound::audioAsset, "kept for content; the event plays nothing");
}

void ActorTriggerCameraShake::Describe(Fields<ActorTriggerCameraShake>& f) {
  BaseFields(f);
  f.Add("duration", &ActorTriggerCameraShake::duration,
        "kept for content; the event shakes nothing")
      .Add("intensity", &ActorTriggerCameraShake::intensity,
           "kept for content; the event shakes nothing")
      .Add("damper", &ActorTriggerCameraShake::damper,
           "kept for content; the event shakes nothing");
}

void ActorTriggerCameraShake::OnEventTriggered(Transform*, Transform*, const AnimatorStateInfo&) {
  (void)Camera::Main();  // it only looks the main camera up
}

void ActorTriggerCameraFOV::Describe(Fields<ActorTriggerCameraFOV>& f) {
  BaseFields(f);
  f.Add("filedOfView", &ActorTriggerCameraFOV::filedOfView,
        "kept for content; the field of view never changes")
      .Add("duration", &ActorTriggerCameraFOV::duration,
           "kept for content; the field of view never changes");
}

void ActorTriggerCameraFOV::OnEventTriggered(Transform*, Transform*, const AnimatorStateInfo&) {
  Camera* c = Camera::Main();
  // With no active main camera, the camera, follow component and fadeTime of the last event stay
  // as they were.
  if (!c || !c->IsActiveAndEnabled()) return;
  mainCamera = c;
  cameraFollow = c->GetSceneObject()->GetComponentInParent<CameraFollow>(true);
  fadeTime = 0;
}

void ActorTriggerFootstep::Describe(Fields<ActorTriggerFootstep>& f) {
  BaseFields(f);
  f.Add("footNode", &ActorTriggerFootstep::footNode,
        "where the step sound plays; unset: at the actor")
      .Add("footprint", &ActorTriggerFootstep::footprint, "kept for content; a step makes no print")
      .Add("footsetpDust", &ActorTriggerFootstep::footsetpDust,
           "kept for content; a step makes no dust")
      .Add("audioAsset", &ActorTriggerFootstep::audioAsset, "the step sound; empty: none");
}

void ActorTriggerFootstep::OnEventTriggered(Transform* source, Transform*,
                                            const AnimatorStateInfo&) {
  if (audioAsset.IsEmpty()) return;
  // The foot's node comes first and the event's source second; with neither, the step is silent.
  Transform* at = footNode.TryGet() ? footNode.TryGet() : source;
  if (!at) return;
  AudioManager::PlayAndForget(audioAsset, at);
}

// ---- host ---------------------------------------------------------------------------------------

void ActorTriggers::Describe(Fields<ActorTriggers>& fields) {
  fields.Add("effects", &ActorTriggers::effects, "effect triggers")
      .Add("halts", &ActorTriggers::halts, "slow-down triggers")
      .Add("sounds", &ActorTriggers::sounds, "sound triggers")
      .Add("cameraShakes", &ActorTriggers::cameraShakes, "camera shake triggers")
      .Add("cameraFOVs", &ActorTriggers::cameraFOVs, "field-of-view triggers")
      .Add("footsteps", &ActorTriggers::footsteps, "footstep triggers")
      .Add("enableEffect", &ActorTriggers::enableEffect, "the effect triggers are on")
      .Add("enableHalt", &ActorTriggers::enableHalt, "the slow-down triggers are on")
      .Add("enableCameraShake", &ActorTriggers::enableCameraShake,
           "the camera shake triggers are on")
      .Add("enableCamera", &ActorTriggers::enableCamera, "the field-of-view triggers are on")
      .Add("enableSceneFade", &ActorTriggers::enableSceneFade, kInertField)
      .Add("enableFootsteps", &ActorTriggers::enableFootsteps, "the footstep triggers are on");
}

// The result points into a vector and holds only until that list changes, so callers look it up
// for each use and do not keep it.
ActorTriggerBase* ActorTriggers::At(int kind, size_t i) {
  auto pick = [i](auto& v) -> ActorTriggerBase* { return i < v.size() ? &v[i] : nullptr; };
  switch (kind) {
    case kEffects:
      return pick(effects);
    case kHalts:
      return pick(halts);
    case kSounds:
      return pick(sounds);
    case kCameraShakes:
      return pick(cameraShakes);
    case kCameraFOVs:
      return pick(cameraFOVs);
    case kFootsteps:
      return pick(footsteps);
  }
  return nullptr;
}

void ActorTriggers::OnCreate() {
  animator_ = GetSceneObject()->GetComponent<Animator>();
  AnimatorEventDispatcher* d =
      ComponentExtensions::GetOrAdd<AnimatorEventDispatcher>(GetSceneObject());
  for (size_t i = 0; i < effects.size(); ++i) effects[i].Init(*this, *d, kEffects, i);
  for (size_t i = 0; i < halts.size(); ++i) {
    halts[i].Init(*this, *d, kHalts, i);
    // Slow-downs, camera shakes and field-of-view triggers take their kind's switch here in place
    // of their own enabled value. Effects, sounds and footsteps keep the value they were authored
    // with.
    halts[i].enabled = enableHalt;
  }
  for (size_t i = 0; i < sounds.size(); ++i) sounds[i].Init(*this, *d, kSounds, i);
  for (size_t i = 0; i < cameraShakes.size(); ++i) {
    cameraShakes[i].Init(*this, *d, kCameraShakes, i);
    cameraShakes[i].enabled = enableCameraShake;
  }
  for (size_t i = 0; i < cameraFOVs.size(); ++i) {
    cameraFOVs[i].Init(*this, *d, kCameraFOVs, i);
    cameraFOVs[i].enabled = enableCamera;
  }
  for (size_t i = 0; i < footsteps.size(); ++i) footsteps[i].Init(*this, *d, kFootsteps, i);
}

void ActorTriggers::OnUpdate() {
  for (auto& t : cameraFOVs) t.Update();
  for (auto& t : effects) t.Update();
  for (auto& t : halts) t.Update();
  for (auto& t : sounds) t.Update();
  for (auto& t : cameraShakes) t.Update();
  for (auto& t : footsteps) t.Update();
}

void ActorTriggers::OnDisable() {
  // Updates stop with the component, so a halt cut short here would leave the game slowed down.
  // Idle halts are reset too, which means that disabling an actor with at least one halt sets the
  // time scale to 1.
  for (auto& h : halts) h.Reset();
}

namespace {
// A repeated value changes nothing, while a real change overwrites the enabled value of every
// entry. If one footstep was authored off, switching the kind off and on again turns that one on
// as well.
template <class V>
void Switch(bool& flag, bool v, V& list) {
  if (flag == v) return;
  flag = v;
  for (auto& t : list) t.enabled = v;
}
}  // namespace

void ActorTriggers::SetEnableEffect(bool v) { Switch(enableEffect, v, effects); }
void ActorTriggers::SetEnableHalt(bool v) { Switch(enableHalt, v, halts); }
void ActorTriggers::SetEnableCameraShake(bool v) { Switch(enableCameraShake, v, cameraShakes); }
void ActorTriggers::SetEnableCameraFOV(bool v) { Switch(enableCamera, v, cameraFOVs); }
void ActorTriggers::SetEnableFootsteps(bool v) { Switch(enableFootsteps, v, footsteps); }

// Ends what is running but leaves the switches and listeners alone, so later events still reach
// the triggers.
void ActorTriggers::StopEffects() {
  for (auto& e : effects) e.StopEffects();
}

// ---- timeline re-timing -------------------------------------------------------------------------

void ActorTimelineEvent::EventTime::Describe(Fields<EventTime>& fields) {
  fields.Add("EventName", &EventTime::EventName, "the timeline event moved")
      .Add("NormalizedTime", &EventTime::NormalizedTime, "where in the state it fires, 0-1");
}

void ActorTimelineEvent::Describe(Fields<ActorTimelineEvent>& fields) {
  fields
      .Add("eventTimes", &ActorTimelineEvent::eventTimes,
           "new times for the animator's timeline events, by name")
      .Add("animator", &ActorTimelineEvent::animator,
           "the animator whose timeline events are moved");
}

void ActorTimelineEvent::OnEnable() { Retime(); }

// Runs on every enable. The times are absolute, so writing them again gives the same result.
void ActorTimelineEvent::Retime() {
  Animator* a = animator.TryGet();
  // With nothing to move it returns before the list is read, so a duplicate name is not reported
  // in that case.
  if (!a || !a->GetController()) return;
  // The full list is checked before any event is moved, so a duplicate name throws with the
  // timeline still untouched.
  std::map<std::string, float> times;
  for (const EventTime& e : eventTimes)
    if (!times.emplace(e.EventName, e.NormalizedTime).second)
      throw ArgumentException("ActorTimelineEvent: the event " + e.EventName + " is listed twice");
  // Moves each event whose name is listed, in all of the animator's timeline behaviours. Unlisted
  // events keep their time, and a listed name without an event is ignored.
  for (AnimatorTimelineBehaviour* b : a->GetBehaviours<AnimatorTimelineBehaviour>())
    for (auto& e : b->TimelineEvents())
      if (auto it = times.find(e.EventName()); it != times.end()) e.normalizedTime = it->second;
}

}  // namespace Corvath
