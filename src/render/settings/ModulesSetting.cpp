/*
 * Registers the fields of the module settings under text names, each with a member pointer and
 * either a help text or the shared kInertField constant. ModulesSetting gathers the smaller groups
 * as members, and each group describes its own fields. The compiler checks the member pointers but
 * not the strings, so renaming a member leaves its registered name as it was.
 */
#include "render/settings/ModulesSetting.h"

namespace RazEngine {

using KestoEngine::Fields;
using KestoEngine::kInertField;

void BoundsCullingSetting::Describe(Fields<BoundsCullingSetting>& f) {
  f.Add("useBoundsCpuCulling", &BoundsCullingSetting::useBoundsCpuCulling,
        "culls scene renderers by their bounds on the CPU")
      .Add("budgetPerFrame", &BoundsCullingSetting::budgetPerFrame,
           "work units of culling spent a frame");
}

// The near distance overrides the size test: with cullingNear 10 and screenSizeCulling 0.02, an
// effect filling 0.01 of the screen stays at 8 units and may be culled at 12. The mask holds one
// bit a kind, so a value of 5 selects the kinds of bits 0 and 2.
void CullingItem::Describe(Fields<CullingItem>& f) {
  f.Add("assetMask", &CullingItem::assetMask, "asset kinds the entry applies to, one bit a kind")
      .Add("cullingNear", &CullingItem::cullingNear,
           "distance in world units within which nothing is culled by size")
      .Add("screenSizeCulling", &CullingItem::screenSizeCulling,
           "screen size fraction below which an effect is culled");
}

// The distance is the near edge of a level: with entries at 20 and 50, a camera 30 units away has
// reached the first but not the second.
void QualityLodItem::Describe(Fields<QualityLodItem>& f) {
  f.Add("assetMask", &QualityLodItem::assetMask, "asset kinds the entry applies to, one bit a kind")
      .Add("distance", &QualityLodItem::distance,
           "camera distance in world units from which this level applies")
      .Add("QualityLevel", &QualityLodItem::QualityLevel,
           "the effect quality level used from that distance");
}

// useCulling goes with the cullings list and useQualityLod with qualityLods, so a list can stay
// filled in while its switch is off. The budget is separate from the one for scene renderers.
void EffectSetting::Describe(Fields<EffectSetting>& f) {
  f.Add("budgetPerFrame", &EffectSetting::budgetPerFrame,
        "work units of effect culling and level choice spent a frame")
      .Add("useOrder", &EffectSetting::useOrder, "orders effects by their authored order")
      .Add("useCulling", &EffectSetting::useCulling, "culls effects by screen size")
      .Add("useQualityLod", &EffectSetting::useQualityLod, "lowers effect quality with distance")
      .Add("cullings", &EffectSetting::cullings, "screen-size culling entries, by asset kind")
      .Add("qualityLods", &EffectSetting::qualityLods, "distance quality levels, by asset kind");
}

// The three avageSize fields work together. The count limit exempts small effects: at 4, an effect
// with four renderers is left alone. The size limit keeps large renderers from raising the
// average. The percentage is a factor on that average: an average of 2 with 0.1 culls renderers
// smaller than 0.2.
void WebGLEffectSetting::Describe(Fields<WebGLEffectSetting>& f) {
  using S = WebGLEffectSetting;
  // The bias is added to the level, so a bias of 1 turns level 1 into level 2.
  f.Add("qualityLodBias", &S::qualityLodBias, "levels added to every effect's quality level")
      .Add("maxLoopParticleCount", &S::maxLoopParticleCount, kInertField)
      .Add("maxParticleCount", &S::maxParticleCount, kInertField)
      .Add("useParticleAvageSizeCulling", &S::useParticleAvageSizeCulling,
           "culls particle renderers far smaller than their effect's average")
      .Add("avageSizeCountLimit", &S::avageSizeCountLimit,
           "effects with this many renderers or fewer are left alone")
      .Add("avageSizeCalceSizeLimit", &S::avageSizeCalceSizeLimit,
           "renderers under this size count towards the average")
      .Add("avageSizePercent", &S::avageSizePercent,
           "a renderer below average times this is culled");
}

void SceneObjBoundsCullingSetting::Describe(Fields<SceneObjBoundsCullingSetting>& f) {
  f.Add("useBoundsCulling", &SceneObjBoundsCullingSetting::useBoundsCulling,
        "culls scene objects by their bounds; a quality switch")
      .Add("budgetPerFrame", &SceneObjBoundsCullingSetting::budgetPerFrame, kInertField);
}

void ActorSetting::Describe(Fields<ActorSetting>& f) {
  f.Add("useActorLod", &ActorSetting::useActorLod,
        "actors change level of detail with distance; a quality switch")
      .Add("screenSizeFactor", &ActorSetting::screenSizeFactor, kInertField)
      .Add("minDistance", &ActorSetting::minDistance, kInertField)
      .Add("flag", &ActorSetting::flag, kInertField)
      .Add("budgetPerFrame", &ActorSetting::budgetPerFrame, kInertField);
}

// Speeds are steps per frame, not per second, so the time a change takes depends on the frame
// rate. With a minimum of 0.5, a scale speed of 0.1 goes down from 1 in five frames, and a resume
// speed of 0.05 needs ten to return.
void DynamicResoluctionSetting::Describe(Fields<DynamicResoluctionSetting>& f) {
  using S = DynamicResoluctionSetting;
  f.Add("useDynaimcResoluction", &S::useDynaimcResoluction,
        "scales the render resolution where the device supports it")
      .Add("useAutoScaleInCameraMove", &S::useAutoScaleInCameraMove,
           "lowers the resolution while the camera moves")
      .Add("autoScaleMin", &S::autoScaleMin, "the lowest scale while moving, 0.1-1")
      .Add("autoScaleSpeed", &S::autoScaleSpeed, "scale change a frame while going down")
      .Add("autoResumeSpeed", &S::autoResumeSpeed, "scale change a frame while going back to 1");
}

// The nested groups are registered as whole members here, so a new field inside a group belongs in
// that group's Describe, while a new group needs an entry in this one.
void ModulesSetting::Describe(Fields<ModulesSetting>& f) {
  using S = ModulesSetting;
  f.Add("desc", &S::desc, "a note for people editing the asset; nothing reads it")
      .Add("assetMaskNames", &S::assetMaskNames, kInertField)
      .Add("boundsCPUCulling", &S::boundsCPUCulling, "CPU bounds culling of scene renderers")
      .Add("effect", &S::effect, "culling and quality levels of effects")
      .Add("webGLEffect", &S::webGLEffect, "effect limits for the browser build")
      .Add("sceneObjBoundsCullingSetting", &S::sceneObjBoundsCullingSetting,
           "bounds culling of scene objects")
      .Add("actorSetting", &S::actorSetting, "actor level of detail")
      .Add("dynamicResoluction", &S::dynamicResoluction, "dynamic render resolution");
}

}  // namespace RazEngine
