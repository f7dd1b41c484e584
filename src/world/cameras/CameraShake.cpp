/*
 * Late updates sum the swings of the running shakes into one offset and one tilt and write them
 * over a stored rest pose. The static calls pass on to one shared instance, while StartShake and
 * Cancel work on the component they are called on. Overlapping shakes share the rest pose, which
 * is taken when the first of them starts and put back when the last one ends or the component is
 * disabled. Callbacks are collected while the list is walked and run after the pose is written.
 */
#include "world/cameras/CameraShake.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/base/maths/Random.h"
#include "kesto/scene/Transform.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(CameraShake)

Ref<CameraShake> CameraShake::instance;

namespace {

Vector3 RandomDirection() {
  for (int i = 0; i < 8; ++i) {
    const Vector3 v(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                    Random::Range(-1.0f, 1.0f));
    // Normalizing a vector of almost no length would divide by nearly zero, so such a draw is
    // thrown away; after eight of them the up axis serves.
    if (glm::length(v) > 0.01f) return glm::normalize(v);
  }
  return Axis::Up;
}

}  // namespace

void CameraShake::OnCreate() {
  static bool registered = false;
  if (!registered) {
    registered = true;
    // The static flag keeps this to one registration, however many cameras are created.
    Shutdown::Register([] { instance.reset(); });
  }
  // A later camera takes the shared place only when the earlier one is destroyed.
  if (!instance || instance->IsDestroyed()) instance = Ref<CameraShake>(this);
}

void CameraShake::Shake(Action done) {
  if (!instance || instance->IsDestroyed()) return;
  Settings s;
  s.numberOfShakes = instance->numberOfShakes;
  s.distance = instance->distance;
  s.speed = instance->speed;
  s.decay = instance->decay;
  instance->StartShake(s, std::move(done));
}

void CameraShake::Shake(const Settings& settings, Action done) {
  if (instance && !instance->IsDestroyed()) instance->StartShake(settings, std::move(done));
}

void CameraShake::CancelShake(float time) {
  if (instance && !instance->IsDestroyed()) instance->Cancel(time);
}

void CameraShake::StartShake(const Settings& settings, Action done) {
  CheckAlive();
  // While another shake runs the transform is displaced; taking its pose then would make that
  // displacement part of the rest pose.
  if (shakes_.empty()) {
    Transform* t = GetTransform();
    restPosition_ = t->LocalPosition();
    restRotation_ = t->LocalRotation();
  }
  Running r;
  r.settings = settings;
  r.settings.numberOfShakes = std::max(1, settings.numberOfShakes);
  r.done = std::move(done);
  r.direction = RandomDirection();
  r.tilt = RandomDirection();
  shakes_.push_back(std::move(r));
}

void CameraShake::Cancel(float time) {
  for (Running& r : shakes_) {
    r.fade = std::max(0.0f, time);
    r.fadeTotal = r.fade;
  }
  // With no time to fade, one step runs here: each shake ends, the rest pose returns and the
  // callbacks run before Cancel returns.
  if (time <= 0) OnLateUpdate();
}

void CameraShake::Rest() {
  Transform* t = GetTransform();
  t->SetLocalPosition(restPosition_);
  t->SetLocalRotation(restRotation_);
}

void CameraShake::OnLateUpdate() {
  if (shakes_.empty()) return;
  Vector3 offset(0);
  Vector3 angles(0);
  std::vector<Action> finished;
  for (size_t i = 0; i < shakes_.size();) {
    Running& r = shakes_[i];
    const float dt = r.settings.multiplyByTimeScale ? Time::DeltaTime() : Time::UnscaledDeltaTime();
    r.time += dt;
    float fade = 1;
    if (r.fade >= 0) {
      r.fade -= dt;
      fade = r.fadeTotal > 0 ? std::max(0.0f, r.fade / r.fadeTotal) : 0;
    }
    // One shake is one swing out and back: half a period of the sine.
    const float period = r.settings.speed > 0 ? 1 / r.settings.speed : 0;
    // The swings this step completed, counted at once: a script may ask for any count at any
    // speed, and a tiny period is no longer taken off the time one swing after another.
    if (period > 0 && r.time >= period && r.shake < r.settings.numberOfShakes) {
      const double left = double(r.settings.numberOfShakes) - r.shake;
      // With speed 50 the period is 0.02, so a time of 0.05 holds two whole swings and leaves
      // 0.01. A decay of 0.2 then brings the strength to 0.8 * 0.8 = 0.64. Capping at the swings
      // left also keeps the cast within int32_t.
      const auto swings = static_cast<int32_t>(std::min(std::floor(double(r.time) / period), left));
      r.time = static_cast<float>(std::fmod(double(r.time), double(period)));
      r.shake += swings;
      r.strength *= static_cast<float>(
          std::pow(1.0 - std::clamp(r.settings.decay, 0.0f, 1.0f), double(swings)));
      // Each swing goes to the opposite side of the last; an even number of flips cancels out.
      if (swings % 2 != 0) r.direction = -r.direction;
      r.tilt = RandomDirection();
    }
    // A speed of zero or less gives period 0, which ends the shake here, before the division by
    // period below.
    const bool over = r.shake >= r.settings.numberOfShakes || period <= 0 || fade <= 0;
    if (over) {
      finished.push_back(std::move(r.done));
      // The next shake moves into index i, so i is not advanced.
      shakes_.erase(shakes_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const float swing = std::sin(r.time / period * 3.14159265f) * r.strength * fade;
    offset += r.direction * r.settings.shakeAmount * (r.settings.distance * swing);
    angles += r.tilt * r.settings.rotationAmount * (r.settings.distance * 10 * swing);
    ++i;
  }
  Transform* t = GetTransform();
  t->SetLocalPosition(restPosition_ + offset);
  t->SetLocalRotation(restRotation_ * Rotation::Euler(angles));
  if (shakes_.empty()) Rest();
  // The list and the pose are settled by now, so a callback may start a new shake: if none is left
  // running, StartShake takes the pose just restored.
  for (Action& done : finished) {
    if (!done) continue;
    try {
      done();
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

// Shakes cut off here are dropped without their callbacks being run.
void CameraShake::OnDisable() {
  if (!shakes_.empty()) Rest();
  shakes_.clear();
}

void CameraShake::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

}  // namespace Corvath
