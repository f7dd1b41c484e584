/*
 * Fills a PipelineContext from the asset's settings records and keeps the started features in line
 * with the configured ones. GetSetting hands over the records, lets TryAddConfigureFeatures
 * rebuild the feature list if needed, and updates the shadow setting last. The isDirty flag ties
 * these together: MarkDirty raises it, the rebuild depends on it, and GetSetting lowers it
 * afterwards. CreatePipeline raises it too, so a new pipeline starts with a rebuild.
 */
#include "render/settings/QelRenderPipelineAsset.h"

#include "render/PipelineContext.h"
#include "render/QelRenderPipeline.h"
#include "render/features/Features.h"

namespace RazEngine {

using KestoEngine::kInertField;

KESTO_DEFINE_TYPE(QelRenderPipelineAsset)

QelRenderPipelineAsset::QelRenderPipelineAsset() = default;

void QelRenderPipelineAsset::Describe(KestoEngine::Fields<QelRenderPipelineAsset>& f) {
  using A = QelRenderPipelineAsset;
  f.Add("builtinResources", &A::builtinResources, "the shaders and materials the pipeline uses")
      .Add("userResources", &A::userResources, kInertField)
      .Add("razFeaturesSetting", &A::razFeaturesSetting, "which features are on, per feature type")
      .Add("featuresSetting", &A::featuresSetting, "feature switches by name")
      .Add("clusterSetting", &A::clusterSetting, kInertField)
      .Add("modulesSetting", &A::modulesSetting, "culling, effect and resolution modules")
      .Add("lodSetting", &A::lodSetting, kInertField)
      .Add("terrainSetting", &A::terrainSetting,
           "terrain settings; only the detail sync switch is read")
      .Add("cullingSetting", &A::cullingSetting, "the culling settings; may be unset")
      .Add("optimizeSetting", &A::optimizeSetting, "switches that trade features for speed")
      .Add("gpuDrivenFlag", &A::gpuDrivenFlag, "GPU work bits: 1 builds the depth map by compute")
      .Add("useRAZBatch", &A::useRAZBatch, "sets the engine batching flag; nothing here reads it")
      .Add("depthmap", &A::depthmap,
           "how the camera depth texture is made: Auto, PerDraw or DelayBlit")
      .Add("shadow", &A::shadow, "main-light shadows")
      .Add("postProcessing", &A::postProcessing, kInertField)
      .Add("quality", &A::quality, "render sizes, formats and depth bits")
      .Add("analyzeSetting", &A::analyzeSetting, "profiling");
}

KestoEngine::Ref<QelRenderPipelineAsset> QelRenderPipelineAsset::CreateWithDefaults() {
  auto a = KestoEngine::MakeRef<QelRenderPipelineAsset>();
  // userResources, razFeaturesSetting and cullingSetting get no Emplace and stay unset, so a
  // caller that needs one of them has to fill it in.
  a->builtinResources.Emplace();
  a->featuresSetting.Emplace();
  a->clusterSetting.Emplace();
  a->modulesSetting.Emplace();
  a->lodSetting.Emplace();
  a->terrainSetting.Emplace();
  a->optimizeSetting.Emplace();
  a->shadow.Emplace();
  a->postProcessing.Emplace();
  a->quality.Emplace();
  a->analyzeSetting.Emplace();
  return a;
}

KestoEngine::Ref<KestoEngine::RenderPipeline> QelRenderPipelineAsset::CreatePipeline() {
  MarkDirty();
  return KestoEngine::MakeRef<QelRenderPipeline>(this);
}

void QelRenderPipelineAsset::MarkDirty() {
  isDirty = true;
  // An unset record is skipped, so this works on a partly authored asset.
  if (TerrainSetting* t = terrainSetting.TryGet()) t->MarkDirty();
  if (ClusterSetting* c = clusterSetting.TryGet()) c->MarkDirty();
  if (LodSetting* l = lodSetting.TryGet()) l->MarkDirty();
  if (ModulesSetting* m = modulesSetting.TryGet()) m->MarkDirty();
}

void QelRenderPipelineAsset::GetSetting(PipelineContext& c) {
  c.resourcesRecord = builtinResources.TryGet();
  c.qualityRecord = quality.TryGet();
  c.optimizeRecord = optimizeSetting.TryGet();
  c.postProcessingRecord = postProcessing.TryGet();
  c.featuresSettingRecord = featuresSetting.TryGet();
  c.razFeaturesSettings = razFeaturesSetting.TryGet();
  c.clusterSettingRecord = clusterSetting.TryGet();
  c.modulesSettingRecord = modulesSetting.TryGet();
  c.lodSettingRecord = lodSetting.TryGet();
  c.terrainSettingRecord = terrainSetting.TryGet();
  c.cullingSettingRecord = cullingSetting.TryGet();
  c.depthMapOption = depthmap;
  c.shadowSettingRecord = shadow.TryGet();
  c.analyzeSettingRecord = analyzeSetting.TryGet();
  // The context gets the address of this asset's own list, so edits to the list show through and
  // the asset must outlive that use.
  c.renderFeatures = &renderFeatures;
  c.gpuDrivenFlag = gpuDrivenFlag;
  TryAddConfigureFeatures();
  // Lowered only after TryAddConfigureFeatures has read it; the other way round, a MarkDirty call
  // would be lost and the features would not be rebuilt.
  isDirty = false;
  c.shadowSetting().Update(c);
}

void QelRenderPipelineAsset::TryAddConfigureFeatures() {
  // Looks at the features started last time, not at renderFeatures: adding an entry there takes
  // effect once MarkDirty is called or a started feature turns dirty.
  for (const auto& f : lastRenderFeautes)
    if (f && f->isDirty) isDirty = true;
  if (!isDirty) return;
  // Removal walks the old list because renderFeatures may have changed since; a feature dropped
  // from it could no longer be found there.
  for (const auto& f : lastRenderFeautes)
    if (f) Features::Instance().RemoveFeature(f.get());
  lastRenderFeautes.clear();
  for (const auto& f : renderFeatures) {
    if (!KestoEngine::Alive(f.get())) continue;
    f->Startup();
    lastRenderFeautes.push_back(f);
  }
}

const std::array<std::string, 32>& QelRenderPipelineAsset::renderingLayerMaskNames() {
  // With 5 names in the resources, entries 0 to 4 are rewritten and 5 to 31 keep what they held.
  // Names past the 32nd are ignored, and without resources the array is returned as it stands.
  if (PipelineResources* r = builtinResources.TryGet()) {
    for (size_t i = 0; i < 32 && i < r->renderingLayerMaskNames.size(); ++i)
      layerMaskNames_[i] = r->renderingLayerMaskNames[i];
  }
  return layerMaskNames_;
}

}  // namespace RazEngine
