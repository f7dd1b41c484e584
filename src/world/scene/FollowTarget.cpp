/*
 * Moves its object towards a live target each frame, with the speed curve read at the seconds
 * since the follow began. The path is summed in normalPosition without the hop, which is added
 * only to the position that is set, so hops do not pile up.
 */
#include "world/scene/FollowTarget.h"

#include <glm/geometric.hpp>

#include "kesto/base/Time.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(FollowTarget)

void FollowTarget::Describe(Fields<FollowTarget>& f) {
  f.Add("speedCurve", &FollowTarget::speedCurve, "speed factor over seconds")
      .Add("speed", &FollowTarget::speed, "multiplies the speed curve, units a second")
      .Add("jumpCurve", &FollowTarget::jumpCurve, "height factor over seconds")
      .Add("jumpHeight", &FollowTarget::jumpHeight, "multiplies the jump curve, world units");
}

void FollowTarget::Follow(Transform* t, Action done) {
  target = t;
  complete = std::move(done);
  time = 0;
  normalPosition = GetTransform()->Position();
}

void FollowTarget::OnUpdate() {
  Transform* t = target.TryGet();
  // With the target gone the object stays where it is and complete is not called.
  if (!t) return;
  const float dt = Time::DeltaTime();
  time += dt;
  const float step = speed * speedCurve.Evaluate(time) * dt;
  const Vector3 d = t->Position() - GetTransform()->Position();
  const float length = glm::length(d);
  const Vector3 dir = length > 0.00001f ? d / length : Vector3(0);
  const Vector3 move = dir * step;
  // Squared lengths are compared: with 0.3 units left and a step of 0.5, 0.09 is not above 0.25,
  // so the object lands exactly on the target instead of overshooting.
  if (glm::dot(d, d) > glm::dot(move, move)) {
    normalPosition += move;
    GetTransform()->SetPosition(normalPosition +
                                Vector3(0, jumpCurve.Evaluate(time) * jumpHeight, 0));
  } else {
    GetTransform()->SetPosition(t->Position());
    // Every frame on the target: the script removes or disables the follower.
    if (complete) complete();
  }
}

}  // namespace Corvath
