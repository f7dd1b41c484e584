/*
 * Makes scene objects, attaches their components and searches the hierarchy. Objects made here get
 * their transform as their first component, and replacing the transform relies on that slot.
 * Creation, activation and AddComponent change the object's fields and then hand over to
 * Lifecycle, which runs the hooks. The static lookups walk the roots of the loaded scenes in list
 * order, then those of the persistent scene, so detached objects are not found.
 */
#include "kesto/scene/SceneObject.h"

#include <functional>

#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(SceneObject)

namespace {

// Visits o and its subtree depth-first, o first; stops when visit returns true.
bool Visit(const SceneObject* o, bool includeInactive,
           const std::function<bool(const SceneObject*)>& visit) {
  // An inactive object cannot have an active descendant, so the whole subtree is skipped.
  if (!includeInactive && !o->IsActiveInHierarchy()) return false;
  if (visit(o)) return true;
  for (auto& child : o->Children())
    if (Visit(child.get(), includeInactive, visit)) return true;
  return false;
}

template <class F>
bool VisitLoaded(bool includeInactive, F&& visit) {
  for (int i = 0; i < SceneManager::SceneCount(); ++i)
    for (auto& root : SceneManager::GetSceneAt(i)->Roots())
      if (Visit(root.get(), includeInactive, visit)) return true;
  for (auto& root : SceneManager::Persistent()->Roots())
    if (Visit(root.get(), includeInactive, visit)) return true;
  return false;
}

}  // namespace

void SceneObject::Describe(Fields<SceneObject>& fields) {
  fields.Method("SetActive", &SceneObject::SetActive);
}

Ref<SceneObject> SceneObject::CreateDetached(std::string name) {
  Ref<SceneObject> o(new SceneObject());
  o->SetName(std::move(name));
  // Attached by hand, not through AddComponent, which expects a transform to exist already. No
  // hook runs here.
  Ref<Component> t(new Transform());
  t->owner_ = o.get();
  o->components_.push_back(t);
  o->transform_ = static_cast<Transform*>(t.get());
  return o;
}

Ref<SceneObject> SceneObject::Create(std::string name) {
  Ref<SceneObject> o = CreateDetached(std::move(name));
  Scene* scene = SceneManager::GetActiveScene();
  // With no active scene, the object goes to the persistent scene and so outlives later single
  // loads.
  if (!scene) scene = SceneManager::Persistent();
  scene->roots_.push_back(o);
  o->scene_ = scene;
  Lifecycle::Refresh(o.get());
  return o;
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31)
    throw ArgumentOutOfRangeException(
        "A scene object can only be in one layer. The layer needs "
        "to be in the range [0...31]");
  layer_ = layer;
}

void SceneObject::SetActive(bool active) {
  CheckAlive();
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Lifecycle::Refresh(this);
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
  CheckAlive();
  if (!type.IsA(TypeOf<Component>()) || !type.create)
    throw ArgumentException(std::string("cannot add a component of type ") + type.name);
  if (type.IsA(TypeOf<Transform>())) {
    // One transform an object; asking again gives the one it has, or makes it the derived kind
    // asked for (a UI rectangle), keeping its place and local values.
    Transform* current = GetTransform();
    // Keeps the current transform when it already is of the asked type, or when the asked type
    // does not derive from its type. Asking for plain Transform on an object with a derived one
    // thus changes nothing.
    if (current->Type().IsA(type) || !type.IsA(current->Type())) return current;
    return PromoteTransform(type);
  }
  Ref<Component> c(static_cast<Component*>(type.create()));
  c->owner_ = this;
  // Owned and listed before the hooks run, since ComponentAdded reads owner_ and a creation hook
  // may look the component up.
  components_.push_back(c);
  Lifecycle::ComponentAdded(c.get());
  return c.get();
}

// Rebuilds the transform's raw pointer list and count from children_. Code that changes children_,
// or replaces a child's transform, must call it, or the list keeps stale pointers.
void SceneObject::ChildrenChanged() noexcept {
  if (!transform_) return;
  std::vector<Transform*>& list = transform_->children_;
  list.clear();
  for (const Ref<SceneObject>& child : children_)
    if (Transform* t = child->GetTransform()) list.push_back(t);
  transform_->childCount_ = static_cast<uint32_t>(children_.size());
}

// Swaps in a transform of a derived type without running a hook. The lifecycle flags are copied,
// so a transform already created or running is not taken through OnCreate or OnEnable again. The
// old transform has ended when this returns, so callers must go on with the returned pointer.
Transform* SceneObject::PromoteTransform(const TypeInfo& type) {
  Ref<Component> made(static_cast<Component*>(type.create()));
  auto* t = static_cast<Transform*>(made.get());
  Transform* old = GetTransform();
  t->CopyLocalFrom(*old);
  t->owner_ = this;
  t->created_ = old->created_;
  t->running_ = old->running_;
  t->started_ = old->started_;
  Ref<Component> keep = components_.front();
  components_.front() = made;
  transform_ = t;
  for (auto& child : children_)
    if (Transform* ct = child->GetTransform()) ct->parent_ = t;
  ChildrenChanged();
  // The parent's list still points at the old transform until it is rebuilt.
  if (parent_) parent_->ChildrenChanged();
  keep->owner_ = nullptr;
  static_cast<Transform*>(keep.get())->children_.clear();
  static_cast<Transform*>(keep.get())->childCount_ = 0;
  keep->EndLife();
  Transform::LifeEnded();
  return t;
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (c->Type().IsA(type)) return c.get();
  return nullptr;
}

void SceneObject::GetComponents(const TypeInfo& type, std::vector<Component*>& out) const {
  for (auto& c : components_)
    if (c->Type().IsA(type)) out.push_back(c.get());
}

Component* SceneObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
  Component* found = nullptr;
  // Passes true so that Visit does not reject an inactive starting object; the check inside lets
  // that one through and skips other inactive objects.
  Visit(this, true, [&](const SceneObject* o) {
    if (!includeInactive && !o->activeInHierarchy_ && o != this) return false;
    found = o->GetComponent(type);
    return found != nullptr;
  });
  return found;
}

void SceneObject::GetComponentsInChildren(const TypeInfo& type, bool includeInactive,
                                          std::vector<Component*>& out) const {
  std::function<void(const SceneObject*)> walk = [&](const SceneObject* o) {
    if (!includeInactive && !o->activeInHierarchy_ && o != this) return;
    o->GetComponents(type, out);
    for (auto& child : o->children_) walk(child.get());
  };
  walk(this);
}

Component* SceneObject::GetComponentInParent(const TypeInfo& type, bool includeInactive) const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    // Skips this object but climbs on, as an active parent may sit above an inactive one. The
    // starting object is searched in either state.
    if (!includeInactive && !o->activeInHierarchy_ && o != this) continue;
    if (Component* c = o->GetComponent(type)) return c;
  }
  return nullptr;
}

// A bare name matches an active object at any depth; a path with a slash starts at a root. Both
// "/A/B/C" and "A/B/C" give rootName "A" and rest "B/C", while "/A" looks only at roots.
SceneObject* SceneObject::Find(std::string_view path) {
  if (path.empty()) return nullptr;
  const bool rooted = path.front() == '/';
  if (rooted) path.remove_prefix(1);
  auto slash = path.find('/');
  if (slash == std::string_view::npos && !rooted) {
    SceneObject* found = nullptr;
    VisitLoaded(false, [&](const SceneObject* o) {
      if (o->GetName() != path) return false;
      found = const_cast<SceneObject*>(o);
      return true;
    });
    return found;
  }
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
  SceneObject* found = nullptr;
  auto tryRoot = [&](const Ref<SceneObject>& root) {
    if (!root->activeInHierarchy_ || root->GetName() != rootName) return false;
    Transform* t = rest.empty() ? root->GetTransform() : root->GetTransform()->Find(rest);
    // The root was checked above, but the object at the end of the path can still be inactive; it
    // is then not accepted, and the search goes on to the next root of that name.
    if (t && t->OwnerOrNull()->activeInHierarchy_) found = t->OwnerOrNull();
    return found != nullptr;
  };
  for (int i = 0; i < SceneManager::SceneCount() && !found; ++i)
    for (auto& root : SceneManager::GetSceneAt(i)->Roots())
      if (tryRoot(root)) break;
  if (!found)
    for (auto& root : SceneManager::Persistent()->Roots())
      if (tryRoot(root)) break;
  return found;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
  SceneObject* found = nullptr;
  VisitLoaded(false, [&](const SceneObject* o) {
    if (o->tag_ != tag) return false;
    found = const_cast<SceneObject*>(o);
    return true;
  });
  return found;
}

void SceneObject::FindAllOfType(const TypeInfo& type, bool includeInactive,
                                std::vector<Component*>& out) {
  VisitLoaded(includeInactive, [&](const SceneObject* o) {
    // Without includeInactive, a component must be enabled as well as on an active object.
    // Returning false afterwards keeps the walk going, so that every match is collected.
    for (auto& c : o->components_)
      if (c->Type().IsA(type) && (includeInactive || c->IsEnabled())) out.push_back(c.get());
    return false;
  });
}

Component* SceneObject::FindOfType(const TypeInfo& type, bool includeInactive) {
  Component* found = nullptr;
  VisitLoaded(includeInactive, [&](const SceneObject* o) {
    for (auto& c : o->components_)
      if (c->Type().IsA(type) && (includeInactive || c->IsEnabled())) {
        found = c.get();
        return true;
      }
    return false;
  });
  return found;
}

}  // namespace KestoEngine
