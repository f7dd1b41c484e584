// The engine's side of object lifetimes: activation, the creation and enable hooks, destruction
// (immediate and deferred) and the graveyard that keeps destroyed objects' memory until the
// frame ends, so that code still running inside a destroyed object's hook stays valid.
#pragma once

#include <vector>

#include "kesto/base/objects/Object.h"
#include "kesto/base/objects/Ref.h"

namespace KestoEngine {

class Component;
class SceneObject;

// Ends the object's life at the end of the frame (after `delay` game seconds, when positive).
// A scene object takes its children and components with it. Null does nothing.
void Destroy(Object* object, float delay = 0);
// Ends the object's life now.
void DestroyImmediate(Object* object);

class Lifecycle {
 public:
  // Brings the hierarchy state of object's subtree up to date and runs the hooks of every
  // component whose activity changed.
  static void Refresh(SceneObject* object);
  // The same for the roots a scene load places together: all of them change state before any
  // of their hooks run.
  static void RefreshRoots(const std::vector<Ref<SceneObject>>& roots);
  // Its mirror for a scene unload: every active root is switched off, and its subtree with it,
  // before any disable hook runs; the last root's hooks run first.
  static void DeactivateRoots(const std::vector<Ref<SceneObject>>& roots);
  static void ComponentAdded(Component* c);
  static void EnabledChanged(Component* c);

  static void DestroyObjectNow(SceneObject* object);
  static void DestroyComponentNow(Component* c);

  // End-of-frame step: due deferred destroys, then the graveyard is emptied.
  static void RunDeferred(double gameTime);
  static void EmptyGraveyard();
  static size_t PendingDestroys();

  // Calls a hook under the frame's guard: an exception is logged and the caller goes on.
  template <class F>
  static void Guard(F&& hook);

 private:
  static void Refresh(SceneObject* object, bool parentActive);
  static void MarkTree(SceneObject* object, bool parentActive,
                       std::vector<Ref<SceneObject>>& changed);
  static void RunHooks(SceneObject* object);
  static void BecameActive(Component* c);
  static void BecameInactive(Component* c);
  static void EndComponent(Component* c);
  static void EndTree(SceneObject* object);
  static void LogHookException(const std::exception& e);
};

template <class F>
void Lifecycle::Guard(F&& hook) {
  try {
    hook();
  } catch (const std::exception& e) {
    LogHookException(e);
  }
}

}  // namespace KestoEngine
