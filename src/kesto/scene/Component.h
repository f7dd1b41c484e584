// Components: the behaviour attached to scene objects, and the hooks the frame calls on them.
//
// A component class overrides the hooks it needs; the frame calls only those (a class without
// OnUpdate costs nothing in the update phase). Creation and enable hooks run inside
// add-component and instantiate, after authored fields are set, once the object is active in a
// loaded scene. The first-frame hook runs once, before the component's first fixed, update or
// late call. An exception from any hook is logged and the frame goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "kesto/base/Callback.h"
#include "kesto/base/objects/EngineObject.h"
#include "kesto/base/objects/Fields.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/scene/routines/Routine.h"

namespace KestoEngine {

class SceneObject;
class Transform;

// The hooks a class may override, as bits of TypeInfo::hooks.
enum HookBits : uint32_t {
  kHookCreate = 1u << 0,
  kHookEnable = 1u << 1,
  kHookFirstFrame = 1u << 2,
  kHookUpdate = 1u << 3,
  kHookLateUpdate = 1u << 4,
  kHookFixedStep = 1u << 5,
  kHookDisable = 1u << 6,
  kHookDestroy = 1u << 7,
  kHookParentChanged = 1u << 8,
  kHookFocus = 1u << 9,
  kHookPause = 1u << 10,
  kHookQuit = 1u << 11,
};

class Component : public EngineObject {
  KESTO_TYPE(Component, EngineObject)

 public:
  // The object this component is on. Throws as for a destroyed object once the component is
  // destroyed, and for a component made on its own (see Exists), which is on none.
  SceneObject* GetSceneObject() const;
  Transform* GetTransform() const;
  // The owner without a check; null once destroyed.
  SceneObject* OwnerOrNull() const noexcept { return owner_; }
  // "name (Type)", with its scene object's name; a component on none has no name.
  std::string ToString() const override;

  // Components that cannot be switched off answer true; Behaviour overrides.
  virtual bool IsEnabled() const { return true; }
  // Enabled and on an object that is active in its hierarchy, inside a loaded scene.
  bool IsActiveAndEnabled() const noexcept { return running_; }
  // A component exists while it is on a scene object. One made on its own (a script's New of a
  // component class) never joins one: it keeps its own values but takes no part in the frame.
  bool Exists() const noexcept override { return owner_ != nullptr && !IsDestroyed(); }

  template <class T>
  T* GetComponent() const;

  // ---- hooks ----------------------------------------------------------------------------------
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnFirstFrame() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnFixedStep() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnParentChanged() {}
  virtual void OnFocus(bool /*focused*/) {}
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnQuit() {}

  // ---- timed routines -------------------------------------------------------------------------
  // Runs the routine at once up to its first wait. Throws when the component is not active and
  // enabled (a routine needs a running owner). The routine ends with the component.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();

  // Runs when the component is destroyed, after OnDestroy: the way a registration elsewhere
  // (a listener, a tween) is dropped with its owner.
  void AtDestroy(Action undo);

  // Which hooks T overrides, from the types of its member pointers.
  template <class T>
  static uint32_t HookMaskOf();

 protected:
  Component() = default;
  // StartRoutine for a routine that also stops when the component stops being active and
  // enabled (disabled, or its object deactivated).
  RoutineHandle StartRoutineWhileActive(Routine routine);

 private:
  friend class SceneObject;
  friend class FrameLoop;
  friend class Routines;
  friend class Lifecycle;
  friend struct FrameLoopAccess;
  void StopActiveOnlyRoutines();

  SceneObject* owner_ = nullptr;  // set while attached; cleared on destruction
  std::vector<Action> atDestroy_;
  std::vector<RoutineHandle> routines_;  // started here and not yet known to be done
  // Lifecycle state, kept by SceneObject and FrameLoop.
  bool created_ = false;  // OnCreate has run
  bool running_ = false;  // OnEnable has run without a matching OnDisable
  bool started_ = false;  // OnFirstFrame has run
  bool queued_ = false;   // waiting for its first-frame call
  // Slots in the frame's phase lists; -1 when not listed.
  int32_t slots_[3] = {-1, -1, -1};
};

// A component that can be switched off.
class Behaviour : public Component {
  KESTO_TYPE(Behaviour, Component)

 public:
  bool IsEnabled() const override { return enabled_; }
  // Runs OnEnable / OnDisable when the change makes the component (in)active.
  void SetEnabled(bool on);

  static void Describe(Fields<Behaviour>& fields);

 protected:
  Behaviour() = default;

 private:
  friend class SceneObject;
  bool enabled_ = true;
};

// The base of the game's own components.
class ScriptComponent : public Behaviour {
  KESTO_TYPE(ScriptComponent, Behaviour)

 public:
  // Calls `call` once `time` seconds of game time have passed, then every `repeatRate` seconds,
  // in the routine phase (never inside this call). The calls end when the component is
  // disabled, its object deactivated or the component destroyed, and when `call` returns false.
  // An exception from a call is logged and the calls go on. Throws when the component is not
  // active and enabled, or when repeatRate is not above 0.
  RoutineHandle InvokeRepeating(std::function<bool()> call, float time, float repeatRate);

 protected:
  ScriptComponent() = default;
};

template <class T>
uint32_t Component::HookMaskOf() {
  uint32_t mask = 0;
  auto own = [&](auto member, auto base, uint32_t bit) {
    if (!std::is_same_v<decltype(member), decltype(base)>) mask |= bit;
  };
  own(&T::OnCreate, &Component::OnCreate, kHookCreate);
  own(&T::OnEnable, &Component::OnEnable, kHookEnable);
  own(&T::OnFirstFrame, &Component::OnFirstFrame, kHookFirstFrame);
  own(&T::OnUpdate, &Component::OnUpdate, kHookUpdate);
  own(&T::OnLateUpdate, &Component::OnLateUpdate, kHookLateUpdate);
  own(&T::OnFixedStep, &Component::OnFixedStep, kHookFixedStep);
  own(&T::OnDisable, &Component::OnDisable, kHookDisable);
  own(&T::OnDestroy, &Component::OnDestroy, kHookDestroy);
  own(&T::OnParentChanged, &Component::OnParentChanged, kHookParentChanged);
  own(&T::OnFocus, &Component::OnFocus, kHookFocus);
  own(&T::OnPause, &Component::OnPause, kHookPause);
  own(&T::OnQuit, &Component::OnQuit, kHookQuit);
  return mask;
}

}  // namespace KestoEngine
