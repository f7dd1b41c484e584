// Component helpers on components and scene objects: get or add, presence, search up through the
// parents, and setting the layer of a whole hierarchy. Absent means null or destroyed.
#pragma once

#include "kesto/base/Log.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace Corvath {

class ComponentExtensions {
 public:
  // The T on the component's scene object; one is added when absent.
  template <class T>
  static T* GetOrAddComponent(KestoEngine::Component* obj) {
    if (!obj) FailNull();
    return GetOrAdd<T>(obj->GetSceneObject());
  }
  template <class T>
  static bool HasComponent(KestoEngine::Component* obj) {
    if (!obj) FailNull();
    return KestoEngine::Alive(obj->GetSceneObject()->template GetComponent<T>());
  }
  // The first T on the component's own object or any parent up to the root, active or not;
  // null when none has one. A null component logs the failed assertion and throws.
  template <class T>
  static T* GetComponentInParentHard(KestoEngine::Component* obj) {
    if (!obj) FailNull();
    for (KestoEngine::Transform* t = obj->GetTransform(); t; t = t->GetParent())
      if (T* found = t->GetSceneObject()->template GetComponent<T>()) return found;
    return nullptr;
  }

  template <class T>
  static T* GetOrAdd(KestoEngine::SceneObject* object) {
    if (!object) FailNull();
    T* found = object->template GetComponent<T>();
    return KestoEngine::Alive(found) ? found : object->template AddComponent<T>();
  }

  // A null object is a null-reference error, never undefined behaviour.
  [[noreturn]] static void FailNull();
};

}  // namespace Corvath

class GameObjectExtensions {
 public:
  template <class T>
  static T* GetOrAddComponent(KestoEngine::SceneObject* obj) {
    return Corvath::ComponentExtensions::GetOrAdd<T>(obj);
  }
  static KestoEngine::Component* GetOrAddComponent(KestoEngine::SceneObject* obj,
                                                   const KestoEngine::TypeInfo& type);
  // The object first, then each child's subtree in child order.
  static void SetLayerRecursively(KestoEngine::SceneObject* obj, int layer);
};
