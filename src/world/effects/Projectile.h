// Projectiles: effect templates that fly from the caster to a target and report the first hit
// and the end to the script that launched them. ProjectileMulitiply flies several flights, each
// along a straight line to the (moving) target with its own delay, speed curve and side and up
// offset curves; ProjectileSingle only restarts its own effect.
#pragma once

#include <vector>

#include "kesto/base/Callback.h"
#include "kesto/base/maths/Curve.h"
#include "kesto/scene/Component.h"
#include "world/effects/EffectControl.h"

namespace Corvath {

class Projectile : public KestoEngine::ScriptComponent {
  KESTO_TYPE(Projectile, KestoEngine::ScriptComponent)

 public:
  virtual void Play(KestoEngine::Vector3 sourceScale, KestoEngine::Transform* target, int layer,
                    KestoEngine::Action hited, KestoEngine::Action complete) = 0;

 protected:
  Projectile() = default;
};

// One flight of a ProjectileMulitiply.
struct ProjectileObject {
  static constexpr const char* kRecordName = "ProjectileObject";
  KestoEngine::Handle<EffectControl> effectPrefab;
  float delay = 0;  // seconds before the flight starts
  float speedBase = 5;
  KestoEngine::Curve speedCurve = KestoEngine::Curve::Constant(0, 1, 1);
  float speedMultiplier = 5;
  KestoEngine::Curve moveXCurve = KestoEngine::Curve::Constant(0, 1, 1);
  float moveXMultiplier = 1;
  KestoEngine::Curve moveYCurve = KestoEngine::Curve::Constant(0, 1, 1);
  float moveYMultiplier = 1;
  KestoEngine::Vector3 targetOffset{0};
  KestoEngine::Handle<EffectControl> hitEffect;
  KestoEngine::Handle<EffectControl> effect;  // the moving visual
  // Run-time.
  KestoEngine::Vector3 sourceScale{1};
  float delayTime = 0;
  int layer = 0;
  KestoEngine::Vector3 startPosition{0}, normalPosition{0};
  bool playing = false, started = false;

  static void Describe(KestoEngine::Fields<ProjectileObject>& fields);
  bool Playing() const noexcept { return playing; }
  void Play(KestoEngine::Vector3 sourceScale, KestoEngine::Vector3 position, int layer);
  // One frame of flight towards targetPosition, dt seconds of game time.
  void Update(KestoEngine::Vector3 targetPosition, float dt);
  // Where the visual stands now (the line's point plus the offsets).
  KestoEngine::Vector3 shown{0};
};

class ProjectileMulitiply final : public Projectile {
  KESTO_TYPE(ProjectileMulitiply, Projectile)

 public:
  ProjectileMulitiply() = default;
  static void Describe(KestoEngine::Fields<ProjectileMulitiply>& fields);

  std::vector<ProjectileObject> projectileObjects;
  KestoEngine::Handle<KestoEngine::Transform> target;
  KestoEngine::Vector3 targetPosition{0};
  KestoEngine::Action hited, complete;

  void Play(KestoEngine::Vector3 sourceScale, KestoEngine::Transform* target, int layer,
            KestoEngine::Action hited, KestoEngine::Action complete) override;
  void Step(float dt);
  void OnUpdate() override;
};

class ProjectileSingle final : public Projectile {
  KESTO_TYPE(ProjectileSingle, Projectile)

 public:
  ProjectileSingle() = default;
  static void Describe(KestoEngine::Fields<ProjectileSingle>& fields);

  float speed = 5, acceleration = 10;
  KestoEngine::Curve moveXCurve = KestoEngine::Curve::Constant(0, 1, 1);
  float moveXMultiplier = 0;
  KestoEngine::Curve moveYCurve = KestoEngine::Curve::Constant(0, 1, 1);
  float moveYMultiplier = 0;
  KestoEngine::Handle<EffectControl> hitEffect;
  bool hitEffectWithRotation = true;
  // Run-time.
  KestoEngine::Vector3 sourceScale{1};
  KestoEngine::Handle<KestoEngine::Transform> target;
  int layer = 0;
  KestoEngine::Action hited, complete;
  KestoEngine::Vector3 startPosition{0}, normalPosition{0}, targetPosition{0};
  float currentSpeed = 0;

  // Stores everything and restarts its own effect; it neither flies nor calls back.
  void Play(KestoEngine::Vector3 sourceScale, KestoEngine::Transform* target, int layer,
            KestoEngine::Action hited, KestoEngine::Action complete) override;
  void OnCreate() override;

 private:
  KestoEngine::Handle<EffectControl> effect_;
};

}  // namespace Corvath
