/*
 * Swaps the bones of worn skinned meshes for the character's by looking their names up in
 * boneDict. That dictionary is filled on creation and only read by AttachMesh, so ResetBoneDict
 * has to run again after the skeleton or rootBone changes. In cut-scene mode the component also
 * makes its worn object on enable and destroys it on disable. AttachSkinObject saves the original
 * bones when it is created, which must happen before the binding for ResetBone to bring them back.
 */
#include "world/looks/AttachSkin.h"

#include <string>

#include "kesto/base/Log.h"
#include "kesto/scene/Instantiate.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "world/effects/AttachPoints.h"

using namespace KestoEngine;

namespace Corvath {

KESTO_DEFINE_TYPE(AttachSkin)
KESTO_DEFINE_TYPE(AttachSkinObject)

namespace {

// The active components of type T under obj (obj included), in hierarchy order.
template <class T>
std::vector<T*> Under(SceneObject* obj) {
  std::vector<Component*> found;
  obj->GetComponentsInChildren(TypeOf<T>(), false, found);
  std::vector<T*> out;
  for (Component* c : found) out.push_back(static_cast<T*>(c));
  return out;
}

}  // namespace

void AttachSkin::Describe(Fields<AttachSkin>& f) {
  f.Add("rootBone", &AttachSkin::rootBone, "the root of the bones; unset: its own transform")
      .Add("headBone", &AttachSkin::headBone, "the root of bound meshes when set")
      .Add("attachRootBone", &AttachSkin::attachRootBone, "the root in cut-scene mode when set")
      .Add("isCG", &AttachSkin::isCG, "cut-scene mode: makes its own object from attachPrefab")
      .Add("attachPrefab", &AttachSkin::attachPrefab, "the template made in cut-scene mode");
}

void AttachSkin::OnCreate() { ResetBoneDict(); }

void AttachSkin::ResetBoneDict() {
  if (!rootBone) rootBone = GetTransform();
  boneDict.clear();
  // Depth first; a name met again is skipped with its whole subtree.
  std::vector<Transform*> stack{rootBone.get()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (!boneDict.emplace(t->GetSceneObject()->GetName(), t).second) continue;
    // Pushed last to first so that the first child is popped first; among bones of the same name,
    // the earliest in hierarchy order is the one kept.
    for (int i = t->ChildCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
  }
}

void AttachSkin::AttachMesh(SceneObject* obj) {
  if (!obj) throw ArgumentNullException("AttachSkin.AttachMesh: the object is nil");
  obj->CheckAlive();
  // Remembered for SetRootBone, which works on the object attached last.
  attachObj = obj;
  // The cut-scene root wins over headBone, and headBone over rootBone. The choice affects the
  // renderers' root alone; bones are looked up in the same dictionary either way.
  Transform* root = isCG && attachRootBone ? attachRootBone.get()
                    : headBone             ? headBone.get()
                                           : rootBone.TryGet();
  for (SkinnedMeshRenderer* r : Under<SkinnedMeshRenderer>(obj)) {
    // Sized like the old list and filled by index, because a mesh refers to its bones by position.
    // If the second of three names is unknown, the result is first, empty, third, and the third
    // does not move up.
    std::vector<Handle<Transform>> bones(r->bones.size());
    for (size_t i = 0; i < r->bones.size(); ++i) {
      Transform* source = r->bones[i].TryGet();
      if (!source) {
        Log::Warning("The skinned mesh missing a bone at index: {}", i);
        continue;
      }
      auto it = boneDict.find(source->GetSceneObject()->GetName());
      if (it == boneDict.end()) {
        Log::Error("Can not find the bone: {}", source->GetSceneObject()->GetName());
        continue;
      }
      bones[i] = it->second;
    }
    r->bones = std::move(bones);
    r->rootBone = root;
  }
  for (GameObjectAttach* a : Under<GameObjectAttach>(obj)) {
    Transform* parent = a->GetTransform()->GetParent();
    const std::string name = parent ? parent->GetSceneObject()->GetName() : std::string();
    auto it = boneDict.find(name);
    if (it == boneDict.end() || !it->second) {
      Log::Error("Error bone name: {}", name);
      return;
    }
    // An existing follower is reused, so attaching the same object again retargets it instead of
    // adding a second one.
    auto* follow = a->GetSceneObject()->GetComponent<AttachTransform>();
    if (!follow) follow = a->GetSceneObject()->AddComponent<AttachTransform>();
    follow->target = it->second;
  }
}

// Depends on an AttachSkinObject on obj itself; without one the meshes keep the character's bones.
void AttachSkin::ClearMeshes(SceneObject* obj) {
  if (!obj) return;
  if (auto* keeper = obj->GetComponent<AttachSkinObject>()) keeper->ResetBone();
}

void AttachSkin::SetRootBone(Transform* bone) {
  SceneObject* obj = attachObj.TryGet();
  if (!obj) return;
  for (SkinnedMeshRenderer* r : Under<SkinnedMeshRenderer>(obj)) r->rootBone = bone;
}

void AttachSkin::OnEnable() {
  if (!isCG) return;
  if (!weapon && attachPrefab) {
    Ref<SceneObject> made = attachPrefab->Instantiate();
    weapon = made.get();
  }
  if (SceneObject* w = weapon.TryGet()) AttachMesh(w);
}

// Runs on disable and again on destroy; the reset handle makes the second call do nothing.
void AttachSkin::DropWeapon() {
  if (SceneObject* w = weapon.TryGet()) Destroy(w);
  weapon.reset();
}

void AttachSkin::OnDisable() { DropWeapon(); }
void AttachSkin::OnDestroy() { DropWeapon(); }

void AttachSkinObject::OnCreate() {
  // The list is saved once. Saving again after AttachMesh would record the character's bones as
  // the object's own.
  if (boneListMade) return;
  boneListMade = true;
  for (SkinnedMeshRenderer* r : Under<SkinnedMeshRenderer>(GetSceneObject()))
    boneList.push_back({r, r->bones, r->rootBone});
}

void AttachSkinObject::ResetBone() {
  for (Bone& b : boneList) {
    SkinnedMeshRenderer* r = b.mesh.TryGet();
    if (!r) continue;
    // Copied, not moved, so the object can be attached and put back any number of times.
    r->bones = b.bones;
    r->rootBone = b.rootBone;
  }
}

}  // namespace Corvath
