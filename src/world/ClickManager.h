// Tap picking: a simple tap on the screen selects a clickable object, or else a point on the
// walkable ground. The manager sits on the world camera's object and hears the gesture
// library's simple tap; it casts the tap's ray against the clickable layer, then against the
// walkable one, and tells the clicked object's owner or the ground listeners.
#pragma once

#include <list>
#include <vector>

#include "kesto/base/Callback.h"
#include "kesto/scene/Component.h"
#include "tolk/values/ValueKinds.h"

namespace KestoEngine {
class Camera;
class Collider;
class Gesture;
}  // namespace KestoEngine

namespace Corvath {

class Clickable;

// Owns a group of clickable parts: their click listener and an on/off switch for all of them.
class ClickableObject final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ClickableObject, KestoEngine::ScriptComponent)

 public:
  using Node = std::list<Clickable*>::iterator;
  ClickableObject() = default;
  static void Describe(KestoEngine::Fields<ClickableObject>& fields);

  bool clickable = true;

  void SetClickListener(KestoEngine::Action listener) { clickListener_ = std::move(listener); }
  void SetClickable(bool enabled);
  Node AddClickable(Clickable* part);
  void RemoveClickable(Node node);
  void TriggerClick();
  bool HasListener() const { return static_cast<bool>(clickListener_); }
  size_t PartCount() const { return clickables_.size(); }

  void OnDestroy() override;

 private:
  std::list<Clickable*> clickables_;
  KestoEngine::Action clickListener_;
};

// One tappable part of a ClickableObject: the colliders on its own object.
class Clickable final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(Clickable, KestoEngine::ScriptComponent)

 public:
  Clickable() = default;
  static void Describe(KestoEngine::Fields<Clickable>& fields);

  // Used for picking; set after creation it does not join the owner's list.
  KestoEngine::Ref<ClickableObject> owner;
  ClickableObject* Owner() const;
  void SetOwner(ClickableObject* o) { owner = KestoEngine::Ref<ClickableObject>(o); }
  void SetClickable(bool enabled);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  friend class ClickableObject;
  std::vector<KestoEngine::Ref<KestoEngine::Collider>> colliders_;
  ClickableObject::Node node_{};
  bool registered_ = false;
};

class ClickManager final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ClickManager, KestoEngine::ScriptComponent)

 public:
  struct ClickGroundTag {};
  using ClickGroundDelegate = KestoEngine::Callback<ClickGroundTag, void(tolk::RaycastHit)>;
  static constexpr int kHits = 20;

  ClickManager() = default;

  static ClickManager* Instance();
  // Adds a ground listener; answers the whole chain after the addition.
  ClickGroundDelegate ListenClickGround(const ClickGroundDelegate& listener);
  // Removes the last run of the given listener's entries from the chain.
  void UnlistenClickGround(const ClickGroundDelegate& listener);
  void HandleOnTap(KestoEngine::Gesture* gesture);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  KestoEngine::Ref<KestoEngine::Camera> lookCamera_;
  ClickGroundDelegate clickGroundEvent_;
  bool subscribed_ = false;
};

}  // namespace Corvath
