#include "world/actors/ActorController.h"

#include "core/Scheduler.h"
#include "kesto/base/Random.h"
#include "kesto/scene/SceneObject.h"
#include "world/GameLayers.h"

using namespace KestoEngine;

namespace Corvath {

KESTO_DEFINE_TYPE(ActorController)
KESTO_DEFINE_TYPE(ActorAttachEffect)
KESTO_DEFINE_TYPE(AnimEffectDebuger)

void ActorController::ProjectileData::Describe(Fields<ProjectileData>& f) {
  f.Add("Action", &ProjectileData::Action)
      .Add("HurtPosition", &ProjectileData::HurtPosition)
      .Add("Projectile", &ProjectileData::Projectile)
      .Add("FromPosition", &ProjectileData::FromPosition);
}

void ActorController::HurtData::Describe(Fields<HurtData>& f) {
  f.Add("Action", &HurtData::Action)
      .Add("HurtEffect", &HurtData::HurtEffect)
      .Add("HurtPosition", &HurtData::HurtPosition)
      .Add("HurtRotation", &HurtData::HurtRotation)
      .Add("HitCount", &HurtData::HitCount)
      .Add("HitInterval", &HurtData::HitInterval)
      .Add("HitEffect", &HurtData::HitEffect)
      .Add("HitPosition", &HurtData::HitPosition)
      .Add("HitRotation", &HurtData::HitRotation);
}

void ActorController::Describe(Fields<ActorController>& f) {
  f.Add("projectiles", &ActorController::projectiles)
      .Add("hurts", &ActorController::hurts)
      .Add("areaCollider", &ActorController::areaCollider)
      .Add("beHurtEffecct", &ActorController::beHurtEffecct)
      .Add("beHurtPosition", &ActorController::beHurtPosition)
      .Add("beHurtAttach", &ActorController::beHurtAttach)
      .Add("isMainRole", &ActorController::isMainRole_)
      .Add("speed", &ActorController::speed);
}

void ActorController::OnCreate() {
  actorTriggers_ = GetSceneObject()->GetComponent<ActorTriggers>();
  animator_ = GetSceneObject()->GetComponent<Animator>();
}

void ActorController::SetTarget(Transform* t) {
  target_ = t;
  if (auto* triggers = GetSceneObject()->GetComponent<ActorTriggers>()) triggers->SetTarget(t);
}

void ActorController::SetIsMainRole(bool v) {
  if (v == isMainRole_) return;
  isMainRole_ = v;
  if (Collider* c = areaCollider.TryGet())
    c->GetSceneObject()->SetLayer(v ? GameLayers::MainRole() : 0);
}

void ActorController::EnableEffect(bool v) {
  if (ActorTriggers* t = actorTriggers_.TryGet()) t->SetEnableEffect(v);
}
void ActorController::EnableHalt(bool v) {
  if (ActorTriggers* t = actorTriggers_.TryGet()) t->SetEnableHalt(v);
}
void ActorController::EnableCameraShake(bool v) {
  if (ActorTriggers* t = actorTriggers_.TryGet()) t->SetEnableCameraShake(v);
}
void ActorController::EnableCameraFOV(bool v) {
  if (ActorTriggers* t = actorTriggers_.TryGet()) t->SetEnableCameraFOV(v);
}
void ActorController::EnableFootsteps(bool v) {
  if (ActorTriggers* t = actorTriggers_.TryGet()) t->SetEnableFootsteps(v);
}
void ActorController::StopEffects() {
  if (ActorTriggers* t = actorTriggers_.TryGet()) t->StopEffects();
}

void ActorController::PlayHurt(const std::string& skillAction, ActionOf<float> perHit) {
  for (const HurtData& h : hurts) {
    if (h.Action != skillAction) continue;
    if (h.HitCount > 0) {
      Scheduler::RunCoroutine(PlayHit(h, std::move(perHit)));
      return;
    }
    break;
  }
  perHit(1.0f);
}

Routine ActorController::PlayHit(HurtData data, ActionOf<float> perHit) {
  Handle<ActorController> self(this);
  std::vector<int32_t> weights(static_cast<size_t>(data.HitCount));
  int32_t total = 0;
  for (int32_t& w : weights) {
    w = Random::Range(10, 99);  // 10 to 98
    total += w;
  }
  for (int32_t w : weights) {
    perHit(static_cast<float>(w) / static_cast<float>(total));
    co_await Wait::Seconds(data.HitInterval);
    if (!self) co_return;
  }
}

Routine ActorController::PlayProjectileWithoutEffect(Action hited) {
  Handle<ActorController> self(this);
  co_await Wait::Seconds(0.5f);
  if (self && hited) hited();
}

void ActorAttachEffect::Describe(Fields<ActorAttachEffect>& f) {
  f.Add("effectAsset", &ActorAttachEffect::effectAsset)
      .Add("attachTransform", &ActorAttachEffect::attachTransform)
      .Add("scale", &ActorAttachEffect::scale)
      .Add("playOnAwake", &ActorAttachEffect::playOnAwake)
      .Add("hasEffect", &ActorAttachEffect::hasEffect)
      .Add("position", &ActorAttachEffect::position);
}

void AnimEffectDebuger::Describe(Fields<AnimEffectDebuger>& f) {
  f.Add("m_animator", &AnimEffectDebuger::m_animator)
      .Add("AnimName", &AnimEffectDebuger::AnimName)
      .Add("AnimTime", &AnimEffectDebuger::AnimTime);
}

void AnimEffectDebuger::OnFirstFrame() { m_animator = GetSceneObject()->GetComponent<Animator>(); }

}  // namespace Corvath
