/*
 * Keeps a node's local position, rotation and scale, and derives its world values through the
 * parent chain. Setters write local values and mark the subtree dirty; LocalToWorld rebuilds
 * matrices lazily, parents first, when something reads them. World setters convert their argument
 * into the parent's space and go through the local setters. Tree edits change the owner's lists of
 * children or scene roots, and SetParent keeps those lists, both parent links, the scene pointers
 * and the dirty marks in step before it runs hooks.
 */
#include "kesto/scene/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "kesto/base/maths/Matrix4.h"
#include "kesto/base/objects/BlockPool.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Transform)

Transform::~Transform() { LifeEnded(); }

void* Transform::operator new(size_t size, std::align_val_t align) {
  // Derived kinds inherit this operator but may be larger than a pool block. operator delete makes
  // the same size test, so a block goes back to the allocator it came from; change the two
  // together.
  if (size != sizeof(Transform)) return ::operator new(size, align);
  return BlockPool::Of<sizeof(Transform), Transform>().Take();
}

void Transform::operator delete(void* block, size_t size, std::align_val_t align) noexcept {
  if (size != sizeof(Transform)) return ::operator delete(block, align);
  BlockPool::Of<sizeof(Transform), Transform>().Give(block);
}

namespace {

// Returns the list that holds this object: its parent's children, else its scene's roots, else
// null for a detached root. The const_cast lets the tree methods edit lists that are public only
// as const.
std::vector<Ref<SceneObject>>* SiblingList(SceneObject* o) {
  if (o->GetParent())
    return const_cast<std::vector<Ref<SceneObject>>*>(&o->GetParent()->Children());
  if (o->GetScene()) return const_cast<std::vector<Ref<SceneObject>>*>(&o->GetScene()->Roots());
  return nullptr;
}

// Writes the scene pointer through a callback because scene_ is private: the lambda passed by
// SetParent has Transform's friend access, which this free function lacks.
void SetScene(SceneObject* o, Scene* scene, void (*assign)(SceneObject*, Scene*)) {
  assign(o, scene);
  for (auto& child : o->Children()) SetScene(child.get(), scene, assign);
}

void SendParentChanged(SceneObject* o) {
  // Walks by index and holds a Ref to the current entry, because a hook may change these lists or
  // drop the component while it runs.
  for (size_t i = 0; i < o->Components().size(); ++i) {
    Ref<Component> c = o->Components()[i];
    if ((c->Type().hooks & kHookParentChanged) && c->IsActiveAndEnabled())
      Lifecycle::Guard([&] { c->OnParentChanged(); });
  }
  for (size_t i = 0; i < o->Children().size(); ++i) {
    Ref<SceneObject> child = o->Children()[i];
    SendParentChanged(child.get());
  }
}

}  // namespace

// ---- tree -------------------------------------------------------------------------------------

Transform* Transform::GetChild(int index) const {
  SceneObject* o = GetSceneObject();
  if (index < 0 || index >= static_cast<int>(o->Children().size()))
    throw IndexOutOfRangeException("Transform child out of bounds");
  return o->Children()[index]->GetTransform();
}

// Takes one name per step and descends into the first child that has it, without backtracking:
// with two children named "Panel", "Panel/Title" searches only the first. Empty names are skipped,
// so "Panel//Title" works as "Panel/Title", and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (name.empty()) continue;
    const Transform* next = nullptr;
    for (auto& child : at->GetSceneObject()->Children())
      if (child->GetName() == name) {
        next = child->GetTransform();
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform* ancestor) const noexcept {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::Root() noexcept {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

int Transform::GetSiblingIndex() const {
  SceneObject* o = GetSceneObject();
  auto* list = SiblingList(o);
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), Ref<SceneObject>(o));
  return static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  SceneObject* o = GetSceneObject();
  auto* list = SiblingList(o);
  if (!list) return;
  Ref<SceneObject> keep(o);
  list->erase(std::find(list->begin(), list->end(), keep));
  // Clamped after the erase, when the list is one shorter: among 4 siblings the highest index is
  // 3, so the 4 passed by SetAsLastSibling lands at the end.
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, keep);
  // The parent's transform mirrors the child order in its own list and has to be told; scene roots
  // have no such mirror.
  if (o->parent_) o->parent_->ChildrenChanged();
}

void Transform::SetAsLastSibling() {
  SceneObject* o = GetSceneObject();
  if (auto* list = SiblingList(o)) SetSiblingIndex(static_cast<int>(list->size()));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  SceneObject* o = GetSceneObject();
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this))
    throw InvalidOperationException("cannot make an object a child of its own subtree");
  // Without a scene there is no root list to own the object, so it has to stay under a parent.
  if (!parent && !o->scene_)
    throw InvalidOperationException("an object outside any scene needs a parent");
  SceneObject* newParent = parent ? parent->GetSceneObject() : nullptr;
  glm::vec3 pos{}, scale{};
  KestoEngine::Rotation rot;
  if (worldPositionStays) {
    // Read before relinking, since all three are computed through the old parent_.
    pos = Position();
    rot = WorldRotation();
    scale = LossyScale();
  }
  // Owns the object between leaving the old list and joining the new one; the list's Ref may be
  // the last.
  Ref<SceneObject> keep(o);
  SceneObject* oldParent = o->parent_;
  if (auto* list = SiblingList(o)) list->erase(std::find(list->begin(), list->end(), keep));
  Scene* scene = o->scene_;
  if (newParent) {
    newParent->children_.push_back(keep);
    scene = newParent->scene_;
  } else {
    o->scene_->roots_.push_back(keep);
  }
  o->parent_ = newParent;
  parent_ = parent;
  if (oldParent) oldParent->ChildrenChanged();
  if (newParent) newParent->ChildrenChanged();
  SetScene(o, scene, [](SceneObject* x, Scene* s) { x->scene_ = s; });
  if (worldPositionStays) {
    glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1);
    // Solves parent scale * local scale = world scale per axis: a world scale of 6 under a parent
    // scale of 2 gives 3. A zero parent axis is divided by 1 instead, which avoids a division by
    // zero but cannot keep the world scale on that axis.
    localScale_ = scale / glm::vec3(parentScale.x == 0 ? 1 : parentScale.x,
                                    parentScale.y == 0 ? 1 : parentScale.y,
                                    parentScale.z == 0 ? 1 : parentScale.z);
    SetRotation(rot);
    SetPosition(pos);
  }
  // Needed when the local values stay, as no setter has run then and the cached matrix still
  // belongs to the old parent.
  MarkDirty();
  ParentChanged();
  Lifecycle::Refresh(o);
  SendParentChanged(o);
}

void Transform::CopyLocalFrom(const Transform& other) {
  localPosition_ = other.localPosition_;
  localRotation_ = other.localRotation_;
  localScale_ = other.localScale_;
  parent_ = other.parent_;
  MarkDirty();
}

// ---- local ------------------------------------------------------------------------------------

void Transform::MarkDirty() noexcept {
  // The flag and version move even when the node is already dirty, but the mark then stops here.
  // Two writes with no read between them raise a clean node's version by 2 and its clean
  // children's by 1.
  hasChanged = true;
  ++version_;
  if (dirty_) return;  // a dirty node's subtree is dirty already
  dirty_ = true;
  if (childCount_ == 0) return;
  for (Transform* t : children_) t->MarkDirty();
}

void Transform::SetHasChanged(bool changed) {
  if (!changed && dirty_) LocalToWorld();
  hasChanged = changed;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
  PositionWritten();
}

void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const KestoEngine::Rotation& r) {
  localPosition_ = p;
  localRotation_ = r.Normalized();
  MarkDirty();
  PositionWritten();
}

// Lets a LocalPositionSet override adjust the position without calling itself again.
void Transform::SetLocalPositionOnly(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::Describe(Fields<Transform>& fields) {
  fields
      .Add("localPosition", &Transform::localPosition_, "position relative to the parent, in units")
      .Add("localRotation", &Transform::localRotation_,
           "rotation relative to the parent, Euler degrees")
      .Add("localScale", &Transform::localScale_, "scale relative to the parent, per axis");
}

void Transform::SetLocalRotation(const KestoEngine::Rotation& r) {
  localRotation_ = r.Normalized();
  MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkDirty();
}

// ---- world ------------------------------------------------------------------------------------

const glm::mat4& Transform::LocalToWorld() {
  if (dirty_) {
    const glm::mat4 local = Matrix4::TRS(localPosition_, localRotation_, localScale_).m;
    // The parent settles first, so a clean node never sits below a dirty one; MarkDirty depends on
    // this when it stops at a dirty node. A local position of (1, 0, 0) under an unrotated,
    // unscaled parent at (5, 0, 0) ends up at (6, 0, 0).
    localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
    dirty_ = false;
  }
  return localToWorld_;
}

glm::mat4 Transform::WorldToLocal() { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() { return glm::vec3(LocalToWorld()[3]); }

// Multiplies rotations up the chain instead of extracting them from the matrix, so scale cannot
// distort the result. Nothing is cached: each call walks to the root.
KestoEngine::Rotation Transform::WorldRotation() {
  return parent_ ? parent_->WorldRotation() * localRotation_ : localRotation_;
}

// A per-axis product that ignores rotation, so it is only approximate below a rotated parent with
// uneven scale.
glm::vec3 Transform::LossyScale() {
  return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
  SetLocalPosition(parent_ ? glm::vec3(parent_->WorldToLocal() * glm::vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(const KestoEngine::Rotation& r) {
  // Undoes the parent's turn so that parent * local equals r: for a world heading of 120 degrees
  // under a parent turned 90 about the same axis, the local turn is 30.
  SetLocalRotation(parent_ ? parent_->WorldRotation().Inverse() * r : r);
}

void Transform::Translate(const Vector3& delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Translate(const Vector3& delta, Transform* relativeTo) {
  SetPosition(Position() + (relativeTo ? relativeTo->TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
  const auto turn = KestoEngine::Rotation::Euler(eulerDegrees);
  // Multiplying on the right turns about the node's own axes, on the left about the world's. The
  // Self case needs no parent, so it stays in local terms.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * turn);
  else
    SetRotation(turn * WorldRotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  const auto turn = KestoEngine::Rotation::AngleAxis(degrees, axis);
  if (space == Space::Self)
    SetRotation(WorldRotation() * turn);
  else
    SetRotation(turn * WorldRotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  const Vector3 forward = target - Position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation is left as it is.
  if (glm::dot(forward, forward) < 1e-12f) return;
  SetRotation(KestoEngine::Rotation::LookRotation(forward, worldUp));
}

void Transform::SetPositionAndRotation(const Vector3& position,
                                       const KestoEngine::Rotation& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) {
  return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) { return WorldRotation() * d; }

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) {
  return glm::vec3(WorldToLocal() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) {
  return WorldRotation().Inverse() * d;
}

}  // namespace KestoEngine
