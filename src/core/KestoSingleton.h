// A singleton component, made on first use on a new persistent scene object named after T:
//
//   class AudioManager : public Corvath::KestoSingleton<AudioManager> {
//     KESTO_TYPE(AudioManager, Corvath::KestoSingleton<AudioManager>)
//   };
//
// The instance is forgotten when a T is destroyed, and its object is destroyed at application
// quit; the next read of Instance then makes a new one.
#pragma once

#include "kesto/base/objects/Handle.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"

namespace Corvath {

// Adds no type description of its own: T's describes it, with ScriptComponent as its base.
template <class T>
class KestoSingleton : public KestoEngine::ScriptComponent {
 public:
  static T* Instance() {
    CheckInstance();
    return instance.TryGet();
  }
  // Present: neither null nor destroyed.
  static bool InstanceExisted() { return static_cast<bool>(instance); }
  static void CheckInstance() {
    if (instance) return;
    auto object = KestoEngine::SceneObject::Create(KestoEngine::TypeOf<T>().name);
    T* component = object->template AddComponent<T>();
    KestoEngine::SceneManager::DontDestroyOnLoad(object.get());
    instance = component;
  }

  // A T that overrides OnDestroy or OnQuit calls these too. Any T's destruction forgets the
  // instance, even when it was another T.
  void OnDestroy() override { instance.reset(); }
  void OnQuit() override {
    if (T* present = instance.TryGet()) KestoEngine::DestroyImmediate(present->GetSceneObject());
  }

 protected:
  KestoSingleton() = default;

 private:
  static inline KestoEngine::Handle<T> instance;
};

}  // namespace Corvath
