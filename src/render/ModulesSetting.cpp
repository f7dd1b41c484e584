/*
 * Lists the fields of the render module settings for the engine, pairing each name with a pointer
 * to its member. Each struct describes itself, and ModulesSetting at the end names the members
 * that group the settings. The names are plain strings, so renaming a member in code does not
 * change the name given here.
 */
#include "render/ModulesSetting.h"

namespace RazEngine {

using KestoEngine::Fields;

void BoundsCullingSetting::Describe(Fields<BoundsCullingSetting>& f) {
  // Add returns something that can be chained, so a new field goes in as one more link before the
  // semicolon.
  f.Add("useBoundsCpuCulling", &BoundsCullingSetting::useBoundsCpuCulling)
      .Add("budgetPerFrame", &BoundsCullingSetting::budgetPerFrame);
}

void CullingItem::Describe(Fields<CullingItem>& f) {
  f.Add("assetMask", &CullingItem::assetMask)
      .Add("cullingNear", &CullingItem::cullingNear)
      .Add("screenSizeCulling", &CullingItem::screenSizeCulling);
}

void QualityLodItem::Describe(Fields<QualityLodItem>& f) {
  // "QualityLevel" starts with a capital, unlike its neighbours, in the string as in the member.
  f.Add("assetMask", &QualityLodItem::assetMask)
      .Add("distance", &QualityLodItem::distance)
      .Add("QualityLevel", &QualityLodItem::QualityLevel);
}

void EffectSetting::Describe(Fields<EffectSetting>& f) {
  // budgetPerFrame is also a field of three other structs here. Each Describe fills the Fields of
  // its own type, so the names do not meet.
  f.Add("budgetPerFrame", &EffectSetting::budgetPerFrame)
      .Add("useOrder", &EffectSetting::useOrder)
      .Add("useCulling", &EffectSetting::useCulling)
      .Add("useQualityLod", &EffectSetting::useQualityLod)
      .Add("cullings", &EffectSetting::cullings)
      .Add("qualityLods", &EffectSetting::qualityLods);
}

void WebGLEffectSetting::Describe(Fields<WebGLEffectSetting>& f) {
  using S = WebGLEffectSetting;
  // "Avage" and "Calce" are spelled alike in string and member; correcting only one side would
  // make them differ.
  f.Add("qualityLodBias", &S::qualityLodBias)
      .Add("maxLoopParticleCount", &S::maxLoopParticleCount)
      .Add("maxParticleCount", &S::maxParticleCount)
      .Add("useParticleAvageSizeCulling", &S::useParticleAvageSizeCulling)
      .Add("avageSizeCountLimit", &S::avageSizeCountLimit)
      .Add("avageSizeCalceSizeLimit", &S::avageSizeCalceSizeLimit)
      .Add("avageSizePercent", &S::avageSizePercent);
}

void SceneObjBoundsCullingSetting::Describe(Fields<SceneObjBoundsCullingSetting>& f) {
  f.Add("useBoundsCulling", &SceneObjBoundsCullingSetting::useBoundsCulling)
      .Add("budgetPerFrame", &SceneObjBoundsCullingSetting::budgetPerFrame);
}

void ActorSetting::Describe(Fields<ActorSetting>& f) {
  // Fields are given by name alone, with no range or help text, so nothing here limits their
  // values.
  f.Add("useActorLod", &ActorSetting::useActorLod)
      .Add("screenSizeFactor", &ActorSetting::screenSizeFactor)
      .Add("minDistance", &ActorSetting::minDistance)
      .Add("flag", &ActorSetting::flag)
      .Add("budgetPerFrame", &ActorSetting::budgetPerFrame);
}

void DynamicResoluctionSetting::Describe(Fields<DynamicResoluctionSetting>& f) {
  using S = DynamicResoluctionSetting;
  // "Dynaimc" in the first name differs from "dynamicResoluction" in ModulesSetting, so copy these
  // names letter by letter.
  f.Add("useDynaimcResoluction", &S::useDynaimcResoluction)
      .Add("useAutoScaleInCameraMove", &S::useAutoScaleInCameraMove)
      .Add("autoScaleMin", &S::autoScaleMin)
      .Add("autoScaleSpeed", &S::autoScaleSpeed)
      .Add("autoResumeSpeed", &S::autoResumeSpeed);
}

void ModulesSetting::Describe(Fields<ModulesSetting>& f) {
  using S = ModulesSetting;
  // The upper case CPU in "boundsCPUCulling" differs from "useBoundsCpuCulling" inside the bounds
  // struct.
  f.Add("desc", &S::desc)
      .Add("assetMaskNames", &S::assetMaskNames)
      .Add("boundsCPUCulling", &S::boundsCPUCulling)
      .Add("effect", &S::effect)
      .Add("webGLEffect", &S::webGLEffect)
      .Add("sceneObjBoundsCullingSetting", &S::sceneObjBoundsCullingSetting)
      .Add("actorSetting", &S::actorSetting)
      .Add("dynamicResoluction", &S::dynamicResoluction);
}

}  // namespace RazEngine
