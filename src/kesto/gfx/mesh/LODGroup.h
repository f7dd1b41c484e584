// Level-of-detail groups: renderers sorted into levels, of which a camera draws the one that
// matches how tall the group looks on its screen. Level i is drawn while the group's height,
// as a part of the screen's (times the quality's LOD bias), is at least the level's transition
// height and below level i - 1's; under the last one's nothing is drawn. A disabled group
// draws every level.
#pragma once

#include <vector>

#include "kesto/base/objects/Handle.h"
#include "kesto/gfx/mesh/Renderer.h"

namespace KestoEngine {

struct CullingParameters;

struct LOD {
  static constexpr const char* kRecordName = "LOD";
  static void Describe(Fields<LOD>& fields);
  float screenRelativeTransitionHeight = 0;  // 0 to 1, falling from level to level
  std::vector<Handle<Renderer>> renderers;
};

class LODGroup : public Behaviour {
  KESTO_TYPE(LODGroup, Behaviour)

 public:
  LODGroup() = default;
  static void Describe(Fields<LODGroup>& fields);

  // The group's centre in its own space, and its size (world units before the object's scale).
  Vector3 localReferencePoint{0};
  float size = 1;

  const std::vector<LOD>& GetLODs() const noexcept { return lods_; }
  // Replaces the levels; their renderers are taken over at once.
  void SetLODs(std::vector<LOD> lods);
  int LodCount() const noexcept { return static_cast<int>(lods_.size()); }
  // Size and centre from the world boxes of every level's renderers.
  void RecalculateBounds();
  // Draws level `index` for every camera; -1 goes back to choosing by screen height.
  void ForceLOD(int index) { forced_ = index; }

  // The level a camera draws: 0 to LodCount - 1, or LodCount when the group is too small.
  int LevelFor(const CullingParameters& params) const;
  // Whether culling for `params` draws a renderer of the levels in `levels` (a bit a level).
  bool Shows(uint32_t levels, const CullingParameters& params);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Claim();
  void Release();
  std::vector<LOD> lods_;
  int forced_ = -1;
  // The last level chosen, and the cull it was chosen for (0: none yet).
  uint64_t lastCull_ = 0;
  int lastLevel_ = 0;
};

}  // namespace KestoEngine
