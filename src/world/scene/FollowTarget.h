// An object that flies to a target along a speed curve, hopping by a jump curve, and calls its
// callback on arrival: every frame it stays there, until removed or disabled.
#pragma once

#include "kesto/base/Callback.h"
#include "kesto/base/maths/Curve.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/Transform.h"

namespace Corvath {

class FollowTarget final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(FollowTarget, KestoEngine::ScriptComponent)

 public:
  FollowTarget() = default;
  static void Describe(KestoEngine::Fields<FollowTarget>& fields);

  KestoEngine::Handle<KestoEngine::Transform> target;
  KestoEngine::Curve speedCurve;  // over seconds
  float speed = 1;
  KestoEngine::Curve jumpCurve;  // over seconds
  float jumpHeight = 1;
  KestoEngine::Action complete;
  KestoEngine::Vector3 normalPosition{0};  // without the hop
  float time = 0;

  void Follow(KestoEngine::Transform* target, KestoEngine::Action complete);
  void OnEnable() override { time = 0; }
  void OnDisable() override { complete = nullptr; }
  void OnUpdate() override;
};

}  // namespace Corvath
