/*
 * Moves projectiles toward a target that may itself move, and reports the first arrival and the
 * end of the volley. ProjectileMulitiply::Play stores the callbacks and arms every flight; Step
 * then refreshes the aim once a frame, updates the flights and fires the callbacks. The stored
 * completion callback doubles as the sign that a play is running. ProjectileSingle stores its
 * arguments and restarts the effect on its own object.
 */
#include "world/effects/Projectile.h"

#include <glm/geometric.hpp>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Time.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

using namespace KestoEngine;

namespace Corvath {

KESTO_DEFINE_TYPE(Projectile)
KESTO_DEFINE_TYPE(ProjectileMulitiply)
KESTO_DEFINE_TYPE(ProjectileSingle)

void ProjectileObject::Describe(Fields<ProjectileObject>& fields) {
  fields.Add("effectPrefab", &ProjectileObject::effectPrefab, kInertField)
      .Add("delay", &ProjectileObject::delay, "seconds before the flight starts")
      .Add("speedBase", &ProjectileObject::speedBase, "speed at the start, units a second")
      .Add("speedCurve", &ProjectileObject::speedCurve,
           "speed added over the flight's normalised time")
      .Add("speedMultiplier", &ProjectileObject::speedMultiplier, "multiplies the speed curve")
      .Add("moveXCurve", &ProjectileObject::moveXCurve, "sideways offset over the flight")
      .Add("moveXMultiplier", &ProjectileObject::moveXMultiplier,
           "multiplies the sideways offset; 0: none")
      .Add("moveYCurve", &ProjectileObject::moveYCurve, "upward offset over the flight")
      .Add("moveYMultiplier", &ProjectileObject::moveYMultiplier,
           "multiplies the upward offset; 0: none")
      .Add("targetOffset", &ProjectileObject::targetOffset,
           "offset of the aim point from the target")
      .Add("hitEffect", &ProjectileObject::hitEffect, kInertField)
      .Add("effect", &ProjectileObject::effect, "the moving visual");
}

// Only arms the flight; the visual is first moved by the Update in which the delay runs out.
void ProjectileObject::Play(Vector3 scale, Vector3 position, int l) {
  sourceScale = scale;
  layer = l;
  startPosition = normalPosition = shown = position;
  delayTime = delay;
  playing = true;
  started = false;
}

void ProjectileObject::Update(Vector3 targetPosition, float dt) {
  if (!playing) return;
  delayTime -= dt;
  // Time left over from the delay is not subtracted: with delay 0.5 and frames of 0.2, the third
  // frame flies its full 0.2 seconds.
  if (delayTime > 0) return;
  const Vector3 aim = targetPosition + targetOffset;
  const Vector3 v = aim - normalPosition;
  const float dist = glm::length(v);
  const Vector3 dir = dist <= 1e-5f ? Vector3(0) : v / dist;
  // Progress along the moving line: 0 at the start, 1 at the aim. A start on the aim itself has
  // no line to follow: it counts as arrived.
  const float whole = glm::length(aim - startPosition);
  // With the start 10 from the aim and 4 left to go this is 1 - 4 / 10 = 0.6. An aim that moves
  // back toward the start can make it negative: start 0, projectile at 6 and aim at 1 give 1 - 5 /
  // 1 = -4.
  const float t = whole > 1e-5f ? 1 - dist / whole : 1;
  // With the default 5 and 5, a curve value of 1 gives 10 units a second, a step of 1 in a frame
  // of 0.1 seconds.
  const float speed = speedBase + speedMultiplier * speedCurve.Evaluate(t);
  const Vector3 step = dir * speed * dt;
  // Within 1e-5 of the aim there is no direction left to step in: that is an arrival too.
  if (dist <= 1e-5f || dist * dist <= glm::dot(step, step)) {
    // A step that would reach or pass the aim ends the flight without being taken, so the visual
    // stays where the previous frame put it.
    playing = false;
    return;
  }
  // The straight-line position is kept apart from the shown one, so the offset curves neither
  // build up from frame to frame nor change when the flight arrives.
  normalPosition += step;
  shown = normalPosition;
  const Vector3 up(0, 1, 0);
  // The sideways vector is not normalised: a flight along +Z shifts toward -X at full strength, a
  // steep one by less, and a vertical one not at all.
  if (moveXMultiplier != 0) shown += glm::cross(dir, up) * moveXMultiplier * moveXCurve.Evaluate(t);
  if (moveYMultiplier != 0) shown += up * moveYMultiplier * moveYCurve.Evaluate(t);
  started = true;
  if (EffectControl* e = effect.TryGet()) {
    Transform* et = e->GetTransform();
    et->SetPosition(shown);
    // On the aim itself there is no direction to face, so the last orientation is kept.
    if (glm::length(aim - shown) > 1e-6f) et->LookAt(aim);
  }
}

void ProjectileMulitiply::Describe(Fields<ProjectileMulitiply>& fields) {
  fields.Add("projectileObjects", &ProjectileMulitiply::projectileObjects,
             "the projectiles flown together");
}

void ProjectileMulitiply::Play(Vector3 sourceScale, Transform* t, int layer, Action hit,
                               Action done) {
  if (complete) {
    // A play still runs: the new request completes at once.
    if (!done) throw ArgumentNullException("complete");
    // The running flights are left alone and the new request's hit callback is not called.
    done();
    return;
  }
  // A null target leaves the previous targetPosition as the aim. The done callback must be set,
  // since Step does nothing without it.
  target = t;
  if (t) targetPosition = t->Position();
  hited = std::move(hit);
  complete = std::move(done);
  const Vector3 from = GetTransform()->Position();
  for (ProjectileObject& p : projectileObjects) p.Play(sourceScale, from, layer);
}

void ProjectileMulitiply::OnUpdate() { Step(Time::DeltaTime()); }

void ProjectileMulitiply::Step(float dt) {
  if (!complete) return;
  // If the target is destroyed in flight, the flights go on to its last known position.
  if (Transform* t = target.TryGet()) targetPosition = t->Position();
  // Lets the loop notice that the hit handler destroyed this component, before any member is used
  // again.
  Handle<ProjectileMulitiply> self(this);
  bool done = true;
  for (size_t i = 0; i < projectileObjects.size(); ++i) {
    ProjectileObject& p = projectileObjects[i];
    p.Update(targetPosition, dt);
    if (p.Playing()) {
      // One flight still under way holds back the end: arrivals in frames 10 and 14 give the hit
      // in frame 10 and the end in frame 14.
      done = false;
    } else if (hited) {
      // One-shot, cleared first: the handler may start another play.
      Action hit = std::move(hited);
      hited = {};
      hit();
      if (!self) return;
    }
  }
  // An empty list of flights also gets here, on the first step and without a hit.
  if (done && complete) {
    // Emptying the member first marks the play as over, so the handler can launch the next one at
    // once.
    Action end = std::move(complete);
    complete = {};
    end();
  }
}

void ProjectileSingle::Describe(Fields<ProjectileSingle>& fields) {
  fields.Add("speed", &ProjectileSingle::speed, "kept for content; the effect plays in place")
      .Add("acceleration", &ProjectileSingle::acceleration,
           "kept for content; the effect plays in place")
      .Add("moveXCurve", &ProjectileSingle::moveXCurve,
           "kept for content; the effect plays in place")
      .Add("moveXMultiplier", &ProjectileSingle::moveXMultiplier,
           "kept for content; the effect plays in place")
      .Add("moveYCurve", &ProjectileSingle::moveYCurve,
           "kept for content; the effect plays in place")
      .Add("moveYMultiplier", &ProjectileSingle::moveYMultiplier,
           "kept for content; the effect plays in place")
      .Add("hitEffect", &ProjectileSingle::hitEffect, kInertField)
      .Add("hitEffectWithRotation", &ProjectileSingle::hitEffectWithRotation, kInertField);
}

void ProjectileSingle::OnCreate() { effect_ = GetSceneObject()->GetComponent<EffectControl>(); }

void ProjectileSingle::Play(Vector3 scale, Transform* t, int l, Action hit, Action done) {
  sourceScale = scale;
  target = t;
  layer = l;
  hited = std::move(hit);
  complete = std::move(done);
  startPosition = normalPosition = GetTransform()->Position();
  currentSpeed = speed;
  // The effect may be missing, and then only the values are stored. Reset has to come before Play
  // because it rewinds the timer and would cancel a start already requested; it also drops
  // callbacks set on the effect.
  if (EffectControl* e = effect_.TryGet()) {
    e->Reset();
    e->Play();
  }
}

}  // namespace Corvath
