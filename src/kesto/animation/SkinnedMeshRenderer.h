// A mesh deformed by bones on the GPU. Each frame it is drawn, the renderer works out one matrix
// a bone, from the bone's world matrix and its bind pose, relative to the root bone, and hands
// them to the draw in its run of the float texture all skinned draws share (SkinPoses); the
// skinned shader variant blends them. A bone slot may be
// empty and there may be more bones than bind poses: an empty slot, or a bind pose without a
// bone, leaves its vertices where the bind pose put them; bones past the bind poses are unused.
#pragma once

#include <vector>

#include "kesto/animation/SkinPoses.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/textures/Texture.h"

namespace KestoEngine {

// How many bones a vertex follows: Auto is the current quality level's skin weights.
enum class SkinQuality : uint8_t { Auto = 0, Bone1 = 1, Bone2 = 2, Bone4 = 4 };

class SkinnedMeshRenderer : public Renderer {
  KESTO_TYPE(SkinnedMeshRenderer, Renderer)

 public:
  SkinnedMeshRenderer();
  ~SkinnedMeshRenderer() override;
  static void Describe(Fields<SkinnedMeshRenderer>& fields);

  Ref<Mesh> sharedMesh;
  std::vector<Handle<Transform>> bones;
  Handle<Transform> rootBone;  // the space the matrices are in; this object's when unset
  SkinQuality quality = SkinQuality::Auto;
  bool skinnedMotionVectors = false;
  // The box in the root bone's space; the mesh's own box when left empty.
  Bounds localBounds;

  // Bones a vertex follows under `quality`: 1, 2 or 4.
  int BonesPerVertex() const;
  // The skinned mesh as it stands now, on the CPU, in this renderer's own space.
  void BakeMesh(Mesh& out);
  // One matrix a bind pose, root-bone relative, as the last draw (or a call here) computed them.
  const std::vector<glm::mat4>& SkinMatrices();

  // Bones taken from an optimized animator's rig by index (-1 for an empty slot), in place of
  // `bones`; Unbind goes back to `bones`.
  void BindToRig(class Animator* animator, std::vector<int> indices);
  void UnbindRig();
  const std::vector<int>& RigBones() const noexcept { return rigBones_; }
  // The animator whose rig's recorded worlds (BoneRig::CurrentWorlds) the matrices take in place
  // of their bones' transforms, wherever those worlds still hold. An animator binds the skinned
  // meshes under it; one it has not bound looks for an animator on its object or above, once.
  void TakeWorldsFrom(class Animator* animator);

  // The texture the draws read the skin matrices from (shared by every skinned renderer); every
  // pass that draws the renderer sets them, and a pose is sent to the GPU once.
  const FloatTexture& BoneTexture() const noexcept { return poses_->Texture(); }

  Mesh* MeshFor(const Camera* camera) override;
  // The box is the mesh's (or localBounds) at the root's matrix, whatever the pose.
  bool BoxNeedsNoCamera() const override { return true; }
  glm::mat4 LocalToWorld() override;
  // Gives back the run of the shared texture; the next draw takes one again.
  void OnDisable() override;

 protected:
  Bounds ComputeWorldBounds() override;
  Bounds ComputeBoundsOf(const Mesh&, const glm::mat4&) override { return ComputeWorldBounds(); }

 private:
  Transform* Root();
  void ComputeMatrices();
  // The rig whose recorded worlds hold, with `current` filled; null for none.
  const class BoneRig* CurrentRig(std::vector<uint8_t>& current);
  Handle<class Animator> rig_;
  std::vector<int> rigBones_;
  Handle<class Animator> worldsFrom_;
  bool worldsSought_ = false;
  // A bone slot's index in worldsFrom_'s rig, kept while the slot holds the same bone and the
  // rig the same build.
  struct RigSlot {
    Handle<Transform> bone;
    int index = -1;
  };
  std::vector<RigSlot> rigSlots_;
  uint32_t rigSlotsFor_ = 0;  // the rig's generation
  void FreeRun();
  std::vector<glm::mat4> matrices_;
  Ref<SkinPoses> poses_;  // the store the run is in
  int run_ = 0;           // the run's first bone
  int runBones_ = 0;      // its length; 0 while the renderer holds none
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::SkinQuality, {"Auto", 0}, {"Bone1", 1}, {"Bone2", 2}, {"Bone4", 4})
