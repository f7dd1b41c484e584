// The settings root of the forward pipeline: the resources record and one settings record a
// concern, the configured features it registers with the feature registry, and the pipeline it
// makes. Records are authored inline; one left unset (null) is an error naming it when read.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "kesto/gfx/pipeline/RenderPipelineAsset.h"
#include "render/features/BaseScriptableRender.h"
#include "render/modules/culling/CullingSetting.h"
#include "render/settings/ModulesSetting.h"
#include "render/settings/PipelineSettings.h"
#include "render/settings/RazFeaturesProfile.h"
#include "render/settings/SettingRecord.h"
#include "render/terrain/TerrainSetting.h"

namespace RazEngine {

class QelRenderPipelineAsset : public KestoEngine::RenderPipelineAsset {
  KESTO_TYPE(QelRenderPipelineAsset, KestoEngine::RenderPipelineAsset)

 public:
  QelRenderPipelineAsset();
  static void Describe(KestoEngine::Fields<QelRenderPipelineAsset>& fields);
  // An asset with every record present, at its defaults.
  static KestoEngine::Ref<QelRenderPipelineAsset> CreateWithDefaults();

  SettingRecord<PipelineResources> builtinResources{"builtinResources"};
  // Resources that would override the built-in ones' default materials and shaders; the
  // engine here asks for none, so nothing reads them.
  SettingRecord<PipelineResources> userResources{"userResources"};
  SettingRecord<RazFeaturesProfile> razFeaturesSetting{"razFeaturesSetting"};
  SettingRecord<FeaturesSettings> featuresSetting{"featuresSetting"};
  SettingRecord<ClusterSetting> clusterSetting{"clusterSetting"};
  SettingRecord<ModulesSetting> modulesSetting{"modulesSetting"};
  SettingRecord<LodSetting> lodSetting{"lodSetting"};
  SettingRecord<TerrainSetting> terrainSetting{"terrainSetting"};
  SettingRecord<Culling::CullingSetting> cullingSetting{"cullingSetting"};  // may be unset
  SettingRecord<PipelineOptimizeSetting> optimizeSetting{"optimizeSetting"};
  int32_t gpuDrivenFlag = 0;
  bool useRAZBatch = true;
  DepthMapOption depthmap = DepthMapOption::Auto;
  SettingRecord<PipelineShadowSetting> shadow{"shadow"};
  SettingRecord<PipelinePostProcessingSetting> postProcessing{"postProcessing"};
  SettingRecord<PipelineQualitySetting> quality{"quality"};
  SettingRecord<PipelineAnalyzeSetting> analyzeSetting{"analyzeSetting"};
  std::vector<KestoEngine::Ref<BaseScriptableRender>> renderFeatures;
  std::vector<KestoEngine::Ref<BaseScriptableRender>> lastRenderFeautes;
  bool isDirty = true;

  KestoEngine::Ref<KestoEngine::RenderPipeline> CreatePipeline() override;
  void GetSetting(PipelineContext& pipelineContext);
  void TryAddConfigureFeatures();
  void MarkDirty();
  // The rendering-layer names the resources fill in (32 entries, unnamed ones empty).
  const std::array<std::string, 32>& renderingLayerMaskNames();

 private:
  std::array<std::string, 32> layerMaskNames_;
};

}  // namespace RazEngine

KESTO_ENUM_NAMES(RazEngine::DepthMapOption, {"Auto", 0}, {"PerDraw", 1}, {"DelayBlit", 2})
