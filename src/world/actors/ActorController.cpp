/*
 * Splits one hurt into weighted hits over time and passes an actor's target and switches on to the
 * ActorTriggers component of the same object. PlayHurt picks the entry for a skill action and
 * either reports the whole hurt at once or starts PlayHit as a coroutine. The Enable switches and
 * StopEffects go through the handle taken in OnCreate, so they do nothing until that has run.
 */
#include "world/actors/ActorController.h"

#include "core/scheduler/Scheduler.h"
#include "kesto/base/maths/Random.h"
#include "kesto/scene/SceneObject.h"
#include "world/GameLayers.h"

using namespace KestoEngine;

namespace Corvath {

KESTO_DEFINE_TYPE(ActorController)
KESTO_DEFINE_TYPE(ActorAttachEffect)
KESTO_DEFINE_TYPE(AnimEffectDebuger)

void ActorController::ProjectileData::Describe(Fields<ProjectileData>& f) {
  f.Add("Action", &ProjectileData::Action, "the skill action the entry is for")
      .Add("HurtPosition", &ProjectileData::HurtPosition, kInertField)
      .Add("Projectile", &ProjectileData::Projectile, kInertField)
      .Add("FromPosition", &ProjectileData::FromPosition, kInertField);
}

void ActorController::HurtData::Describe(Fields<HurtData>& f) {
  f.Add("Action", &HurtData::Action, "the skill action the entry is for")
      .Add("HurtEffect", &HurtData::HurtEffect, kInertField)
      .Add("HurtPosition", &HurtData::HurtPosition, kInertField)
      .Add("HurtRotation", &HurtData::HurtRotation, kInertField)
      .Add("HitCount", &HurtData::HitCount, "hits the damage is split into; 0: one whole hit")
      .Add("HitInterval", &HurtData::HitInterval, "seconds between the hits")
      .Add("HitEffect", &HurtData::HitEffect, kInertField)
      .Add("HitPosition", &HurtData::HitPosition, kInertField)
      .Add("HitRotation", &HurtData::HitRotation, kInertField);
}

void ActorController::Describe(Fields<ActorController>& f) {
  f.Add("projectiles", &ActorController::projectiles, kInertField)
      .Add("hurts", &ActorController::hurts, "how each skill action's damage is split into hits")
      .Add("areaCollider", &ActorController::areaCollider,
           "its object goes on the main-role layer while this is the main role")
      .Add("beHurtEffecct", &ActorController::beHurtEffecct, kInertField)
      .Add("beHurtPosition", &ActorController::beHurtPosition, kInertField)
      .Add("beHurtAttach", &ActorController::beHurtAttach, kInertField)
      .Add("isMainRole", &ActorController::isMainRole_, "the actor is the player's own role")
      .Add("speed", &ActorController::speed, kInertField);
}

void ActorController::OnCreate() {
  actorTriggers_ = GetSceneObject()->GetComponent<ActorTriggers>();
  animator_ = GetSceneObject()->GetComponent<Animator>();
}

// Looks the triggers up afresh instead of using actorTriggers_, so a target set before OnCreate
// still reaches them.
void ActorController::SetTarget(Transform* t) {
  target_ = t;
  if (auto* triggers = GetSceneObject()->GetComponent<ActorTriggers>()) triggers->SetTarget(t);
}

// The layer is written only when the flag changes, so a repeated value leaves it alone. Losing the
// role puts the collider's object on layer 0, not on the layer it had before.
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

// The first entry with the action decides, and later duplicates are not looked at. No match, or a
// HitCount of 0 or less, ends in the single call with 1.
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

// Takes data by value because the coroutine outlives PlayHurt's loop over hurts. HitCount must not
// be negative, as the cast to size_t would turn it into a huge length; PlayHurt only passes counts
// above 0. Every weight is drawn before the first hit since each share needs the total: weights
// 20, 30 and 50 give 0.2, 0.3 and 0.5.
Routine ActorController::PlayHit(HurtData data, ActionOf<float> perHit) {
  Handle<ActorController> self(this);
  std::vector<int32_t> weights(static_cast<size_t>(data.HitCount));
  int32_t total = 0;
  for (int32_t& w : weights) {
    w = Random::Range(10, 99);  // 10 to 98
    total += w;
  }
  for (int32_t w : weights) {
    // The hit comes before the wait, so the first one is not held back by HitInterval.
    perHit(static_cast<float>(w) / static_cast<float>(total));
    co_await Wait::Seconds(data.HitInterval);
    // The actor may be gone after the wait. The remaining hits are then dropped, and the shares
    // handed out add up to less than 1.
    if (!self) co_return;
  }
}

// Reports the hit after a fixed half second of waiting; if the actor is gone by then, hited is not
// called.
Routine ActorController::PlayProjectileWithoutEffect(Action hited) {
  Handle<ActorController> self(this);
  co_await Wait::Seconds(0.5f);
  if (self && hited) hited();
}

void ActorAttachEffect::Describe(Fields<ActorAttachEffect>& f) {
  f.Add("effectAsset", &ActorAttachEffect::effectAsset, kInertField)
      .Add("attachTransform", &ActorAttachEffect::attachTransform, kInertField)
      .Add("scale", &ActorAttachEffect::scale, kInertField)
      .Add("playOnAwake", &ActorAttachEffect::playOnAwake, kInertField)
      .Add("hasEffect", &ActorAttachEffect::hasEffect, kInertField)
      .Add("position", &ActorAttachEffect::position, kInertField);
}

void AnimEffectDebuger::Describe(Fields<AnimEffectDebuger>& f) {
  f.Add("m_animator", &AnimEffectDebuger::m_animator,
        "replaced by this object's animator on the first frame")
      .Add("AnimName", &AnimEffectDebuger::AnimName, kInertField)
      .Add("AnimTime", &AnimEffectDebuger::AnimTime, kInertField);
}

void AnimEffectDebuger::OnFirstFrame() { m_animator = GetSceneObject()->GetComponent<Animator>(); }

}  // namespace Corvath
