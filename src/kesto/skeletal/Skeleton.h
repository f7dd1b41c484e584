// One posed instance of a SkeletonData: each bone's local values and world transform, and each
// slot's attachment and colour. Animations write the local values; UpdateWorldTransform turns
// them into world transforms, parents first.
#pragma once

#include <string>
#include <vector>

#include "kesto/base/maths/Vector.h"
#include "kesto/skeletal/SkeletonData.h"

namespace KestoEngine {

struct Bone {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  // World transform: [a b; c d] and the origin.
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
  Vector2 LocalToWorld(Vector2 p) const {
    return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY};
  }
};

struct Slot {
  const RegionAttachment* attachment = nullptr;
  Color color = Color::White();
};

class Skeleton final : public Object {
  KESTO_TYPE(Skeleton, Object)

 public:
  explicit Skeleton(Ref<SkeletonData> data);
  Skeleton() = default;

  const Ref<SkeletonData>& Data() const noexcept { return data_; }
  void SetToSetupPose();
  void UpdateWorldTransform();
  void SetSkin(std::string skin) { skin_ = std::move(skin); }
  const std::string& Skin() const noexcept { return skin_; }

  std::vector<Bone> bones;
  std::vector<Slot> slots;
  float x = 0, y = 0;  // the root's offset

 private:
  Ref<SkeletonData> data_;
  std::string skin_ = "default";
};

}  // namespace KestoEngine
