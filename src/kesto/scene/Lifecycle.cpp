#include "kesto/scene/Lifecycle.h"

#include <algorithm>
#include <vector>

#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace KestoEngine {
namespace {

struct Pending {
  Ref<Object> object;
  double due;  // game time; 0 for the end of the current frame
};

struct State {
  std::vector<Pending> pending;
  std::vector<Ref<Object>> graveyard;
  double now = 0;
};

State& S() {
  static State s;
  return s;
}

// Pending destroys and the dead go with the engine, not with the process's static objects.
const bool released = [] {
  Shutdown::Register([] {
    S().pending.clear();
    Lifecycle::EmptyGraveyard();
  });
  return true;
}();

bool Has(const Component* c, uint32_t hook) { return (c->Type().hooks & hook) != 0; }

}  // namespace

void Lifecycle::LogHookException(const std::exception& e) { Log::Exception(e); }

// ---- activation -------------------------------------------------------------------------------

void Lifecycle::Refresh(SceneObject* o) {
  bool parentActive =
      o->parent_ ? o->parent_->activeInHierarchy_ : (o->scene_ && o->scene_->IsLoaded());
  Refresh(o, parentActive);
}

void Lifecycle::RefreshRoots(const std::vector<Ref<SceneObject>>& roots) {
  std::vector<Ref<SceneObject>> changed;
  for (const Ref<SceneObject>& root : roots)
    MarkTree(root.get(), root->scene_ && root->scene_->IsLoaded(), changed);
  for (const Ref<SceneObject>& object : changed) RunHooks(object.get());
}

void Lifecycle::DeactivateRoots(const std::vector<Ref<SceneObject>>& roots) {
  std::vector<Ref<SceneObject>> changed;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    SceneObject* root = it->get();
    if (root->IsDestroyed() || !root->activeInHierarchy_) continue;
    root->activeSelf_ = false;
    MarkTree(root, false, changed);
  }
  for (const Ref<SceneObject>& object : changed) RunHooks(object.get());
}

// Two passes: first the whole subtree takes its new state, then the hooks run, object by object
// in depth-first order. So a creation or enable hook sees its children already active (a lookup
// of active objects finds them), and a disable hook sees them already inactive.
void Lifecycle::Refresh(SceneObject* o, bool parentActive) {
  std::vector<Ref<SceneObject>> changed;
  MarkTree(o, parentActive, changed);
  for (const Ref<SceneObject>& object : changed) RunHooks(object.get());
}

void Lifecycle::MarkTree(SceneObject* o, bool parentActive,
                         std::vector<Ref<SceneObject>>& changed) {
  if (o->IsDestroyed()) return;
  const bool active = parentActive && o->activeSelf_;
  if (active == o->activeInHierarchy_) return;  // its subtree follows from it, unchanged too
  o->activeInHierarchy_ = active;
  changed.emplace_back(o);
  for (const Ref<SceneObject>& child : o->children_) MarkTree(child.get(), active, changed);
}

void Lifecycle::RunHooks(SceneObject* o) {
  if (o->IsDestroyed()) return;
  const bool active = o->activeInHierarchy_;
  // Index loop: hooks may add or remove components while we walk.
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Ref<Component> c = o->components_[i];
    if (o->activeInHierarchy_ != active) return;  // a hook switched the object again
    if (active)
      BecameActive(c.get());
    else
      BecameInactive(c.get());
  }
}

void Lifecycle::BecameActive(Component* c) {
  if (c->IsDestroyed() || !c->owner_) return;
  if (!c->created_) {
    c->created_ = true;
    if (Has(c, kHookCreate)) Guard([c] { c->OnCreate(); });
    if (c->IsDestroyed() || !c->owner_ || !c->owner_->activeInHierarchy_) return;
  }
  if (!c->IsEnabled() || c->running_) return;
  c->running_ = true;
  if (Has(c, kHookEnable)) Guard([c] { c->OnEnable(); });
  if (!c->running_) return;  // disabled again inside OnEnable
  if (!c->started_)
    FrameLoop::QueueFirstFrame(c);
  else
    FrameLoop::List(c);
}

void Lifecycle::BecameInactive(Component* c) {
  if (!c->running_) return;
  c->running_ = false;
  FrameLoop::Unlist(c);
  c->StopActiveOnlyRoutines();
  if (Has(c, kHookDisable)) Guard([c] { c->OnDisable(); });
}

void Lifecycle::ComponentAdded(Component* c) {
  if (c->owner_->activeInHierarchy_) BecameActive(c);
}

void Lifecycle::EnabledChanged(Component* c) {
  if (!c->owner_ || !c->owner_->activeInHierarchy_) return;
  if (c->IsEnabled())
    BecameActive(c);
  else
    BecameInactive(c);
}

// ---- destruction ------------------------------------------------------------------------------

void Lifecycle::EndComponent(Component* c) {
  if (c->IsDestroyed()) return;
  if (c->created_ && Has(c, kHookDestroy)) Guard([c] { c->OnDestroy(); });
  auto undo = std::move(c->atDestroy_);
  c->atDestroy_.clear();
  for (auto& u : undo) Guard([&u] { u(); });
  c->StopAllRoutines();
  c->EndLife();
  if (auto* t = As<Transform>(c)) {
    // A dead transform has no children, as it had none once its owner was gone before the
    // counts were kept: hooks that run while the rest of the tree ends see it so.
    t->childCount_ = 0;
    t->children_.clear();
    Transform::LifeEnded();
  }
  c->owner_ = nullptr;
  S().graveyard.emplace_back(c);
}

void Lifecycle::EndTree(SceneObject* o) {
  for (size_t i = 0; i < o->components_.size(); ++i) EndComponent(o->components_[i].get());
  for (size_t i = 0; i < o->children_.size(); ++i) {
    Ref<SceneObject> child = o->children_[i];
    if (!child->IsDestroyed()) EndTree(child.get());
  }
  o->EndLife();
  S().graveyard.emplace_back(o);
  o->children_.clear();
  o->ChildrenChanged();
  o->components_.clear();
  o->transform_ = nullptr;
}

void Lifecycle::DestroyObjectNow(SceneObject* o) {
  if (!o || o->IsDestroyed()) return;
  Ref<SceneObject> keep(o);
  if (o->activeInHierarchy_) {
    o->activeSelf_ = false;
    Refresh(o);  // OnDisable for the whole subtree
  }
  if (o->IsDestroyed()) return;  // a disable hook destroyed it already
  // Unlink from the parent or the scene.
  auto unlink = [o](std::vector<Ref<SceneObject>>& list) {
    auto it = std::find(list.begin(), list.end(), Ref<SceneObject>(o));
    if (it != list.end()) list.erase(it);
  };
  if (o->parent_) {
    unlink(o->parent_->children_);
    o->parent_->ChildrenChanged();
  } else if (o->scene_)
    unlink(o->scene_->roots_);
  o->parent_ = nullptr;
  if (auto* t = o->GetTransform()) t->parent_ = nullptr;
  EndTree(o);
}

void Lifecycle::DestroyComponentNow(Component* c) {
  if (!c || c->IsDestroyed()) return;
  if (c->Is<Transform>())
    throw InvalidOperationException(
        "Destroying the transform component is not permitted. Destroy the scene object instead.");
  Ref<Component> keep(c);
  SceneObject* o = c->owner_;
  BecameInactive(c);
  EndComponent(c);
  if (o) {
    auto& list = o->components_;
    auto it = std::find(list.begin(), list.end(), keep);
    if (it != list.end()) list.erase(it);
  }
}

void Destroy(Object* object, float delay) {
  if (!object || object->IsDestroyed()) return;
  // Refused now, where the caller can hear it, rather than at the end of the frame.
  if (!As<EngineObject>(object))
    throw ArgumentException(std::string("cannot destroy an object of type ") + object->Type().name);
  double due = delay > 0 ? S().now + delay : 0;
  S().pending.push_back({Ref<Object>(object), due});
}

void DestroyImmediate(Object* object) {
  if (!object || object->IsDestroyed()) return;
  if (auto* o = As<SceneObject>(object))
    Lifecycle::DestroyObjectNow(o);
  else if (auto* c = As<Component>(object))
    Lifecycle::DestroyComponentNow(c);
  else if (auto* e = As<EngineObject>(object))
    e->DestroyNow();
  else
    throw ArgumentException(std::string("cannot destroy an object of type ") + object->Type().name);
}

void Lifecycle::RunDeferred(double gameTime) {
  auto& s = S();
  s.now = gameTime;
  if (s.pending.empty()) return;
  // Destroys may queue more; those wait for the next frame.
  std::vector<Pending> due;
  for (auto& p : s.pending)
    if (p.due <= gameTime) due.push_back(p);
  std::erase_if(s.pending, [gameTime](const Pending& p) { return p.due <= gameTime; });
  for (auto& p : due) Guard([&p] { DestroyImmediate(p.object.get()); });
}

void Lifecycle::EmptyGraveyard() {
  auto& g = S().graveyard;
  // Releasing may free objects whose destructors free more; swap out first.
  std::vector<Ref<Object>> dead;
  dead.swap(g);
  dead.clear();
  if (g.empty()) g.swap(dead);  // keep the capacity for the next frame
}

size_t Lifecycle::PendingDestroys() { return S().pending.size(); }

}  // namespace KestoEngine
