/*
 * Ties renderers to detail levels and picks the level a cull draws. Claim writes the group and a
 * mask of level bits into each renderer, and Release takes them back; enabling, disabling,
 * destroying and SetLODs keep the two paired. Shows tests a renderer's mask against the result of
 * LevelFor, worked out once a cull from the group's projected height and the quality settings.
 */
#include "kesto/gfx/mesh/LODGroup.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "kesto/gfx/pipeline/Culling.h"
#include "kesto/gfx/pipeline/QualitySettings.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(LODGroup)

void LOD::Describe(Fields<LOD>& f) {
  f.Add("screenRelativeTransitionHeight", &LOD::screenRelativeTransitionHeight,
        "screen height fraction (0-1) below which the next level takes over")
      .Add("renderers", &LOD::renderers, "the renderers shown at this level");
}

void LODGroup::Describe(Fields<LODGroup>& f) {
  f.Add("localReferencePoint", &LODGroup::localReferencePoint,
        "the group's centre in its own space")
      .Add("size", &LODGroup::size, "world units before the object's scale")
      .Add("lods", &LODGroup::lods_, "the levels, most detailed first");
}

void LODGroup::SetLODs(std::vector<LOD> lods) {
  // Release walks lods_, so it must run while the old list is still there; otherwise dropped
  // renderers would keep pointing at this group.
  Release();
  lods_ = std::move(lods);
  if (IsActiveAndEnabled()) Claim();
}

void LODGroup::Claim() {
  // Levels past 32 cannot be told apart by the renderers' bits; they are never drawn.
  for (size_t i = 0; i < lods_.size() && i < 32; ++i)
    for (const Handle<Renderer>& h : lods_[i].renderers)
      if (Renderer* r = h.TryGet()) {
        // Bits from another group are dropped before this one's are added. A renderer listed in
        // levels 0 and 2 ends up with mask 0b101.
        if (r->lodGroup_ != this) r->lodLevels_ = 0;
        r->lodGroup_ = this;
        r->lodLevels_ |= 1u << i;
      }
  // Forgets the cached level, which was chosen from the previous list.
  lastCull_ = 0;
}

void LODGroup::Release() {
  for (const LOD& lod : lods_)
    for (const Handle<Renderer>& h : lod.renderers)
      if (Renderer* r = h.TryGet(); r && r->lodGroup_ == this) {
        // Only this group's own claim is undone; a renderer that another group has claimed since
        // stays with that group.
        r->lodGroup_ = nullptr;
        r->lodLevels_ = 0;
      }
}

void LODGroup::OnEnable() { Claim(); }
void LODGroup::OnDisable() { Release(); }
void LODGroup::OnDestroy() { Release(); }

void LODGroup::RecalculateBounds() {
  bool any = false;
  Bounds all;
  for (const LOD& lod : lods_)
    for (const Handle<Renderer>& h : lod.renderers)
      if (Renderer* r = h.TryGet()) {
        const Bounds b = r->WorldBounds();
        if (any) {
          all.Encapsulate(b);
        } else {
          all = b;
          any = true;
        }
      }
  if (!any) return;
  Transform* t = GetTransform();
  localReferencePoint = t->InverseTransformPoint(all.center);
  const glm::vec3 scale = glm::abs(t->LossyScale());
  const float largest = std::max({scale.x, scale.y, scale.z});
  const glm::vec3 extent = all.Size();
  // LevelFor multiplies by the largest scale again, so it is divided out here: a 6-unit extent at
  // scale 2 gives size 3. A zero scale divides by 1 instead.
  size = std::max({extent.x, extent.y, extent.z}) / (largest > 0 ? largest : 1.0f);
}

int LODGroup::LevelFor(const CullingParameters& params) const {
  const int count = LodCount();
  // A forced index past the last level becomes LodCount, which draws nothing.
  if (forced_ >= 0) return std::min(forced_, count);
  if (count == 0) return 0;
  Transform* t = const_cast<LODGroup*>(this)->GetTransform();
  const glm::vec3 scale = glm::abs(t->LossyScale());
  const float worldSize = size * std::max({scale.x, scale.y, scale.z});
  float height;  // of the group, as a part of the screen's height
  if (params.orthographic || !params.camera) {
    const float view = params.camera ? 2 * params.camera->orthographicSize : 1.0f;
    height = worldSize / std::max(view, 1e-6f);
  } else {
    const float distance = glm::length(t->TransformPoint(localReferencePoint) - params.position);
    const float half = std::tan(glm::radians(params.camera->fieldOfView) * 0.5f);
    // With a 60 degree field of view, the view at distance 10 is about 11.55 units tall, so a
    // 2-unit group has height 0.17. The floor avoids a division by zero when the camera sits on
    // the reference point.
    height = worldSize / std::max(2 * distance * half, 1e-6f);
  }
  height *= QualitySettings::Current().lodBias;
  int level = count;
  // The first level whose height is reached wins, so the heights have to fall along the list.
  for (int i = 0; i < count; ++i)
    if (height >= lods_[static_cast<size_t>(i)].screenRelativeTransitionHeight) {
      level = i;
      break;
    }
  // The quality's LOD limit skips the finest levels, but never hides the group.
  if (level < count)
    level = std::min(std::max(level, QualitySettings::Current().maximumLODLevel), count - 1);
  return level;
}

bool LODGroup::Shows(uint32_t levels, const CullingParameters& params) {
  // One choice a cull, shared by the group's renderers.
  const uint64_t cull = CullingSystem::CullCount();
  if (cull != lastCull_) {
    lastCull_ = cull;
    lastLevel_ = LevelFor(params);
  }
  // Levels from 32 on have no bit, and a shift that wide would be undefined.
  return lastLevel_ < 32 && (levels & (1u << lastLevel_)) != 0;
}

}  // namespace KestoEngine
