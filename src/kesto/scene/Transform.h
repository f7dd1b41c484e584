// The position, rotation and scale of a scene object and its place in the tree. World matrices
// are cached and rebuilt on first read after a change of this node or of any parent.
//
// Space is left-handed, Y up, +Z forward.
#pragma once

#include <atomic>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <new>
#include <string_view>
#include <vector>

#include "kesto/base/maths/Rotation.h"
#include "kesto/base/maths/Vector.h"
#include "kesto/scene/Component.h"

namespace KestoEngine {

// The space a translation or rotation is given in.
enum class Space { World = 0, Self = 1 };

class Transform : public Component {
  KESTO_TYPE(Transform, Component)

 public:
  Transform() = default;
  ~Transform() override;
  static void Describe(Fields<Transform>& fields);

  // Plain transforms come from a pool of their own, in the order they are made, so that a walk
  // over a skeleton's bones reads them from a few pages rather than from among the objects, names
  // and lists made with them. Kinds of another size are allocated on their own.
  static void* operator new(size_t size, std::align_val_t align);
  static void operator delete(void* block, size_t size, std::align_val_t align) noexcept;

  // Grows whenever a transform's life ends (its object destroyed, the transform replaced by a
  // derived kind, or its memory let go): a cache of transform pointers taken while it had some
  // value stays valid for as long as it keeps that value.
  static uint64_t LivesEnded() noexcept { return livesEnded_.load(std::memory_order_relaxed); }

  // ---- tree -----------------------------------------------------------------------------------
  Transform* GetParent() const noexcept { return parent_; }
  // Moves this object under parent (null: to the root of its scene). With worldPositionStays
  // the world position, rotation and scale are kept; otherwise the local ones are. A parent
  // inside this object's own subtree throws InvalidOperationException.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const noexcept { return static_cast<int>(childCount_); }
  // Throws IndexOutOfRangeException outside [0, ChildCount).
  Transform* GetChild(int index) const;
  // A descendant by a path of names relative to this one ("Panel/Title"); null when none.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const noexcept;
  Transform* Root() noexcept;

  // ---- local ----------------------------------------------------------------------------------
  const glm::vec3& LocalPosition() const noexcept { return localPosition_; }
  const Rotation& LocalRotation() const noexcept { return localRotation_; }
  const glm::vec3& LocalScale() const noexcept { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const Rotation& r);
  // Both at once, as SetLocalPosition then SetLocalRotation would leave them, with one dirty mark.
  void SetLocalPositionAndRotation(const glm::vec3& p, const Rotation& r);
  // Euler degrees, applied Z, X, Y; read in [0, 360).
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Rotation::Euler(degrees)); }
  Vector3 EulerAngles() { return WorldRotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& degrees) {
    SetRotation(KestoEngine::Rotation::Euler(degrees));
  }
  void SetLocalScale(const glm::vec3& s);
  // All three at once, as the three setters would leave them (the rotation normalised), with one
  // dirty mark: what an animation writes to each bone every frame.
  void SetLocalPose(const glm::vec3& p, const Rotation& r, const glm::vec3& s) {
    localPosition_ = p;
    localRotation_ = r.Normalized();
    localScale_ = s;
    MarkDirty();
    PositionWritten();
  }

  // ---- world ----------------------------------------------------------------------------------
  glm::vec3 Position();
  KestoEngine::Rotation WorldRotation();
  glm::vec3 LossyScale();
  void SetPosition(const glm::vec3& p);
  void SetRotation(const KestoEngine::Rotation& r);
  const glm::mat4& LocalToWorld();
  glm::mat4 WorldToLocal();
  glm::vec3 TransformPoint(const glm::vec3& p);
  glm::vec3 TransformDirection(const glm::vec3& d);  // rotation only
  glm::vec3 InverseTransformPoint(const glm::vec3& p);
  glm::vec3 InverseTransformDirection(const glm::vec3& d);
  glm::vec3 Forward() { return WorldRotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() { return WorldRotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() { return WorldRotation() * glm::vec3(0, 1, 0); }

  // Moves by `delta`, given in `space` (Self: along this transform's axes, scale ignored).
  void Translate(const Vector3& delta, Space space = Space::Self);
  // Moves by `delta` along relativeTo's axes (world axes when null).
  void Translate(const Vector3& delta, Transform* relativeTo);
  // Turns by Euler degrees (applied Z, X, Y) about this transform's axes or the world's.
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  // Turns so that forward points at the target, with up as near worldUp as it can be.
  void LookAt(const Vector3& target, const Vector3& worldUp = Vector3(0, 1, 0));
  void SetPositionAndRotation(const Vector3& position, const KestoEngine::Rotation& rotation);

 private:
  // The children's transforms in the owner's order, kept by SceneObject with its list of
  // children: what a dirty mark walks, without reaching each child's scene object. It lies in
  // the room before the aligned fields below.
  std::vector<Transform*> children_;

 public:
  // Set by every change of this node or a parent; cleared by whoever watches it. It opens the
  // line of the cache that a write and a dirty mark touch (see the private fields).
  alignas(64) bool hasChanged = true;
  // How scripts write the flag. Clearing it settles this node's world matrix first: a change of
  // a parent stops at a node whose matrix is still unsettled (its subtree counts as marked), so
  // a flag cleared below one would otherwise miss the parent's next change.
  void SetHasChanged(bool changed);
  // Grows with every change of this node's world matrix (its own or a parent's); watchers keep
  // the value they last saw instead of clearing a shared flag.
  uint32_t Version() const noexcept { return version_; }

 private:
  friend class SceneObject;
  friend class Lifecycle;
  void MarkDirty() noexcept;

 protected:
  // A derived kind that overrides LocalPositionSet says so here, once, in its constructor: a
  // plain transform's position write then costs no virtual call.
  struct TellsPositionWrites {};
  explicit Transform(TellsPositionWrites) : tellsPosition_(true) {}
  // Takes over another transform's local values when an object's transform becomes a derived
  // kind (a UI rectangle).
  void CopyLocalFrom(const Transform& other);
  // Runs after the parent changed, before the scene hears of it.
  virtual void ParentChanged() {}
  // Runs after SetLocalPosition (and so SetPosition), for a derived kind that keeps the
  // position in its own terms and was made with TellsPositionWrites.
  virtual void LocalPositionSet() {}
  // Sets the local position without telling LocalPositionSet.
  void SetLocalPositionOnly(const glm::vec3& p);

 private:
  void PositionWritten() {
    if (tellsPosition_) LocalPositionSet();
  }
  static void LifeEnded() noexcept { livesEnded_.fetch_add(1, std::memory_order_relaxed); }
  static inline std::atomic<uint64_t> livesEnded_{0};

  // What a write and a dirty mark touch lies in one line of the cache, after hasChanged: the
  // flags, the child count, the parent and the local values (60 bytes); then the cached matrix.
  bool dirty_ = true;
  const bool tellsPosition_ = false;  // LocalPositionSet is overridden
  uint32_t version_ = 0;
  // The size of children_, beside the flags, so that a count and a dirty mark of a leaf need
  // not reach the list; 0 once the owner is destroyed.
  uint32_t childCount_ = 0;
  Transform* parent_ = nullptr;  // mirrors the owner's parent; valid while both live
  glm::vec3 localPosition_{0.0f};
  KestoEngine::Rotation localRotation_;
  glm::vec3 localScale_{1.0f};
  glm::mat4 localToWorld_{1.0f};
};

}  // namespace KestoEngine
