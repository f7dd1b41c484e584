// Reactions of an actor model to its named animation events: a hit halt that slows the game
// clock for a moment of real time, footstep sound requests, and the authored settings of
// effect, sound, camera-shake and field-of-view triggers. Each trigger listens to one event of
// the model's AnimatorEventDispatcher, optionally after a delay, with the model as source and the
// actor's target. ActorController switches whole kinds on and off; ActorTimelineEvent re-times
// the timeline events of the model's states.
#pragma once

#include <string>
#include <vector>

#include "kesto/base/maths/Curve.h"
#include "kesto/scene/Component.h"
#include "world/actors/AnimatorEvents.h"
#include "world/effects/AttachPoints.h"
#include "world/effects/EffectControl.h"
#include "world/scene/FootprintMesh.h"

namespace Corvath {

class ActorTriggers;
class CameraFollow;

class IActorTarget {
 public:
  virtual ~IActorTarget() = default;
  virtual KestoEngine::Transform* Target() const = 0;
};

// The authored part every trigger kind shares, and its subscription.
struct ActorTriggerBase {
  std::string eventName;
  std::string btnName;  // an editor label
  float delay = 0;      // seconds of game time; 0 at once
  bool enabled = true;

  virtual ~ActorTriggerBase() = default;
  virtual void Init(ActorTriggers& host, AnimatorEventDispatcher& dispatcher, int kind, size_t i);
  void Update() {
    if (enabled) UpdateTrigger();
  }
  virtual void UpdateTrigger() {}
  virtual void OnEventTriggered(KestoEngine::Transform* source, KestoEngine::Transform* target,
                                const KestoEngine::AnimatorStateInfo& stateInfo) = 0;
  void SetEnalbed(bool on) { enabled = on; }

 protected:
  // The trigger of kind/index on host, found again at each event (the host may be gone).
  static ActorTriggerBase* Find(ActorTriggers* host, int kind, size_t i);
  KestoEngine::Handle<KestoEngine::Transform> transform;  // the model's
  KestoEngine::Ref<SignalHandle> signalHandle;
};

struct ActorTriggerEffect : ActorTriggerBase {
  static constexpr const char* kRecordName = "ActorTriggerEffect";
  AssetID effectAsset;
  bool playAtTarget = false;
  KestoEngine::Handle<KestoEngine::Transform> referenceNode;
  bool isAttach = false, isRotation = false;
  std::string stopEvent;
  bool playAtPos = false;
  std::vector<KestoEngine::Handle<EffectControl>> effects;  // nothing adds to it
  static void Describe(KestoEngine::Fields<ActorTriggerEffect>& fields);
  void Init(ActorTriggers& host, AnimatorEventDispatcher& dispatcher, int kind, size_t i) override;
  void OnEventTriggered(KestoEngine::Transform*, KestoEngine::Transform*,
                        const KestoEngine::AnimatorStateInfo&) override {}
  void StopEffects();

 private:
  KestoEngine::Ref<SignalHandle> stopHandle;
};

struct ActorTriggerHalt : ActorTriggerBase {
  static constexpr const char* kRecordName = "ActorTriggerHalt";
  float haltTime = 0;  // seconds of real time
  float slowDown = 0;  // the time scale meanwhile
  float leftTime = -1;
  static void Describe(KestoEngine::Fields<ActorTriggerHalt>& fields);
  void UpdateTrigger() override;
  void OnEventTriggered(KestoEngine::Transform*, KestoEngine::Transform*,
                        const KestoEngine::AnimatorStateInfo&) override;
  void Reset();
};

struct ActorTriggerSound : ActorTriggerBase {
  static constexpr const char* kRecordName = "ActorTriggerSound";
  AssetID audioAsset;
  int32_t curSoundCount = 0;
  static void Describe(KestoEngine::Fields<ActorTriggerSound>& fields);
  void OnEventTriggered(KestoEngine::Transform*, KestoEngine::Transform*,
                        const KestoEngine::AnimatorStateInfo&) override {}
};

struct ActorTriggerCameraShake : ActorTriggerBase {
  static constexpr const char* kRecordName = "ActorTriggerCameraShake";
  float duration = 0.25f;
  KestoEngine::Vector3 intensity{0, 0.25f, 0.25f};
  KestoEngine::Curve damper = KestoEngine::Curve::Linear(0, 1, 1, 0);
  static void Describe(KestoEngine::Fields<ActorTriggerCameraShake>& fields);
  void OnEventTriggered(KestoEngine::Transform*, KestoEngine::Transform*,
                        const KestoEngine::AnimatorStateInfo&) override;
};

struct ActorTriggerCameraFOV : ActorTriggerBase {
  static constexpr const char* kRecordName = "ActorTriggerCameraFOV";
  float filedOfView = -5;
  float duration = 0.5f;
  float fadeTime = 0;
  KestoEngine::Handle<KestoEngine::Camera> mainCamera;
  KestoEngine::Handle<CameraFollow> cameraFollow;
  static void Describe(KestoEngine::Fields<ActorTriggerCameraFOV>& fields);
  void OnEventTriggered(KestoEngine::Transform*, KestoEngine::Transform*,
                        const KestoEngine::AnimatorStateInfo&) override;
};

struct ActorTriggerFootstep : ActorTriggerBase {
  static constexpr const char* kRecordName = "ActorTriggerFootstep";
  KestoEngine::Handle<KestoEngine::Transform> footNode;
  // Authored, and not used: a step makes no print and no dust.
  KestoEngine::Ref<Footprint> footprint;
  KestoEngine::Handle<EffectControl> footsetpDust;
  AssetID audioAsset;
  static void Describe(KestoEngine::Fields<ActorTriggerFootstep>& fields);
  void OnEventTriggered(KestoEngine::Transform* source, KestoEngine::Transform*,
                        const KestoEngine::AnimatorStateInfo&) override;
};

class ActorTriggers final : public KestoEngine::ScriptComponent, public IActorTarget {
  KESTO_TYPE(ActorTriggers, KestoEngine::ScriptComponent)

 public:
  enum Kind { kEffects, kHalts, kSounds, kCameraShakes, kCameraFOVs, kFootsteps };
  ActorTriggers() = default;
  static void Describe(KestoEngine::Fields<ActorTriggers>& fields);

  std::vector<ActorTriggerEffect> effects;
  std::vector<ActorTriggerHalt> halts;
  std::vector<ActorTriggerSound> sounds;
  std::vector<ActorTriggerCameraShake> cameraShakes;
  std::vector<ActorTriggerCameraFOV> cameraFOVs;
  std::vector<ActorTriggerFootstep> footsteps;
  bool enableEffect = true, enableHalt = true, enableCameraShake = true, enableCamera = true,
       enableSceneFade = true, enableFootsteps = true;

  KestoEngine::Transform* Target() const override { return target_.TryGet(); }
  void SetTarget(KestoEngine::Transform* t) { target_ = t; }
  void SetEnableEffect(bool v);
  void SetEnableHalt(bool v);
  void SetEnableCameraShake(bool v);
  void SetEnableCameraFOV(bool v);
  void SetEnableSceneFade(bool) {}
  void SetEnableFootsteps(bool v);
  void StopEffects();
  ActorTriggerBase* At(int kind, size_t i);

  void OnCreate() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  KestoEngine::Handle<KestoEngine::Transform> target_;
  KestoEngine::Handle<KestoEngine::Animator> animator_;
};

class ActorTimelineEvent final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ActorTimelineEvent, KestoEngine::ScriptComponent)

 public:
  struct EventTime {
    static constexpr const char* kRecordName = "ActorTimelineEventTime";
    std::string EventName;
    float NormalizedTime = 0;
    static void Describe(KestoEngine::Fields<EventTime>& fields);
  };
  ActorTimelineEvent() = default;
  static void Describe(KestoEngine::Fields<ActorTimelineEvent>& fields);
  std::vector<EventTime> eventTimes;
  KestoEngine::Handle<KestoEngine::Animator> animator;
  void OnEnable() override;
  // Once more after the first enable of the object: an animator listed after this component
  // has no behaviours to re-time before it binds.
  void OnFirstFrame() override { Retime(); }

 private:
  void Retime();
};

}  // namespace Corvath
