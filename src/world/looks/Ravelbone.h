// Spring bones: chains of bones that swing. Every bone below a chain root (and an optional
// virtual end point past each leaf) is a Verlet particle, pulled back towards its animated rest
// pose, damped, pushed by gravity and force, kept out of (or inside) sphere and capsule colliders,
// optionally held in a plane, and kept at its rest length from its parent. The results go back
// into the bones after the frame's animation. Scripts set a model up with InitRavelbone, which
// picks the chain roots by body type under the skeleton root "Bip001" and adds two thigh capsules.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kesto/base/maths/Curve.h"
#include "kesto/base/maths/Rotation.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/scene/Component.h"
#include "tolk/Collections.h"

namespace Corvath {

enum class RoleType : int32_t { Man = 0, Woman = 1 };

class RavelboneCollider final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(RavelboneCollider, KestoEngine::ScriptComponent)

 public:
  enum class Direction : int32_t { X = 0, Y = 1, Z = 2 };
  enum class Bound : int32_t { Outside = 0, Inside = 1 };

  RavelboneCollider() = default;
  static void Describe(KestoEngine::Fields<RavelboneCollider>& fields);

  KestoEngine::Vector3 m_Center{0};  // local
  float m_Radius = 0.5f;
  float m_Height = 0;  // at most twice the radius: a sphere
  Direction m_Direction = Direction::X;
  Bound m_Bound = Bound::Outside;

  // The shape in world space as the collider's transform places it now: a sphere when the two
  // ends are one point.
  struct Shape {
    KestoEngine::Vector3 c0{0}, c1{0};
    float radius = 0;
    bool capsule = false, outside = true;
    void Collide(KestoEngine::Vector3& p, float particleRadius) const;
  };
  Shape WorldShape();
  // Moves a particle at p of radius particleRadius out of (or into) the shape.
  void Collide(KestoEngine::Vector3& p, float particleRadius) {
    WorldShape().Collide(p, particleRadius);
  }
};

class Ravelbone final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(Ravelbone, KestoEngine::ScriptComponent)

 public:
  static constexpr int kPriority = 400;  // late: after mounts and attachments, before the camera
  enum class FreezeAxis : int32_t { None = 0, X = 1, Y = 2, Z = 3 };

  // One chain (or the chains of roots that share a name; the name is in m_ChainNames): its
  // particles are [first, first + count) of the arrays below, each parent before its children.
  struct Chain {
    uint32_t first = 0, count = 0;
    bool usable = true;  // this frame: every bone live and still in its place in the skeleton
    bool gone = false;   // a bone of the chain was destroyed (as m_Live was last found)
  };
  // A bone's local pose as it was set up, which putting it back to rest writes; for a virtual end
  // point, its offset in the parent bone's space.
  struct Rest {
    KestoEngine::Vector3 position{0};
    KestoEngine::Rotation rotation;
  };
  // A particle's settings: the component's values, scaled by their curves along the chain.
  struct Spring {
    float damping = 0, elasticity = 0, stiffness = 0, inert = 0, radius = 0;
  };
  // What the steps and the write-back read of a particle, two to a line of the cache.
  struct Particle {
    KestoEngine::Vector3 position{0}, prev{0};  // world
    int32_t parent = -1;  // the parent's index within the chain; -1 for a chain root
    uint32_t spring = 0;  // its settings, in m_Springs
  };
  // A particle's animated pose in this frame, the same for all its steps: the bone's position,
  // where the parent bone's matrix puts the particle less the parent's position (kept as the sum
  // of the first two columns' terms and the third's, so that adding the parent's position rounds
  // as the whole product did), and the rest length to the parent.
  struct Pose {
    KestoEngine::Vector3 bonePosition{0}, restXY{0}, restZ{0};
    float restLength = 0;
  };

  Ravelbone();
  static void Describe(KestoEngine::Fields<Ravelbone>& fields);

  RoleType CurRole = RoleType::Man;
  // The chain roots, as the list scripts are handed: what they put into it (anything, nil
  // included) is what the next set-up of the particles reads.
  KestoEngine::Ref<tolk::ScriptList> m_BoneRoots;
  bool isChuangJue = false;
  float m_UpdateRate = 60;  // steps a second; 0 or less: one a frame
  float m_Damping = 0, m_Elasticity = 0, m_Stiffness = 0, m_Inert = 0, m_Radius = 0;
  KestoEngine::Curve m_DampingDistrib, m_ElasticityDistrib, m_StiffnessDistrib, m_InertDistrib,
      m_RadiusDistrib;
  KestoEngine::Vector3 Gravity{0}, Force{0};
  float m_EndLength = 0;
  KestoEngine::Vector3 m_EndOffset{0};
  std::vector<KestoEngine::Handle<RavelboneCollider>> Colliders;
  std::vector<KestoEngine::Handle<KestoEngine::Transform>> Exclusions;
  FreezeAxis m_FreezeAxis = FreezeAxis::None;
  bool m_DistantDisable = false;
  KestoEngine::Handle<KestoEngine::Transform> m_ReferenceObject;
  float m_DistanceToObject = 20;
  float m_Weight = 1;

  KestoEngine::Vector3 m_LocalGravity{0}, m_ObjectMove{0}, m_ObjectPrevPosition{0};
  float m_BoneTotalLength = 0, m_ObjectScale = 1, m_Time = 0;
  bool m_DistantDisabled = false;
  KestoEngine::Handle<RavelboneCollider> LThighRavelboneCollider, RThighRavelboneCollider;
  std::vector<Chain> m_ParticleDir;
  std::vector<std::string> m_ChainNames;  // the roots' object names, by chain
  size_t m_LongestChain = 0;
  // The particles of all chains, by index; the simulation walks these in order, and touches the
  // bones only to put them back to rest, to take the pose and to give them the result.
  std::vector<KestoEngine::Handle<KestoEngine::Transform>> m_Bones;  // none for an end point
  // What the handles named when last asked (null for an end point or a bone that is gone), and
  // the count of ended transform lives then: while that has not moved, the frame's walks read
  // these instead of each handle's token.
  std::vector<KestoEngine::Transform*> m_Live;
  uint64_t m_LiveAt = 0;
  std::vector<Rest> m_Rest;
  std::vector<Particle> m_Particles;
  // The particles' settings, each one once: without curves, a single entry serves them all.
  std::vector<Spring> m_Springs;
  // This frame's live colliders in world space, when it steps.
  std::vector<RavelboneCollider::Shape> m_Shapes;

  const std::vector<std::string> manBoneRoots, manCJBoneRoots, womanBoneRoots, womanCJBoneRoots;

  void InitRavelbone(RoleType roleType, float updateRate = 60, float damping = 0.28f,
                     float elasticity = 0.1f, float stiffness = 0.25f, float inert = 0.6f,
                     float radius = 0.1f, float gravityX = 0, float gravityY = 0,
                     float gravityZ = 0, float forceX = 0, float forceY = 0, float forceZ = 0);
  float GetWeight() const noexcept { return m_Weight; }
  // The particle parameters and their distribution curves, as they are read on set-up.
  float Damping() const noexcept { return m_Damping; }
  void SetDamping(float v) noexcept { m_Damping = v; }
  KestoEngine::Curve& DampingDistrib() noexcept { return m_DampingDistrib; }
  void SetDampingDistrib(KestoEngine::Curve c) { m_DampingDistrib = std::move(c); }
  float Elasticity() const noexcept { return m_Elasticity; }
  void SetElasticity(float v) noexcept { m_Elasticity = v; }
  KestoEngine::Curve& ElasticityDistrib() noexcept { return m_ElasticityDistrib; }
  void SetElasticityDistrib(KestoEngine::Curve c) { m_ElasticityDistrib = std::move(c); }
  float Stiffness() const noexcept { return m_Stiffness; }
  void SetStiffness(float v) noexcept { m_Stiffness = v; }
  KestoEngine::Curve& StiffnessDistrib() noexcept { return m_StiffnessDistrib; }
  void SetStiffnessDistrib(KestoEngine::Curve c) { m_StiffnessDistrib = std::move(c); }
  float Inert() const noexcept { return m_Inert; }
  void SetInert(float v) noexcept { m_Inert = v; }
  KestoEngine::Curve& InertDistrib() noexcept { return m_InertDistrib; }
  void SetInertDistrib(KestoEngine::Curve c) { m_InertDistrib = std::move(c); }
  float Radius() const noexcept { return m_Radius; }
  void SetRadius(float v) noexcept { m_Radius = v; }
  KestoEngine::Curve& RadiusDistrib() noexcept { return m_RadiusDistrib; }
  void SetRadiusDistrib(KestoEngine::Curve c) { m_RadiusDistrib = std::move(c); }
  void SetWeight(float w);
  static KestoEngine::Vector3 MirrorVector(const KestoEngine::Vector3& v,
                                           const KestoEngine::Vector3& axis);
  // The live transforms of m_BoneRoots, in order (what is not one is left out).
  std::vector<KestoEngine::Transform*> BoneRoots() const;
  // The list's first entry when it is a live transform: the frame the gravity is turned by.
  KestoEngine::Transform* FirstRoot() const;
  const Chain* FindChain(std::string_view name) const;

  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // One chain's particles, each parent by its index within the chain: what the component keeps
  // from frame to frame, and this frame's pose, frozen-axis normals (null while no axis is
  // frozen), live bones (null for an end point), and bone matrices and world rotations (by index
  // within the chain, while the chain is posed or written back). The frame's part lies in
  // scratch that all components share: no script runs between the pose and the write-back.
  struct Span {
    size_t count;
    const KestoEngine::Handle<KestoEngine::Transform>* handle;
    KestoEngine::Transform* const* live;
    const Rest* rest;
    Particle* particle;
    const Spring* springs;  // by Particle::spring
    Pose* pose;
    KestoEngine::Vector3* freezeNormal;
    KestoEngine::Transform** bone;
    glm::mat4* world;
    KestoEngine::Rotation* rotation;
  };
  // Makes room in the shared scratch for this component's particles and longest chain.
  void PrepareFrame();
  // Brings m_Live up to date with the handles.
  void FindBones();
  Span Particles(const Chain& chain);
  void GatherRoots();
  void AddThighColliders();
  void SetupParticles();
  void AppendParticles(KestoEngine::Transform* b, int parentIndex, float boneLength,
                       std::vector<float>& lengths);
  void UpdateParameters(const std::vector<float>& lengths);
  void CheckChains();
  void UpdateDynamicBones(float t);
  void Integrate();
  void Constrain();
  void SkipUpdate();
  void WriteBack();
  void InitTransforms();
  void ResetParticlesPosition();
  void TakePose();
  void TakeShapes();
};

}  // namespace Corvath

KESTO_ENUM_NAMES(Corvath::RoleType, {"Man", 0}, {"Woman", 1})
KESTO_ENUM_NAMES(Corvath::Ravelbone::FreezeAxis, {"None", 0}, {"X", 1}, {"Y", 2}, {"Z", 3})
KESTO_ENUM_NAMES(Corvath::RavelboneCollider::Direction, {"X", 0}, {"Y", 1}, {"Z", 2})
KESTO_ENUM_NAMES(Corvath::RavelboneCollider::Bound, {"Outside", 0}, {"Inside", 1})
