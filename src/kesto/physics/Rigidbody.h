// A body that physics moves: forces, gravity and contacts change its velocity each fixed step,
// and its transform follows. A kinematic body is moved by its transform and pushes dynamic
// ones. The shape is the first collider on the same object.
#pragma once

#include <memory>

#include "kesto/base/maths/Rotation.h"
#include "kesto/base/maths/Vector.h"
#include "kesto/scene/Component.h"

class btRigidBody;
class btDefaultMotionState;

namespace KestoEngine {

class Collider;

enum class ForceMode : int32_t { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };
// How the transform shows a body between fixed steps: at the last step, between the last two
// steps, or ahead of the last one along the velocity.
enum class RigidbodyInterpolation : int32_t { None = 0, Interpolate = 1, Extrapolate = 2 };

class Rigidbody final : public Component {
  KESTO_TYPE(Rigidbody, Component)

 public:
  Rigidbody() = default;
  ~Rigidbody() override;
  static void Describe(Fields<Rigidbody>& fields);

  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

  Vector3 Velocity() const;
  void SetVelocity(Vector3 v);
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  Vector3 Position() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The world calls these around each step, and ShowPose once a frame after the steps. A
  // transform moved by anyone else since the body last wrote it moves the body there.
  void BeforeStep();
  void AfterStep();
  void ShowPose();
  // A collider on the object joined or (with `leaving`) is about to leave.
  void ColliderChanged(Collider* leaving = nullptr);

 private:
  void Build(Collider* skip);
  void Drop();
  Collider* collider_ = nullptr;
  std::unique_ptr<btDefaultMotionState> motion_;
  std::unique_ptr<btRigidBody> body_;
  Vector3 pendingForce_{0};
  Vector3 pendingVelocity_{0};
  bool active_ = false;
  // The body's position at the last two steps, and what it last wrote to the transform.
  Vector3 previous_{0};
  Vector3 current_{0};
  Vector3 writtenPosition_{0};
  Rotation writtenRotation_;
  bool written_ = false;
  void Write(Vector3 position);
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::RigidbodyInterpolation, {"None", 0}, {"Interpolate", 1},
                 {"Extrapolate", 2})
