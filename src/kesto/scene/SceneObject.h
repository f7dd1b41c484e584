// Scene objects: a named node of the scene tree with a transform, components, a layer, a tag
// and an active switch. The scene owns its root objects, an object owns its children and its
// components; everything else links to them by Handle.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kesto/base/objects/EngineObject.h"
#include "kesto/base/objects/Fields.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/scene/Component.h"

namespace KestoEngine {

class Scene;
class Transform;

class SceneObject final : public EngineObject {
  KESTO_TYPE(SceneObject, EngineObject)

 public:
  // A new active object at the root of the active scene, with a Transform.
  static Ref<SceneObject> Create(std::string name = "New Object");
  static void Describe(Fields<SceneObject>& fields);

  // A new object in no scene (the root of a template or of content being built). It runs no
  // hooks until it is placed in a loaded scene.
  static Ref<SceneObject> CreateDetached(std::string name);

  Transform* GetTransform() const noexcept { return transform_; }  // null only once destroyed

  // 0 to 31; other values throw ArgumentOutOfRangeException.
  int GetLayer() const noexcept { return layer_; }
  void SetLayer(int layer);
  const std::string& GetTag() const noexcept { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const noexcept { return tag_ == tag; }

  bool IsActiveSelf() const noexcept { return activeSelf_; }
  // Active itself, all its parents active, and inside a loaded scene.
  bool IsActiveInHierarchy() const noexcept { return activeInHierarchy_; }
  void SetActive(bool active);

  Scene* GetScene() const noexcept { return scene_; }
  SceneObject* GetParent() const noexcept { return parent_; }
  const std::vector<Ref<SceneObject>>& Children() const noexcept { return children_; }

  // ---- components -----------------------------------------------------------------------------
  // Adds a component of the type; its hooks run at once when this object is active.
  Component* AddComponent(const TypeInfo& type);
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(TypeOf<T>()));
  }
  // The first component that is the type or derives from it; null when none.
  Component* GetComponent(const TypeInfo& type) const;
  template <class T>
  T* GetComponent() const {
    return static_cast<T*>(GetComponent(TypeOf<T>()));
  }
  void GetComponents(const TypeInfo& type, std::vector<Component*>& out) const;
  // Depth-first, this object first; inactive objects only when asked.
  Component* GetComponentInChildren(const TypeInfo& type, bool includeInactive = false) const;
  void GetComponentsInChildren(const TypeInfo& type, bool includeInactive,
                               std::vector<Component*>& out) const;
  // This object, then its parents.
  Component* GetComponentInParent(const TypeInfo& type, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return static_cast<T*>(GetComponentInChildren(TypeOf<T>(), includeInactive));
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    return static_cast<T*>(GetComponentInParent(TypeOf<T>(), includeInactive));
  }
  const std::vector<Ref<Component>>& Components() const noexcept { return components_; }

  // ---- search ---------------------------------------------------------------------------------
  // An active object by name, or by path from a root ("GameRoot/UILayer"); null when none.
  static SceneObject* Find(std::string_view nameOrPath);
  static SceneObject* FindWithTag(std::string_view tag);
  // Every component of the type in the loaded scenes.
  static void FindAllOfType(const TypeInfo& type, bool includeInactive,
                            std::vector<Component*>& out);
  static Component* FindOfType(const TypeInfo& type, bool includeInactive = false);

 private:
  friend class Transform;
  friend class Scene;
  friend class SceneManager;
  friend class Lifecycle;
  friend class Component;
  friend struct ScenePlacement;
  SceneObject() = default;
  Transform* PromoteTransform(const TypeInfo& type);
  // Tells the transform the number of children after children_ changed.
  void ChildrenChanged() noexcept;

  std::vector<Ref<Component>> components_;  // [0] is the Transform
  std::vector<Ref<SceneObject>> children_;
  // components_[0], kept beside the children: a dirty mark walks a subtree through the two.
  Transform* transform_ = nullptr;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyQueued_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return GetSceneObject()->GetComponent<T>();
}

}  // namespace KestoEngine
