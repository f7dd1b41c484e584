/*
 * Lets chains of bones swing by moving a particle for each bone and writing the result back to the
 * bones. Set-up lays the particles out chain by chain with parents before children, an order the
 * later walks rely on. In a frame OnUpdate restores the rest pose; OnLateUpdate then reads the
 * pose it finds, runs the steps that are due (integration, then constraints) or merely carries the
 * particles along, and writes back. Chains with a lost or moved bone are left out of the
 * simulation. The scratch buffers are shared between components, so their contents hold for one
 * component's walk only.
 */
#include "world/looks/Ravelbone.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "kesto/base/ProcessValue.h"
#include "kesto/base/Time.h"
#include "kesto/base/maths/Matrix4.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

using namespace KestoEngine;

namespace Corvath {

KESTO_DEFINE_TYPE(Ravelbone)
KESTO_DEFINE_TYPE(RavelboneCollider)

namespace {

// AddThighColliders tells left from right by comparing these pointers, not the text, so it has to
// loop over these very constants.
constexpr const char* kLeftThigh = "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 L Thigh";
constexpr const char* kRightThigh = "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 R Thigh";

// Pushes p out to the distance R + pr from the centre: with R = 1 and pr = 0.5, a point at
// distance 1 moves to 1.5. A point exactly at the centre stays, since it has no direction to be
// pushed in and the division would be by zero.
void OutsideSphere(Vector3& p, float pr, const Vector3& c, float R) {
  const float r = R + pr;
  const Vector3 d = p - c;
  const float len2 = glm::dot(d, d);
  if (len2 > 0 && len2 < r * r) p = c + d * (r / std::sqrt(len2));
}

void InsideSphere(Vector3& p, float pr, const Vector3& c, float R) {
  const float r = R + pr;
  const Vector3 d = p - c;
  const float len2 = glm::dot(d, d);
  if (len2 > r * r) p = c + d * (r / std::sqrt(len2));
}

// The point of the segment c0-c1 nearest p: a capsule pushes as a sphere centred there.
Vector3 NearestOnSegment(const Vector3& p, const Vector3& c0, const Vector3& c1) {
  const Vector3 a = c1 - c0;
  // k / a2 is how far along the segment p projects. For c0 = (0,0,0), c1 = (4,0,0) and p =
  // (1,2,0), k is 4 and a2 is 16, which gives (1,0,0). When both ends coincide k is 0 and c0 is
  // returned, so the division never sees a zero.
  const float k = glm::dot(p - c0, a), a2 = glm::dot(a, a);
  if (k <= 0) return c0;
  if (k >= a2) return c1;
  return c0 + a * (k / a2);
}

void OutsideCapsule(Vector3& p, float pr, const Vector3& c0, const Vector3& c1, float R) {
  OutsideSphere(p, pr, NearestOnSegment(p, c0, c1), R);
}

void InsideCapsule(Vector3& p, float pr, const Vector3& c0, const Vector3& c1, float R) {
  InsideSphere(p, pr, NearestOnSegment(p, c0, c1), R);
}

// What one component's late update works with, shared by every component (all run on the main
// thread, one after the other) so that it stays in the caches: by particle, this frame's pose,
// live bones and frozen-axis normals; by particle of the chain being posed or written back, the
// bones' world matrices and rotations. It grows to the largest component and chain, and stays.
struct FrameScratch {
  std::vector<Ravelbone::Pose> pose;
  std::vector<Transform*> bone;
  std::vector<Vector3> freezeNormal;
  std::vector<glm::mat4> world;
  std::vector<Rotation> rotation;
};

// Released when the engine shuts down, like the other process-wide caches.
FrameScratch& Scratch() { return ProcessValue<FrameScratch>(); }

// Only ever enlarges, so values of an earlier component or frame stay in the buffer; an entry has
// to be written before it is read. Enlarging may move the storage, which makes pointers taken
// earlier invalid.
template <class T>
void Grow(std::vector<T>& v, size_t n) {
  if (v.size() < n) v.resize(n);
}

// A bone's world matrix as its transform would rebuild it from `local` below its parent's.
glm::mat4 Above(Transform* t, const glm::mat4& local) {
  Transform* up = t->GetParent();
  return up ? up->LocalToWorld() * local : local;
}

glm::mat4 WorldOf(Transform* t) {
  return Above(t, Matrix4::TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale()).m);
}

// Turns round the part of v that lies along the axis, which has to be of unit length: (1,2,3)
// reflected on X gives (-1,2,3).
Vector3 Reflect(const Vector3& v, const Vector3& axis) {
  return v - axis * (2 * glm::dot(v, axis));
}

}  // namespace

// ---- RavelboneCollider --------------------------------------------------------------------------

void RavelboneCollider::Describe(Fields<RavelboneCollider>& f) {
  f.Add("m_Center", &RavelboneCollider::m_Center, "centre, in the object's space")
      .Add("m_Radius", &RavelboneCollider::m_Radius, "radius")
      .Add("m_Height", &RavelboneCollider::m_Height,
           "length of a capsule; up to twice the radius: a sphere")
      .Add("m_Direction", &RavelboneCollider::m_Direction, "the capsule's axis: X, Y or Z")
      .Add("m_Bound", &RavelboneCollider::m_Bound, "keeps the bones Outside or Inside the shape");
}

RavelboneCollider::Shape RavelboneCollider::WorldShape() {
  Transform* t = GetTransform();
  Shape s;
  // The radius follows the x scale alone, without its sign, while the end points below go through
  // the whole transform.
  s.radius = m_Radius * std::abs(t->LossyScale().x);
  s.outside = m_Bound == Bound::Outside;
  // The height includes the round ends, so the segment reaches this far to each side of the
  // centre: height 0.88 and radius 0.18 give 0.26, and 2 * 0.26 + 2 * 0.18 is 0.88 again.
  const float h = m_Height * 0.5f - m_Radius;
  if (h <= 0) {
    s.c0 = s.c1 = t->TransformPoint(m_Center);
    return s;
  }
  Vector3 c0 = m_Center, c1 = m_Center;
  const int axis = static_cast<int>(m_Direction);
  // With any other axis value both ends stay at the centre, and the capsule acts as a sphere.
  if (axis >= 0 && axis <= 2) {
    c0[axis] -= h;
    c1[axis] += h;
  }
  s.c0 = t->TransformPoint(c0);
  s.c1 = t->TransformPoint(c1);
  s.capsule = true;
  return s;
}

void RavelboneCollider::Shape::Collide(Vector3& p, float particleRadius) const {
  if (!capsule)
    return outside ? OutsideSphere(p, particleRadius, c0, radius)
                   : InsideSphere(p, particleRadius, c0, radius);
  if (outside)
    OutsideCapsule(p, particleRadius, c0, c1, radius);
  else
    InsideCapsule(p, particleRadius, c0, c1, radius);
}

// ---- Ravelbone: set-up --------------------------------------------------------------------------

Ravelbone::Ravelbone()
    : manBoneRoots{"Bone107", "Bone091", "Bone095", "Bone099", "Bone071",
                   "Bone078", "Bone082", "Bone086", "Bone075", "Bone110"},
      manCJBoneRoots{"Bone107", "Bone091", "Bone095", "Bone099", "Bone071",
                     "Bone078", "Bone082", "Bone086", "Bone074", "Bone110"},
      womanBoneRoots{"Bone109", "Bone076", "Bone071", "Bone085", "Bone096", "Bone081", "Bone090"},
      womanCJBoneRoots{"Bone109", "Bone076", "Bone071", "Bone087",
                       "Bone097", "Bone082", "Bone092"} {
  m_BoneRoots = MakeRef<tolk::ScriptList>();
}

void Ravelbone::Describe(Fields<Ravelbone>& f) {
  f.Add("CurRole", &Ravelbone::CurRole, "body type, which sets up the default colliders")
      .Add("isChuangJue", &Ravelbone::isChuangJue, "a model of the character-creation screen")
      .Add("m_UpdateRate", &Ravelbone::m_UpdateRate, "steps a second; 0 or less: one a frame")
      .Add("m_Damping", &Ravelbone::m_Damping, "damping of the bones' motion, 0-1")
      .Add("m_Elasticity", &Ravelbone::m_Elasticity, "pull back towards the animated pose, 0-1")
      .Add("m_Stiffness", &Ravelbone::m_Stiffness,
           "how rigidly a bone keeps its length and angle, 0-1")
      .Add("m_Inert", &Ravelbone::m_Inert,
           "how much of the object's own movement the bones take along at once, 0-1")
      .Add("m_Radius", &Ravelbone::m_Radius, "collision radius of each bone")
      .Add("m_DampingDistrib", &Ravelbone::m_DampingDistrib,
           "damping factor along the chain, 0 root to 1 tip")
      .Add("m_ElasticityDistrib", &Ravelbone::m_ElasticityDistrib,
           "elasticity factor along the chain")
      .Add("m_StiffnessDistrib", &Ravelbone::m_StiffnessDistrib, "stiffness factor along the chain")
      .Add("m_InertDistrib", &Ravelbone::m_InertDistrib, "inertness factor along the chain")
      .Add("m_RadiusDistrib", &Ravelbone::m_RadiusDistrib, "radius factor along the chain")
      .Add("Gravity", &Ravelbone::Gravity, "gravity on the bones, in world space")
      .Add("Force", &Ravelbone::Force, "a constant extra force on the bones")
      .Add("m_EndLength", &Ravelbone::m_EndLength,
           "length of a virtual end point, relative to the last bone")
      .Add("m_EndOffset", &Ravelbone::m_EndOffset,
           "offset of a virtual end point, in the last bone's space")
      .Add("Colliders", &Ravelbone::Colliders, "colliders every bone is kept off")
      .Add("Exclusions", &Ravelbone::Exclusions, "child bones left out of the chains")
      .Add("m_FreezeAxis", &Ravelbone::m_FreezeAxis, "keeps the bones in a plane: None, X, Y or Z")
      .Add("m_DistantDisable", &Ravelbone::m_DistantDisable,
           "stops the simulation beyond a distance")
      .Add("m_ReferenceObject", &Ravelbone::m_ReferenceObject,
           "what the distance is measured from; unset: the main camera")
      .Add("m_DistanceToObject", &Ravelbone::m_DistanceToObject, "that distance, world units")
      .Add("m_Weight", &Ravelbone::m_Weight, "blend of the simulation; 0 is off");
}

// The order matters: the role decides which root names and thigh radius are used, and the
// particles are built last from the roots and parameters set before.
void Ravelbone::InitRavelbone(RoleType roleType, float updateRate, float damping, float elasticity,
                              float stiffness, float inert, float radius, float gravityX,
                              float gravityY, float gravityZ, float forceX, float forceY,
                              float forceZ) {
  CurRole = roleType;
  m_UpdateRate = updateRate;
  m_Damping = damping;
  m_Elasticity = elasticity;
  m_Stiffness = stiffness;
  m_Inert = inert;
  m_Radius = radius;
  Gravity = {gravityX, gravityY, gravityZ};
  Force = {forceX, forceY, forceZ};
  if (!m_BoneRoots) m_BoneRoots = MakeRef<tolk::ScriptList>();
  // Emptied in place, so that whoever holds the list keeps seeing the current roots.
  m_BoneRoots->Items().clear();
  GatherRoots();
  AddThighColliders();
  SetupParticles();
}

void Ravelbone::GatherRoots() {
  const bool man = CurRole == RoleType::Man;
  const std::vector<std::string>& names = man ? (isChuangJue ? manCJBoneRoots : manBoneRoots)
                                              : (isChuangJue ? womanCJBoneRoots : womanBoneRoots);
  Transform* skeleton = GetTransform()->Find("Bip001");
  if (!skeleton) return;
  // Hierarchy order, the skeleton root first.
  std::vector<Transform*> stack{skeleton};
  auto& roots = m_BoneRoots->Items();
  // The limit counts bones found, not names matched: two bones of the same name take two places.
  while (!stack.empty() && roots.size() < names.size()) {
    Transform* t = stack.back();
    stack.pop_back();
    // Pushed from last to first, so that the first child is the next one popped.
    for (int i = t->ChildCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
    if (!t->GetSceneObject()->IsActiveInHierarchy()) continue;
    if (std::find(names.begin(), names.end(), t->GetSceneObject()->GetName()) == names.end())
      continue;
    const bool known = std::any_of(roots.begin(), roots.end(),
                                   [t](const tolk::Variant& v) { return v.object.get() == t; });
    if (!known) roots.emplace_back(t);
  }
}

void Ravelbone::AddThighColliders() {
  for (const char* path : {kLeftThigh, kRightThigh}) {
    Transform* thigh = GetTransform()->Find(path);
    if (!thigh) continue;
    auto* c = thigh->GetSceneObject()->GetComponent<RavelboneCollider>();
    if (!c) c = thigh->GetSceneObject()->AddComponent<RavelboneCollider>();
    c->m_Center = {-0.42f, -0.03f, 0.05f};
    c->m_Height = 0.88f;
    c->m_Radius = CurRole == RoleType::Man ? 0.18f : 0.15f;
    (path == kLeftThigh ? LThighRavelboneCollider : RThighRavelboneCollider) = c;
    // Appended on every set-up, as the content expects.
    Colliders.emplace_back(c);
  }
}

void Ravelbone::SetupParticles() {
  m_ParticleDir.clear();
  m_ChainNames.clear();
  m_Bones.clear();
  // An empty live list also makes FindBones look the bones up again after the set-up, since its
  // size no longer matches.
  m_Live.clear();
  m_Rest.clear();
  m_Particles.clear();
  m_LongestChain = 0;
  const std::vector<Transform*> roots = BoneRoots();
  if (roots.empty()) return;
  Transform* self = GetTransform();
  // Gravity as the first root sees it in the set-up pose. Integrate turns it back by the root's
  // current rotation to find out how far the root has turned since.
  m_LocalGravity = roots.front()->InverseTransformDirection(Gravity);
  m_ObjectScale = self->LossyScale().x;
  m_ObjectPrevPosition = self->Position();
  m_BoneTotalLength = 0;
  m_ObjectMove = Vector3(0);
  // Roots that share a name make one chain, in the order the names are first met; a chain's
  // particles lie together, its roots' subtrees one after the other.
  std::vector<size_t> chainOf;
  for (Transform* root : roots) {
    const std::string& name = root->GetSceneObject()->GetName();
    auto it = std::find(m_ChainNames.begin(), m_ChainNames.end(), name);
    chainOf.push_back(static_cast<size_t>(it - m_ChainNames.begin()));
    if (it == m_ChainNames.end()) m_ChainNames.push_back(name);
  }
  m_ParticleDir.resize(m_ChainNames.size());
  std::vector<float> lengths;
  for (size_t c = 0; c < m_ParticleDir.size(); ++c) {
    m_ParticleDir[c].first = static_cast<uint32_t>(m_Rest.size());
    for (size_t r = 0; r < roots.size(); ++r)
      if (chainOf[r] == c) AppendParticles(roots[r], -1, 0, lengths);
    const uint32_t first = m_ParticleDir[c].first;
    m_ParticleDir[c].count = static_cast<uint32_t>(m_Rest.size()) - first;
    m_LongestChain = std::max<size_t>(m_LongestChain, m_ParticleDir[c].count);
    // AppendParticles records parents as indices into the whole arrays; here they become relative
    // to the chain, as the pointers in a Span start at its first particle. With first = 12, parent
    // 15 becomes 3. Roots keep -1.
    for (size_t i = first; i < m_Rest.size(); ++i)
      if (m_Particles[i].parent >= 0) m_Particles[i].parent -= static_cast<int32_t>(first);
  }
  // Has to wait until every chain is built: the curves are read at a fraction of the longest
  // branch of the whole component.
  UpdateParameters(lengths);
}

// Adds b and then its subtree, depth first, so a parent's index is always below its children's. A
// null b stands for the virtual end point of the bone at parentIndex, which therefore has to be a
// real bone.
void Ravelbone::AppendParticles(Transform* b, int parentIndex, float boneLength,
                                std::vector<float>& lengths) {
  Rest rest;
  Vector3 position(0);
  if (b) {
    position = b->Position();
    rest.position = b->LocalPosition();
    rest.rotation = b->LocalRotation();
  } else {
    Transform* q = m_Bones[static_cast<size_t>(parentIndex)].get();
    if (m_EndLength > 0) {
      Transform* qp = q->GetParent();
      // Twice q less its parent is the point one bone length beyond q on the same line; in q's
      // space it is then scaled. An m_EndLength of 0.5 puts the end point half a bone length past
      // q. Without a parent there is no line to extend, and q's own X axis is used.
      rest.position =
          qp ? q->InverseTransformPoint(q->Position() * 2.0f - qp->Position()) * m_EndLength
             : Vector3(m_EndLength, 0, 0);
    } else {
      // The offset is turned by the component's object, not by q, before it is expressed in q's
      // space.
      rest.position =
          q->InverseTransformPoint(GetTransform()->TransformDirection(m_EndOffset) + q->Position());
    }
    position = q->TransformPoint(rest.position);
  }
  float length = 0;
  if (parentIndex >= 0) {
    // Adds up the distance from the root. It is passed by value, so siblings all start from their
    // parent's sum: bones of 0.2 and 0.3 in a row give 0.5 for the second.
    boneLength += glm::distance(m_Bones[static_cast<size_t>(parentIndex)]->Position(), position);
    length = boneLength;
    m_BoneTotalLength = std::max(m_BoneTotalLength, boneLength);
  }
  const int index = static_cast<int>(m_Rest.size());
  m_Bones.emplace_back(b);
  m_Rest.push_back(rest);
  m_Particles.push_back({position, position, parentIndex});
  lengths.push_back(length);
  if (!b) return;
  for (int i = 0; i < b->ChildCount(); ++i) {
    Transform* child = b->GetChild(i);
    // Leaving out a child leaves out its whole subtree.
    if (std::find(Exclusions.begin(), Exclusions.end(), Handle<Transform>(child)) !=
        Exclusions.end())
      continue;
    AppendParticles(child, index, boneLength, lengths);
  }
  // Tests the real child count, so a bone whose children are all excluded gets no end point.
  if (b->ChildCount() == 0 && (m_EndLength > 0 || m_EndOffset != Vector3(0)))
    AppendParticles(nullptr, index, boneLength, lengths);
}

void Ravelbone::UpdateParameters(const std::vector<float>& lengths) {
  // A curve multiplies the base value at the particle's fraction of the total length. For a
  // particle at 0.3 of 0.6 the curve is read at 0.5; if it gives 0.5 there, a damping of 0.2
  // becomes 0.1. A curve without keys leaves the value as it is.
  auto scaled = [&](float v, const Curve& c, float at) {
    return m_BoneTotalLength > 0 && c.KeyCount() > 0 ? v * c.Evaluate(at) : v;
  };
  m_Springs.clear();
  for (size_t i = 0; i < lengths.size(); ++i) {
    const float at = m_BoneTotalLength > 0 ? lengths[i] / m_BoneTotalLength : 0;
    Spring k;
    k.damping = std::clamp(scaled(m_Damping, m_DampingDistrib, at), 0.0f, 1.0f);
    k.elasticity = std::clamp(scaled(m_Elasticity, m_ElasticityDistrib, at), 0.0f, 1.0f);
    k.stiffness = std::clamp(scaled(m_Stiffness, m_StiffnessDistrib, at), 0.0f, 1.0f);
    k.inert = std::clamp(scaled(m_Inert, m_InertDistrib, at), 0.0f, 1.0f);
    k.radius = std::max(scaled(m_Radius, m_RadiusDistrib, at), 0.0f);
    // Shared only when equal bit for bit, so that no particle's value changes (a zero's sign).
    const auto bits = [](const Spring& s) {
      return std::array{std::bit_cast<uint32_t>(s.damping), std::bit_cast<uint32_t>(s.elasticity),
                        std::bit_cast<uint32_t>(s.stiffness), std::bit_cast<uint32_t>(s.inert),
                        std::bit_cast<uint32_t>(s.radius)};
    };
    const auto known = std::find_if(m_Springs.begin(), m_Springs.end(),
                                    [&](const Spring& s) { return bits(s) == bits(k); });
    // When no equal spring is found this is the index one past the last, which is where the next
    // line puts k. It is worked out first because push_back may invalidate the iterator.
    m_Particles[i].spring = static_cast<uint32_t>(known - m_Springs.begin());
    if (known == m_Springs.end()) m_Springs.push_back(k);
  }
}

// ---- Ravelbone: weight, lists -------------------------------------------------------------------

void Ravelbone::SetWeight(float w) {
  // The old weight is still needed below. On reaching 0 the bones are put back, as OnUpdate will
  // no longer do it; on leaving 0 the particles are moved to the bones, as they have stood still
  // in the meantime.
  if (m_Weight == w) return;
  if (w == 0)
    InitTransforms();
  else if (m_Weight == 0)
    ResetParticlesPosition();
  m_Weight = w;
}

Vector3 Ravelbone::MirrorVector(const Vector3& v, const Vector3& axis) { return Reflect(v, axis); }

std::vector<Transform*> Ravelbone::BoneRoots() const {
  std::vector<Transform*> out;
  if (!m_BoneRoots) return out;
  // Scripts can reach this list, so entries that are not transforms or no longer live are dropped.
  for (const tolk::Variant& v : m_BoneRoots->Items())
    if (auto* t = As<Transform>(v.object.get()); Alive(t)) out.push_back(t);
  return out;
}

// Looks at the first entry alone: if that is dead or no transform the result is null, even when
// live roots follow.
Transform* Ravelbone::FirstRoot() const {
  if (!m_BoneRoots || m_BoneRoots->Items().empty()) return nullptr;
  auto* t = As<Transform>(m_BoneRoots->Items().front().object.get());
  return Alive(t) ? t : nullptr;
}

// The names and m_ParticleDir run in parallel. The pointer is good until the next SetupParticles.
const Ravelbone::Chain* Ravelbone::FindChain(std::string_view name) const {
  const auto it = std::find(m_ChainNames.begin(), m_ChainNames.end(), name);
  return it == m_ChainNames.end() ? nullptr : &m_ParticleDir[it - m_ChainNames.begin()];
}

// ---- Ravelbone: the frame -----------------------------------------------------------------------

void Ravelbone::OnUpdate() {
  // The late update takes the pose it finds as the one to pull towards, so last frame's write-back
  // has to be undone first; otherwise bones that nothing else moves would drift from their own
  // simulated pose.
  if (m_Weight > 0 && !(m_DistantDisable && m_DistantDisabled)) InitTransforms();
}

void Ravelbone::OnLateUpdate() {
  if (m_DistantDisable) {
    Transform* ref = m_ReferenceObject.TryGet();
    if (!ref)
      if (Camera* main = Camera::Main()) ref = main->GetTransform();
    if (ref) {
      const Vector3 d = ref->Position() - GetTransform()->Position();
      // Both sides are squared, which saves the root: a distance of 20 is compared as 400. With
      // neither a reference nor a main camera the flag keeps its last value.
      const bool off = glm::dot(d, d) > m_DistanceToObject * m_DistanceToObject;
      // Coming back into range, the particles are far behind the bones; without the reset the
      // chains would whip across that distance.
      if (!off && m_DistantDisabled) ResetParticlesPosition();
      m_DistantDisabled = off;
    }
  }
  if (m_Weight > 0 && !(m_DistantDisable && m_DistantDisabled))
    UpdateDynamicBones(Time::DeltaTime());
}

// Drops the old positions and speeds, so that movement made while disabled is not simulated
// afterwards.
void Ravelbone::OnEnable() { ResetParticlesPosition(); }
void Ravelbone::OnDisable() { InitTransforms(); }

void Ravelbone::OnDestroy() {
  // These two colliders sit on the thigh objects and would not go with this component. Other
  // colliders in the list are only forgotten.
  for (auto* h : {&LThighRavelboneCollider, &RThighRavelboneCollider}) {
    if (RavelboneCollider* c = h->TryGet()) Destroy(c);
    h->reset();
  }
  Colliders.clear();
}

void Ravelbone::FindBones() {
  const uint64_t ended = Transform::LivesEnded();
  // The handles are resolved again only after a set-up or when LivesEnded has changed; in other
  // frames the stored pointers are used as they are.
  if (m_Live.size() == m_Bones.size() && m_LiveAt == ended) return;
  m_Live.resize(m_Bones.size());
  for (Chain& chain : m_ParticleDir) {
    chain.gone = false;
    for (size_t i = chain.first; i < chain.first + chain.count; ++i) {
      m_Live[i] = m_Bones[i].TryGet();
      // An end point has a handle that was never set, and its null is normal. A handle that was
      // set and finds nothing means a destroyed bone.
      if (!m_Live[i] && m_Bones[i].WasSet()) chain.gone = true;
    }
  }
  m_LiveAt = ended;
}

// Has to come before Particles in every walk, since the growing here can move the buffers a Span
// points into.
void Ravelbone::PrepareFrame() {
  FindBones();
  FrameScratch& frame = Scratch();
  Grow(frame.pose, m_Rest.size());
  Grow(frame.bone, m_Rest.size());
  if (m_FreezeAxis != FreezeAxis::None) Grow(frame.freezeNormal, m_Rest.size());
  Grow(frame.world, m_LongestChain);
  Grow(frame.rotation, m_LongestChain);
}

Ravelbone::Span Ravelbone::Particles(const Chain& chain) {
  const size_t f = chain.first;
  FrameScratch& frame = Scratch();
  Span c;
  c.count = chain.count;
  c.handle = m_Bones.data() + f;
  c.live = m_Live.data() + f;
  c.rest = m_Rest.data() + f;
  c.particle = m_Particles.data() + f;
  c.springs = m_Springs.data();
  c.pose = frame.pose.data() + f;
  c.freezeNormal = m_FreezeAxis != FreezeAxis::None ? frame.freezeNormal.data() + f : nullptr;
  c.bone = frame.bone.data() + f;
  // Not offset like the others: each chain reuses these two buffers from their start, so their
  // contents last for one chain within one walk.
  c.world = frame.world.data();
  c.rotation = frame.rotation.data();
  return c;
}

// A chain is used only while every bone lives and hangs under its chain parent: a destroyed
// bone, or one that a flattening moved, would otherwise be written through.
void Ravelbone::CheckChains() {
  PrepareFrame();
  for (Chain& chain : m_ParticleDir) {
    const Span c = Particles(chain);
    chain.usable = !chain.gone;
    for (size_t i = 0; chain.usable && i < c.count; ++i) {
      Transform* t = c.live[i];
      c.bone[i] = t;
      if (c.particle[i].parent < 0) continue;
      Transform* pt = c.live[c.particle[i].parent];
      if (!pt || (t && t->GetParent() != pt)) {
        chain.usable = false;
        break;
      }
    }
  }
}

void Ravelbone::InitTransforms() {
  FindBones();
  for (size_t i = 0; i < m_Live.size(); ++i)
    if (Transform* t = m_Live[i])
      t->SetLocalPositionAndRotation(m_Rest[i].position, m_Rest[i].rotation);
}

void Ravelbone::ResetParticlesPosition() {
  if (m_ParticleDir.empty()) return;
  CheckChains();
  for (const Chain& chain : m_ParticleDir) {
    if (!chain.usable) continue;
    const Span c = Particles(chain);
    for (size_t i = 0; i < c.count; ++i) {
      Particle& p = c.particle[i];
      if (Transform* t = c.handle[i].TryGet()) {
        // Equal positions mean no speed, so the chain starts at rest.
        p.position = p.prev = t->Position();
      } else if (p.parent >= 0) {
        // An end point has no transform; its place follows from its parent bone.
        Transform* pt = c.handle[p.parent].get();
        p.position = p.prev = pt->TransformPoint(c.rest[i].position);
      }
    }
  }
  // Without this the next frame would take the whole way covered since the last update as the
  // object's movement.
  m_ObjectPrevPosition = GetTransform()->Position();
}

void Ravelbone::UpdateDynamicBones(float t) {
  if (m_ParticleDir.empty()) return;
  Transform* self = GetTransform();
  m_ObjectScale = std::abs(self->LossyScale().x);
  m_ObjectMove = self->Position() - m_ObjectPrevPosition;
  m_ObjectPrevPosition = self->Position();
  int steps = 1;
  // Nothing in a step depends on its length, so the speed of the motion follows the number of
  // steps. At a rate of 60 a frame of 0.04 s runs two steps and carries about 0.007 s over to the
  // next.
  if (m_UpdateRate > 0) {
    steps = 0;
    const float interval = 1.0f / m_UpdateRate;
    m_Time += t;
    while (m_Time >= interval) {
      m_Time -= interval;
      // At most three steps a frame; the time left is dropped, so a slow frame cannot pile up work
      // for the following ones. At 60 steps a second, a frame of 0.1 s runs three instead of six.
      if (++steps >= 3) {
        m_Time = 0;
        break;
      }
    }
  }
  // A step turns the gravity by the list's first root: without a live one there (a script
  // emptied the list or put something else first) the chains are left alone this frame.
  if (steps > 0 && !FirstRoot()) return;
  TakePose();
  if (steps > 0) {
    TakeShapes();
    for (int i = 0; i < steps; ++i) {
      Integrate();
      Constrain();
      // The object's movement belongs to the frame, not the step: a second step would add it
      // again.
      m_ObjectMove = Vector3(0);
    }
  } else {
    SkipUpdate();
  }
  // Needed without a step too, because OnUpdate has already put the bones back to rest.
  WriteBack();
}

void Ravelbone::Integrate() {
  const Vector3 g = Gravity;
  const float glen = glm::length(g);
  // Gravity close to zero has no usable direction; a zero vector avoids the division.
  const Vector3 d = glen > 1e-5f ? g / glen : Vector3(0);
  const Vector3 r = FirstRoot()->TransformDirection(m_LocalGravity);
  // Takes off the share of gravity the pose already has. With Gravity (0,-0.5,0) and the root as
  // at set-up, r equals Gravity and nothing is left; with the root turned by 90 degrees the whole
  // 0.5 acts. The max keeps an upside-down root from adding to it.
  const Vector3 force = (g - d * std::max(glm::dot(r, d), 0.0f) + Force) * m_ObjectScale;
  const Vector3 objectMove = m_ObjectMove;
  for (const Chain& chain : m_ParticleDir) {
    if (!chain.usable) continue;
    const Span c = Particles(chain);
    for (size_t i = 0; i < c.count; ++i) {
      Particle& p = c.particle[i];
      // Roots are not simulated: they follow the animated bone and drag the rest along.
      if (p.parent < 0) {
        p.prev = p.position;
        p.position = c.pose[i].bonePosition;
        continue;
      }
      const Spring& k = c.springs[p.spring];
      // The speed is the way covered since the previous position. At 1.0, coming from 0.9, with
      // damping 0.2 and no force, the particle goes to 1.08.
      const Vector3 v = p.position - p.prev;
      const Vector3 move = objectMove * k.inert;
      // The inert share of the object's movement is added to both positions, so it shifts the
      // particle without counting as speed. A move of 0.4 at inert 0.5 shifts both by 0.2.
      p.prev = p.position + move;
      p.position += v * (1 - k.damping) + force + move;
    }
  }
}

// The animated pose does not change between the steps of a frame: it is read once, in the same
// walk that tells which chains can be used this frame (see CheckChains).
//
// Below its root a chain's world matrices are worked out here, as each bone's own would be (its
// parent's times its local one, the same products in the same order), rather than read from the
// bones: that would clean them only for the write-back to mark them changed again, walking each
// chain's subtree a second time.
void Ravelbone::TakePose() {
  PrepareFrame();
  // The matrix column of the frozen axis: X is 0, Y is 1, Z is 2. For None it is -1 and is not
  // used, as the normals are then null.
  const int frozen = static_cast<int>(m_FreezeAxis) - 1;
  for (Chain& chain : m_ParticleDir) {
    const Span c = Particles(chain);
    glm::mat4* world = c.world;
    chain.usable = !chain.gone;
    for (size_t i = 0; chain.usable && i < c.count; ++i) {
      Transform* t = c.live[i];
      c.bone[i] = t;
      Pose& pose = c.pose[i];
      if (c.particle[i].parent < 0) {
        // A root's pointer cannot be null here, because a chain with a lost bone has been ruled
        // out.
        world[i] = WorldOf(t);
        pose.bonePosition = Vector3(world[i][3]);
        continue;
      }
      // Parents come first: the parent's bone and matrix are known.
      const int32_t parent = c.particle[i].parent;
      Transform* pb = c.bone[parent];
      if (!pb || (t && t->GetParent() != pb)) {
        chain.usable = false;
        break;
      }
      const glm::mat4& m = world[parent];
      if (t) {
        world[i] = m * Matrix4::TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale()).m;
        pose.bonePosition = Vector3(world[i][3]);
      }
      const Vector3 rest = t ? t->LocalPosition() : c.rest[i].position;
      // The rest offset turned and scaled by the parent bone but without its translation:
      // KeepNearRest adds the parent particle's position instead, so that the rest place follows
      // the simulated parent.
      pose.restXY = Vector3(m[0] * rest.x + m[1] * rest.y);
      pose.restZ = Vector3(m[2] * rest.z);
      // An end point has no matrix of its own, so its length is that of the offset; the 0 in the
      // fourth component leaves out the translation.
      pose.restLength = t ? glm::distance(glm::vec3(m[3]), pose.bonePosition)
                          : glm::length(glm::vec3(m * glm::vec4(rest, 0)));
      if (c.freezeNormal) c.freezeNormal[i] = glm::normalize(Vector3(m[frozen]));
    }
  }
}

// The live colliders in world space, for all the steps of a frame (a frame without a step does
// not collide).
void Ravelbone::TakeShapes() {
  m_Shapes.clear();
  for (const auto& h : Colliders)
    if (RavelboneCollider* c = h.TryGet(); c && c->IsActiveAndEnabled())
      m_Shapes.push_back(c->WorldShape());
}

namespace {

// Pulls p towards where its parent's bone would put it (with `pull`, by the elasticity) and
// keeps it within the stiffness limit of that place; `weight` is the component's, in [0, 1].
void KeepNearRest(Vector3& p, const Vector3& parent, const Ravelbone::Spring& k,
                  const Ravelbone::Pose& pose, float weight, bool pull) {
  // Blends from 1 to the stiffness by the weight: stiffness 0.2 gives 0.2 at weight 1 and 0.6 at
  // weight 0.5. The lower the weight, the closer the bones keep to the animated pose.
  const float s = 1 + (k.stiffness - 1) * weight;
  if (!(s > 0 || (pull && k.elasticity > 0))) return;
  const Vector3 rest = pose.restXY + (pose.restZ + parent);
  if (pull) p += (rest - p) * k.elasticity;
  if (s > 0) {
    const Vector3 e = rest - p;
    const float len = glm::length(e);
    // The distance allowed from the rest place. With a rest length of 0.1 and s = 0.75 it is 0.05,
    // so a particle 0.08 away is moved back by 0.03. At s = 1 it is 0. As len is greater than the
    // limit, which is not negative, it can be divided by.
    const float limit = pose.restLength * (1 - s) * 2;
    if (len > limit) p += e * ((len - limit) / len);
  }
}

// Moves p back to its rest length from its parent: last, since what the colliders pushed may
// overlap them slightly again.
void KeepLength(Vector3& p, const Vector3& parent, float restLength) {
  const Vector3 e = parent - p;
  const float len = glm::length(e);
  // A particle 0.12 from its parent with a rest length of 0.1 moves 0.02 towards it. One that
  // coincides with its parent has no direction and stays.
  if (len > 0) p += e * ((len - restLength) / len);
}

}  // namespace

void Ravelbone::Constrain() {
  const float weight = std::clamp(m_Weight, 0.0f, 1.0f);
  for (const Chain& chain : m_ParticleDir) {
    if (!chain.usable) continue;
    const Span c = Particles(chain);
    // The first particle of a chain is a root; further roots in the same chain are passed over
    // below. As parents come first, each particle is held against a parent already corrected in
    // this step.
    for (size_t i = 1; i < c.count; ++i) {
      const int32_t up = c.particle[i].parent;
      if (up < 0) continue;
      Vector3& p = c.particle[i].position;
      const Vector3& parent = c.particle[up].position;
      const Spring& k = c.springs[c.particle[i].spring];
      KeepNearRest(p, parent, k, c.pose[i], weight, true);
      const float radius = k.radius * m_ObjectScale;
      for (const RavelboneCollider::Shape& shape : m_Shapes) shape.Collide(p, radius);
      if (c.freezeNormal) {
        const Vector3& n = c.freezeNormal[i];
        // Takes out the part along the normal, which puts p in the plane through its parent.
        p -= n * glm::dot(p - parent, n);
      }
      KeepLength(p, parent, c.pose[i].restLength);
    }
  }
}

// Stands in for a step in frames too short for one. The whole movement of the object goes into
// both positions, whatever the inertness, so speeds are kept. The elastic pull is left out, since
// it belongs to a step; the stiffness limit and the length still have to hold against the new
// pose.
void Ravelbone::SkipUpdate() {
  const float weight = std::clamp(m_Weight, 0.0f, 1.0f);
  const Vector3 move = m_ObjectMove;
  for (const Chain& chain : m_ParticleDir) {
    if (!chain.usable) continue;
    const Span c = Particles(chain);
    for (size_t i = 0; i < c.count; ++i) {
      Particle& q = c.particle[i];
      Vector3& p = q.position;
      if (q.parent < 0) {
        q.prev = p;
        p = c.pose[i].bonePosition;
        continue;
      }
      q.prev += move;
      p += move;
      const Vector3& parent = c.particle[q.parent].position;
      KeepNearRest(p, parent, c.springs[q.spring], c.pose[i], weight, false);
      KeepLength(p, parent, c.pose[i].restLength);
    }
  }
}

void Ravelbone::WriteBack() {
  Transform* self = GetTransform();
  Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  bool flagged[3] = {false, false, false};
  const Vector3 own = self->LocalScale();
  const Vector3 ownAxes[3] = {self->Right(), self->Up(), self->Forward()};
  // Collects the axes along which this object or its parent is mirrored by a negative scale. An
  // axis counts once, the object's own before the parent's; higher ancestors are not looked at.
  for (int a = 0; a < 3; ++a)
    if (own[a] < 0) {
      axes[a] = ownAxes[a];
      flagged[a] = true;
    }
  if (Transform* parent = self->GetParent()) {
    const Vector3 ps = parent->LocalScale();
    const Vector3 parentAxes[3] = {parent->Right(), parent->Up(), parent->Forward()};
    for (int a = 0; a < 3; ++a)
      if (!flagged[a] && ps[a] < 0) {
        axes[a] = parentAxes[a];
        flagged[a] = true;
      }
  }
  for (const Chain& chain : m_ParticleDir) {
    if (!chain.usable) continue;
    const Span c = Particles(chain);
    glm::mat4* world = c.world;
    Rotation* rotation = c.rotation;
    // Parents come before their children, so each bone's world rotation and matrix are known
    // when its children need them: one walk up the hierarchy a root.
    for (size_t i = 0; i < c.count; ++i) {
      const int32_t parent = c.particle[i].parent;
      if (parent < 0) {
        // Only a root's rotation is read from its bone; those below follow from it.
        rotation[i] = c.bone[i]->WorldRotation();
        continue;
      }
      Transform* pb = c.bone[parent];
      Transform* t = c.bone[i];
      // A bone with several children cannot point at all of them, so it keeps its rotation and the
      // children are only moved.
      if (pb->ChildCount() <= 1) {
        // The new world rotation turn * W is written as the local rotation L * W^-1 * turn * W,
        // W being the bone's world and L its local rotation.
        const Rotation w = rotation[parent];
        // Made from the rotation alone, so it knows nothing of mirroring; b comes from world
        // positions and has its mirrored axes reversed below before the two are compared.
        const Vector3 a = w * (t ? t->LocalPosition() : c.rest[i].position);
        Vector3 b = c.particle[i].position - c.particle[parent].position;
        for (int k = 0; k < 3; ++k)
          if (flagged[k]) b = Reflect(b, axes[k]);
        const Rotation turn = Rotation::FromToRotation(a, b);
        pb->SetLocalRotation(pb->LocalRotation() * w.Inverse() * turn * w);
        // Recorded at once, because the rotation of the child just below is built on it.
        rotation[parent] = turn * w;
      }
      // An end point has no bone to move; its part was to turn its parent.
      if (t) {
        // The bone's world position: its parent is pb (the chain was checked this frame), and
        // that matrix is affine, so its 3x3 part is what has to be inverted. The matrix is the
        // one pb's own would be rebuilt to, worked out here so that the bone's is not: nothing
        // reads it before the next frame changes it again.
        const int32_t above = c.particle[parent].parent;
        // Read after the rotation above was set, so that the turn is part of the matrix that
        // places the child.
        const glm::mat4 local =
            Matrix4::TRS(pb->LocalPosition(), pb->LocalRotation(), pb->LocalScale()).m;
        // The matrix of the bone above was stored when this parent was placed, earlier in the
        // walk; only a root has to ask the hierarchy outside the chain.
        world[parent] = above < 0 ? Above(pb, local) : world[above] * local;
        const glm::mat4& m = world[parent];
        t->SetLocalPosition(glm::inverse(glm::mat3(m)) *
                            (c.particle[i].position - glm::vec3(m[3])));
        // This bone's local rotation is still the animated one; its own turn comes when its child
        // is reached.
        rotation[i] = rotation[parent] * t->LocalRotation();
      }
    }
  }
}

}  // namespace Corvath
