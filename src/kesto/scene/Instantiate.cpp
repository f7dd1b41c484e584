/*
 * Copies a scene object with its children in two passes. CopyShape first builds the objects and
 * components and records which copy belongs to which original, and CloneDetached then copies the
 * fields through that record. Instantiate finally puts the finished copy under a parent or into a
 * scene, so the copy joins the scene with its fields already set.
 */
#include "kesto/scene/Instantiate.h"

#include <unordered_map>

#include "kesto/base/Exceptions.h"
#include "kesto/base/objects/Fields.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {
namespace {

class TreeMap final : public CloneMap {
 public:
  // A pointer to something inside the copied tree becomes its copy, while one to anything else,
  // such as a shared mesh, comes back unchanged.
  Object* Map(Object* original) const override {
    auto it = map.find(original);
    return it == map.end() ? original : it->second;
  }
  std::unordered_map<Object*, Object*> map;
};

// Makes the copy's objects and components, without fields yet.
Ref<SceneObject> CopyShape(SceneObject* o, TreeMap& map,
                           std::vector<std::pair<Component*, Component*>>& pairs) {
  Ref<SceneObject> copy = SceneObject::CreateDetached(o->GetName());
  copy->SetLayer(o->GetLayer());
  copy->SetTag(o->GetTag());
  Transform* from = o->GetTransform();
  // The copy already has a plain Transform, so AddComponent is needed just for a derived type.
  Transform* to = &from->Type() == &TypeOf<Transform>()
                      ? copy->GetTransform()
                      : static_cast<Transform*>(copy->AddComponent(from->Type()));
  to->SetLocalPosition(from->LocalPosition());
  to->SetLocalRotation(from->LocalRotation());
  to->SetLocalScale(from->LocalScale());
  map.map[o] = copy.get();
  map.map[from] = to;
  pairs.emplace_back(to, from);
  for (auto& c : o->Components()) {
    // The transform was paired above; adding it here would make a second one.
    if (c.get() == from) continue;
    Component* made = copy->AddComponent(c->Type());
    map.map[c.get()] = made;
    pairs.emplace_back(made, c.get());
  }
  for (auto& child : o->Children()) {
    Ref<SceneObject> childCopy = CopyShape(child.get(), map, pairs);
    childCopy->GetTransform()->SetParent(to, false);
  }
  // An inactive original gives an inactive copy, whatever the state of its parents.
  if (!o->IsActiveSelf()) copy->SetActive(false);
  return copy;
}

}  // namespace

Ref<SceneObject> CloneDetached(SceneObject* original) {
  if (!original) throw ArgumentException("The Object you want to instantiate is null.");
  original->CheckAlive();
  TreeMap map;
  std::vector<std::pair<Component*, Component*>> pairs;
  Ref<SceneObject> copy = CopyShape(original, map, pairs);
  // Waits until the whole tree exists, because a field may point to a component made later. A
  // parent's field naming its child's component thus gets the copied child's one.
  for (auto& [to, from] : pairs) {
    const FieldTable& fields = from->Type().Fields();
    fields.CopyAll(static_cast<Object*>(to), static_cast<Object*>(from), map);
  }
  return copy;
}

Ref<SceneObject> Instantiate(SceneObject* original, Transform* parent) {
  Ref<SceneObject> copy = CloneDetached(original);
  if (parent) {
    copy->GetTransform()->SetParent(parent, false);
  } else {
    // Without an active scene, the copy goes to the persistent one.
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene) scene = SceneManager::Persistent();
    SceneManager::Place(scene, copy);
  }
  return copy;
}

}  // namespace KestoEngine
