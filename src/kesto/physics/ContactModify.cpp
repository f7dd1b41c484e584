/*
 * Lets a handler drop contact points after Bullet has found them and before it solves them.
 * ModifyContacts wraps each manifold whose colliders ask for it in a pair, hands the list to the
 * handler, then applies the drops. IgnoreContact only marks a point, so indices hold still until
 * Apply removes the marked ones from the manifold. The list closes when ModifyContacts ends, since
 * the manifolds belong to Bullet.
 */
#include "kesto/physics/ContactModify.h"

#include <btBulletDynamicsCommon.h>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Log.h"
#include "kesto/physics/Collider.h"
#include "kesto/physics/PhysicsWorld.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(PhysicsScene)
KESTO_DEFINE_TYPE(ModifiableContactPairs)

namespace {
Ref<PhysicsScene>& DefaultScene() {
  static Ref<PhysicsScene> scene;
  return scene;
}
}  // namespace

PhysicsScene* PhysicsScene::Default() {
  Ref<PhysicsScene>& s = DefaultScene();
  if (!s || !s->valid_) s = MakeRef<PhysicsScene>();
  return s.get();
}

// Clears the flag before letting go of the scene, so code that still holds a reference sees
// IsValid turn false. The next Default call makes a fresh one.
void PhysicsScene::Invalidate() {
  if (DefaultScene()) DefaultScene()->valid_ = false;
  DefaultScene() = nullptr;
}

ModifiableContactPair::ModifiableContactPair(Collider* a, Collider* b,
                                             btPersistentManifold* manifold)
    : a_(a), b_(b), manifold_(manifold), ignored_(manifold->getNumContacts(), false) {}

void ModifiableContactPair::Check(int i) const {
  if (i < 0 || i >= ContactCount())
    throw ArgumentOutOfRangeException("contact index " + std::to_string(i) + " outside 0.." +
                                      std::to_string(ContactCount() - 1));
}

// Bullet keeps the first collider as body 0 of the manifold, or swaps them: the sign follows.
Vector3 ModifiableContactPair::GetPoint(int i) const {
  Check(i);
  const btManifoldPoint& p = manifold_->getContactPoint(i);
  const bool first = PhysicsWorld::ColliderOf(manifold_->getBody0()) == a_;
  const btVector3& w = first ? p.getPositionWorldOnA() : p.getPositionWorldOnB();
  return Vector3(w.x(), w.y(), w.z());
}

Vector3 ModifiableContactPair::GetNormal(int i) const {
  Check(i);
  // Bullet's normal points from body 1 towards body 0.
  const btVector3& n = manifold_->getContactPoint(i).m_normalWorldOnB;
  const float sign = PhysicsWorld::ColliderOf(manifold_->getBody0()) == a_ ? 1.0f : -1.0f;
  return Vector3(n.x(), n.y(), n.z()) * sign;
}

float ModifiableContactPair::GetSeparation(int i) const {
  Check(i);
  return manifold_->getContactPoint(i).getDistance();
}

void ModifiableContactPair::IgnoreContact(int i) {
  Check(i);
  ignored_[static_cast<size_t>(i)] = true;
}

bool ModifiableContactPair::IsIgnored(int i) const {
  Check(i);
  return ignored_[static_cast<size_t>(i)];
}

void ModifiableContactPair::Apply() {
  // Runs from the last index down because Bullet fills a removed slot with the last point. With
  // points 1 and 3 of four ignored, 3 goes first, then point 2 moves into slot 1, and index 0 has
  // not shifted.
  for (int i = ContactCount() - 1; i >= 0; --i)
    if (ignored_[static_cast<size_t>(i)]) manifold_->removeContactPoint(i);
}

int ModifiableContactPairs::Length() const {
  if (!open_) throw InvalidOperationException("the contact pairs belong to a finished step");
  return static_cast<int>(pairs_.size());
}

ModifiableContactPair& ModifiableContactPairs::At(int i) {
  // Length throws once the list is closed, and the message calls it too, so a closed list reports
  // InvalidOperationException even for a negative index.
  if (i < 0 || i >= Length())
    throw ArgumentOutOfRangeException("contact pair " + std::to_string(i) + " outside 0.." +
                                      std::to_string(Length() - 1));
  return pairs_[static_cast<size_t>(i)];
}

void ModifyContacts(const ContactModifyHandler& handler,
                    const std::vector<btPersistentManifold*>& manifolds) {
  if (!handler) return;
  Ref<ModifiableContactPairs> pairs = MakeRef<ModifiableContactPairs>();
  for (btPersistentManifold* m : manifolds) {
    if (m->getNumContacts() == 0) continue;
    Collider* a = PhysicsWorld::ColliderOf(m->getBody0());
    Collider* b = PhysicsWorld::ColliderOf(m->getBody1());
    if (!a || !b || !(a->hasModifiableContacts || b->hasModifiableContacts)) continue;
    pairs->Pairs().emplace_back(a, b, m);
  }
  if (pairs->Pairs().empty()) return;
  // Declared after the reference, so it is destroyed first, while the list still exists. It closes
  // the list after Apply, or when an exception gets past the catch.
  struct CloseAfter {
    ModifiableContactPairs& p;
    ~CloseAfter() { p.Close(); }
  } close{*pairs};
  // A failing handler must not unwind through the solver: it is logged, and what it dropped
  // before it failed stays dropped.
  try {
    handler(PhysicsScene::Default(), pairs.get());
  } catch (const std::exception& e) {
    Log::Error("[Physics] ContactModifyEvent: {}", e.what());
  }
  for (ModifiableContactPair& p : pairs->Pairs()) p.Apply();
}

}  // namespace KestoEngine
