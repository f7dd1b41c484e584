// The actor model's authored hit data and its switches: one hurt split into several
// random-weighted hits over time, the actor's target passed on to the triggers, the area collider
// moved into the main-role layer, and whole kinds of triggers switched on and off.
// ActorAttachEffect keeps an attached effect's settings for the scripts; AnimEffectDebuger is an
// editor aid.
#pragma once

#include <string>
#include <vector>

#include "kesto/physics/Collider.h"
#include "kesto/scene/Component.h"
#include "world/actors/ActorTriggers.h"

namespace Corvath {

class ActorController final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ActorController, KestoEngine::ScriptComponent)

 public:
  enum class HurtPositionEnum : int32_t { Root = 0, HurtPoint = 1 };
  enum class HurtRotationEnum : int32_t { Target = 0, HitDirection = 1 };
  struct ProjectileData {
    static constexpr const char* kRecordName = "ActorControllerProjectileData";
    std::string Action;
    HurtPositionEnum HurtPosition = HurtPositionEnum::Root;
    AssetID Projectile;
    KestoEngine::Handle<KestoEngine::Transform> FromPosition;
    static void Describe(KestoEngine::Fields<ProjectileData>& fields);
  };
  struct HurtData {
    static constexpr const char* kRecordName = "ActorControllerHurtData";
    std::string Action;
    AssetID HurtEffect;
    HurtPositionEnum HurtPosition = HurtPositionEnum::Root;
    HurtRotationEnum HurtRotation = HurtRotationEnum::Target;
    int32_t HitCount = 0;
    float HitInterval = 0;  // seconds
    AssetID HitEffect;
    HurtPositionEnum HitPosition = HurtPositionEnum::Root;
    HurtRotationEnum HitRotation = HurtRotationEnum::Target;
    static void Describe(KestoEngine::Fields<HurtData>& fields);
  };

  ActorController() = default;
  static void Describe(KestoEngine::Fields<ActorController>& fields);

  std::vector<ProjectileData> projectiles;
  std::vector<HurtData> hurts;
  KestoEngine::Handle<KestoEngine::Collider> areaCollider;
  AssetID beHurtEffecct;
  KestoEngine::Handle<KestoEngine::Transform> beHurtPosition;
  bool beHurtAttach = false;
  float speed = 0;

  KestoEngine::Transform* Target() const { return target_.TryGet(); }
  void SetTarget(KestoEngine::Transform* t);
  bool IsMainRole() const noexcept { return isMainRole_; }
  void SetIsMainRole(bool v);
  void EnableEffect(bool v);
  void EnableHalt(bool v);
  void EnableCameraShake(bool v);
  void EnableCameraFOV(bool v);
  void EnableFootsteps(bool v);
  void EnableSceneFade(bool) {}
  void StopEffects();
  // Calls perHit with fractions of one hurt that add up to 1: at once with 1 when the action has
  // no hits, else HitCount times, HitInterval seconds of game time apart.
  void PlayHurt(const std::string& skillAction, KestoEngine::ActionOf<float> perHit);
  KestoEngine::Routine PlayHit(HurtData data, KestoEngine::ActionOf<float> perHit);
  KestoEngine::Routine PlayProjectileWithoutEffect(KestoEngine::Action hited);

  void OnCreate() override;

 private:
  KestoEngine::Handle<KestoEngine::Transform> target_;
  KestoEngine::Handle<ActorTriggers> actorTriggers_;
  KestoEngine::Handle<KestoEngine::Animator> animator_;
  bool isMainRole_ = true;
};

class ActorAttachEffect final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ActorAttachEffect, KestoEngine::ScriptComponent)

 public:
  ActorAttachEffect() = default;
  static void Describe(KestoEngine::Fields<ActorAttachEffect>& fields);
  AssetID effectAsset;
  KestoEngine::Handle<KestoEngine::Transform> attachTransform;
  KestoEngine::Vector3 scale{1};
  bool playOnAwake = false;
  bool hasEffect = false;
  KestoEngine::Vector3 position{0};
  // Inert: the attached effect's settings are kept, and nothing plays.
  void PlayEffect() {}
  void StopEffect() {}
  const AssetID& EffectAsset() const noexcept { return effectAsset; }
  void SetEffectAsset(const AssetID& a) { effectAsset = a; }
  void SetAttachTransform(KestoEngine::Transform* t) { attachTransform = t; }
  void SetPosition(KestoEngine::Vector3 p) { position = p; }
  void SetScale(KestoEngine::Vector3 s) { scale = s; }
};

// An editor's preview aid on actor templates: the editor poses the animator at a state and a
// time. In the running game it only takes the animator of its object.
class AnimEffectDebuger final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(AnimEffectDebuger, KestoEngine::ScriptComponent)

 public:
  AnimEffectDebuger() = default;
  static void Describe(KestoEngine::Fields<AnimEffectDebuger>& fields);
  KestoEngine::Handle<KestoEngine::Animator> m_animator;
  std::string AnimName = "stand";
  float AnimTime = 0;  // normalised
  void OnFirstFrame() override;
};

}  // namespace Corvath

KESTO_ENUM_NAMES(Corvath::ActorController::HurtPositionEnum, {"Root", 0}, {"HurtPoint", 1})
KESTO_ENUM_NAMES(Corvath::ActorController::HurtRotationEnum, {"Target", 0}, {"HitDirection", 1})
