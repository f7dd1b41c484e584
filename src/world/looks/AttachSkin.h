// Binding worn objects that are skinned against a skeleton of their own (with the character's
// bone names) to the character: AttachSkin, on the character, gives every skinned mesh of the
// object the character's bones of the same names and makes the object's effect attach points
// follow the bones their parents are named after; AttachSkinObject, on the worn object, keeps
// its own bones so that it can be put back.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kesto/animation/SkinnedMeshRenderer.h"
#include "kesto/assets/Content.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/scene/Component.h"

namespace Corvath {

class AttachSkin final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(AttachSkin, KestoEngine::ScriptComponent)

 public:
  AttachSkin() = default;
  static void Describe(KestoEngine::Fields<AttachSkin>& fields);

  KestoEngine::Handle<KestoEngine::Transform> rootBone;        // own transform when unset
  KestoEngine::Handle<KestoEngine::Transform> headBone;        // root of bound meshes when set
  KestoEngine::Handle<KestoEngine::Transform> attachRootBone;  // root in cut-scene mode
  bool isCG = false;
  KestoEngine::Ref<KestoEngine::Template> attachPrefab;  // made in cut-scene mode
  std::map<std::string, KestoEngine::Handle<KestoEngine::Transform>, std::less<>> boneDict;
  KestoEngine::Handle<KestoEngine::SceneObject> weapon;  // owned: made from attachPrefab
  KestoEngine::Handle<KestoEngine::SceneObject> attachObj;

  void AttachMesh(KestoEngine::SceneObject* obj);
  void ClearMeshes(KestoEngine::SceneObject* obj);
  void SetRootBone(KestoEngine::Transform* bone);
  void ResetRootBone() { SetRootBone(rootBone.TryGet()); }
  KestoEngine::Transform* AttachRootBone() const { return attachRootBone.TryGet(); }
  KestoEngine::Template* AttachPrefab() const { return attachPrefab.get(); }
  void ResetBoneDict();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void DropWeapon();
};

class AttachSkinObject final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(AttachSkinObject, KestoEngine::ScriptComponent)

 public:
  struct Bone {
    KestoEngine::Handle<KestoEngine::SkinnedMeshRenderer> mesh;
    std::vector<KestoEngine::Handle<KestoEngine::Transform>> bones;  // a copy
    KestoEngine::Handle<KestoEngine::Transform> rootBone;
  };
  AttachSkinObject() = default;
  std::vector<Bone> boneList;
  bool boneListMade = false;
  void ResetBone();
  void OnCreate() override;
};

}  // namespace Corvath
