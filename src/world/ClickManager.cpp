/*
 * Turns a simple tap into at most one result: a click on the nearest owner, or a ground hit passed
 * to the listeners. Each Clickable gathers its colliders on creation and joins its owner's list,
 * through which the owner switches all its parts. The manager's handler casts against the
 * clickable layer first, finds the owner through the part that was hit, and tries the ground only
 * when no owner turns up.
 */
#include "world/ClickManager.h"

#include <array>

#include "kesto/gestures/TouchGestures.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/physics/Collider.h"
#include "kesto/physics/Physics.h"
#include "kesto/scene/SceneObject.h"
#include "world/GameLayers.h"

using namespace KestoEngine;

namespace Corvath {

KESTO_DEFINE_TYPE(ClickableObject)
KESTO_DEFINE_TYPE(Clickable)
KESTO_DEFINE_TYPE(ClickManager)

namespace {
// The manager created last; Instance answers null once it is no longer alive.
ClickManager* instance = nullptr;
// Two buffers for every tap of the process.
std::array<PhysicsHit, ClickManager::kHits> clickableHits;
std::array<PhysicsHit, ClickManager::kHits> sceneHits;
}  // namespace

// ---- owners and parts ---------------------------------------------------------------------------

void ClickableObject::Describe(Fields<ClickableObject>& fields) {
  fields.Add("clickable", &ClickableObject::clickable, "its parts' colliders take clicks");
}

void ClickableObject::SetClickable(bool enabled) {
  clickable = enabled;
  for (Clickable* part : clickables_) part->SetClickable(enabled);
}

// The part takes on the owner's present switch before it is listed, so one created under a
// disabled owner starts with its colliders off. The returned iterator stays valid while other
// parts come and go, as std::list guarantees.
ClickableObject::Node ClickableObject::AddClickable(Clickable* part) {
  part->SetClickable(clickable);
  clickables_.push_back(part);
  return std::prev(clickables_.end());
}

void ClickableObject::RemoveClickable(Node node) { clickables_.erase(node); }

void ClickableObject::TriggerClick() {
  if (clickListener_) clickListener_();
}

void ClickableObject::OnDestroy() {
  // Parts that outlive their owner must not reach back into its list.
  for (Clickable* part : clickables_) part->registered_ = false;
  clickables_.clear();
  clickListener_ = {};
}

void Clickable::Describe(Fields<Clickable>& fields) {
  fields.Add("owner", &Clickable::owner, "the clickable object this part belongs to");
}

// The reference may still point at a destroyed owner, so users of the owner go through this check
// and get null instead.
ClickableObject* Clickable::Owner() const { return Alive(owner.get()) ? owner.get() : nullptr; }

void Clickable::SetClickable(bool enabled) {
  for (const Ref<Collider>& c : colliders_)
    if (Alive(c.get())) c->SetEnabled(enabled);
}

void Clickable::OnCreate() {
  std::vector<Component*> found;
  GetSceneObject()->GetComponents(TypeOf<Collider>(), found);
  // The colliders must be gathered before AddClickable, which switches them at once. A collider
  // added to the object later is not in this list and is not switched.
  for (Component* c : found) colliders_.emplace_back(static_cast<Collider*>(c));
  if (ClickableObject* o = Owner()) {
    node_ = o->AddClickable(this);
    registered_ = true;
  }
}

void Clickable::OnDestroy() {
  // The owner clears registered_ when it is destroyed first, because node_ is invalid once its
  // list has been emptied.
  if (ClickableObject* o = Owner(); o && registered_) o->RemoveClickable(node_);
  registered_ = false;
}

// ---- the picker ---------------------------------------------------------------------------------

ClickManager* ClickManager::Instance() { return Alive(instance) ? instance : nullptr; }

void ClickManager::OnCreate() {
  instance = this;
  lookCamera_ = Ref<Camera>(GetSceneObject()->GetComponent<Camera>());
  TouchGestures::On_SimpleTap +=
      TouchGestures::SimpleTapHandler::Bind<&ClickManager::HandleOnTap>(this);
  subscribed_ = true;
}

void ClickManager::OnDestroy() {
  // An older manager going away leaves a newer one in place.
  if (instance == this) instance = nullptr;
  if (subscribed_)
    TouchGestures::On_SimpleTap -=
        TouchGestures::SimpleTapHandler::Bind<&ClickManager::HandleOnTap>(this);
  subscribed_ = false;
  clickGroundEvent_ = {};
}

ClickManager::ClickGroundDelegate ClickManager::ListenClickGround(
    const ClickGroundDelegate& listener) {
  clickGroundEvent_ += listener;
  return clickGroundEvent_;
}

void ClickManager::UnlistenClickGround(const ClickGroundDelegate& listener) {
  clickGroundEvent_ -= listener;
}

void ClickManager::HandleOnTap(Gesture* gesture) {
  if (!gesture || !Alive(lookCamera_.get()) || IsDestroyed()) return;
  // Brings the colliders up to date with transforms changed since the last physics step, so the
  // ray meets objects where they now stand.
  Physics::SyncTransforms();
  const Ray ray = lookCamera_->ScreenPointToRay({gesture->position.x, gesture->position.y, 0});

  const int n = Physics::RaycastNonAlloc(ray, clickableHits, Physics::kInfinity,
                                         GameLayers::MaskOf(GameLayers::Clickable()));
  ClickableObject* winner = nullptr;
  float best = 0;
  // Hits come in no dependable order, so the smallest distance is searched for. Hits without a
  // live owner do not compete: with an ownerless part at 2 and owned ones at 7 and 5, the one at 5
  // wins.
  for (int i = 0; i < n; ++i) {
    const PhysicsHit& h = clickableHits[static_cast<size_t>(i)];
    if (!h.collider || !h.collider->OwnerOrNull()) continue;
    auto* part = h.collider->GetSceneObject()->GetComponent<Clickable>();
    ClickableObject* owner = part ? part->Owner() : nullptr;
    if (!owner) continue;
    if (!winner || h.distance < best) {
      winner = owner;
      best = h.distance;
    }
  }
  // An owner ends the tap even if it has no click listener; the ground is then not tried.
  if (winner) {
    winner->TriggerClick();
    return;
  }

  const int m = Physics::RaycastNonAlloc(ray, sceneHits, Physics::kInfinity,
                                         GameLayers::MaskOf(GameLayers::Walkable()));
  const PhysicsHit* ground = nullptr;
  for (int i = 0; i < m; ++i)
    if (!ground || sceneHits[static_cast<size_t>(i)].distance < ground->distance)
      ground = &sceneHits[static_cast<size_t>(i)];
  if (!ground || !clickGroundEvent_) return;
  // Calling a copy lets a listener add or remove ground listeners without changing the chain being
  // run.
  const ClickGroundDelegate chain = clickGroundEvent_;
  chain(tolk::RaycastHit{ground->point, ground->normal, ground->distance, ground->collider});
}

}  // namespace Corvath
