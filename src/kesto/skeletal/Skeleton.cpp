/*
 * Holds the pose arithmetic of a skeleton. Construction sizes bones and slots to match the data,
 * index for index, then fills in the setup pose and its world transforms. Later changes to local
 * values show in world space only after UpdateWorldTransform runs again.
 */
#include "kesto/skeletal/Skeleton.h"

#include <cmath>

#include "kesto/base/Exceptions.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Skeleton)

Skeleton::Skeleton(Ref<SkeletonData> data) : data_(std::move(data)) {
  if (!data_) throw ArgumentNullException("skeletonData");
  bones.resize(data_->bones.size());
  slots.resize(data_->slots.size());
  SetToSetupPose();
  UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
  if (!data_) return;
  for (size_t i = 0; i < bones.size(); ++i) {
    const BoneData& b = data_->bones[i];
    bones[i].x = b.x, bones[i].y = b.y, bones[i].rotation = b.rotation;
    bones[i].scaleX = b.scaleX, bones[i].scaleY = b.scaleY;
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    const SlotData& s = data_->slots[i];
    slots[i].color = s.color;
    // The skin is looked up now, so a later SetSkin does not change this slot by itself.
    slots[i].attachment = s.attachment.empty()
                              ? nullptr
                              : data_->FindAttachment(skin_, static_cast<int>(i), s.attachment);
  }
}

void Skeleton::UpdateWorldTransform() {
  if (!data_) return;
  constexpr float kDegrees = 3.14159265f / 180;
  for (size_t i = 0; i < bones.size(); ++i) {
    Bone& bone = bones[i];
    const float r = bone.rotation * kDegrees;
    // A rotation of 90 with scaleX 2 gives la = 0 and lc = 2: the x axis points along y, doubled.
    const float la = std::cos(r) * bone.scaleX, lb = -std::sin(r) * bone.scaleY;
    const float lc = std::sin(r) * bone.scaleX, ld = std::cos(r) * bone.scaleY;
    const int p = data_->bones[i].parent;
    if (p < 0) {
      bone.a = la, bone.b = lb, bone.c = lc, bone.d = ld;
      bone.worldX = bone.x + x;
      bone.worldY = bone.y + y;
      continue;
    }
    // Already updated in this pass, since parents have lower indices.
    const Bone& parent = bones[static_cast<size_t>(p)];
    bone.a = parent.a * la + parent.b * lc;
    bone.b = parent.a * lb + parent.b * ld;
    bone.c = parent.c * la + parent.d * lc;
    bone.d = parent.c * lb + parent.d * ld;
    bone.worldX = parent.a * bone.x + parent.b * bone.y + parent.worldX;
    bone.worldY = parent.c * bone.x + parent.d * bone.y + parent.worldY;
  }
}

}  // namespace KestoEngine
