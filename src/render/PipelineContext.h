// The per-frame context of the render pipeline: one a pipeline, handed to every step, executer
// and feature. It holds the asset's settings (copied in at every frame start), the camera being
// prepared or rendered with its role and attribute flags, the culling results and lights of that
// camera, and one shared material a built-in shader.
#pragma once

#include <map>
#include <vector>

#include "kesto/gfx/pipeline/Culling.h"
#include "kesto/gfx/pipeline/RenderContext.h"
#include "kesto/gfx/shaders/Material.h"
#include "render/PipelineTypes.h"
#include "render/modules/culling/CullingSetting.h"
#include "render/settings/PipelineSettings.h"

namespace RazEngine {

class QelRenderPipelineAsset;
class BaseScriptableRender;
class RazFeaturesProfile;
struct ModulesSetting;
struct TerrainSetting;

class PipelineContext {
 public:
  explicit PipelineContext(QelRenderPipelineAsset* asset);
  ~PipelineContext();
  PipelineContext(const PipelineContext&) = delete;
  PipelineContext& operator=(const PipelineContext&) = delete;

  QelRenderPipelineAsset* setting;
  // Settings copied from the asset each frame. A record the asset leaves unset is null here;
  // the getters below throw NullReferenceException naming it.
  PipelineResources* resourcesRecord = nullptr;
  RazFeaturesProfile* razFeaturesSettings = nullptr;  // may be unset
  FeaturesSettings* featuresSettingRecord = nullptr;
  ClusterSetting* clusterSettingRecord = nullptr;
  ModulesSetting* modulesSettingRecord = nullptr;
  LodSetting* lodSettingRecord = nullptr;
  TerrainSetting* terrainSettingRecord = nullptr;  // held for the context only; may be unset
  Culling::CullingSetting* cullingSettingRecord = nullptr;  // may be unset
  PipelineQualitySetting* qualityRecord = nullptr;
  PipelineOptimizeSetting* optimizeRecord = nullptr;
  PipelinePostProcessingSetting* postProcessingRecord = nullptr;
  PipelineShadowSetting* shadowSettingRecord = nullptr;
  PipelineAnalyzeSetting* analyzeSettingRecord = nullptr;
  const std::vector<KestoEngine::Ref<BaseScriptableRender>>* renderFeatures = nullptr;
  DepthMapOption depthMapOption = DepthMapOption::Auto;
  int32_t gpuDrivenFlag = 0;

  PipelineResources& resources() const;
  FeaturesSettings& featuresSetting() const;
  ClusterSetting& clusterSetting() const;
  ModulesSetting& modulesSetting() const;
  LodSetting& lodSetting() const;
  PipelineQualitySetting& quality() const;
  PipelineOptimizeSetting& optimize() const;
  PipelinePostProcessingSetting& postProcessing() const;
  PipelineShadowSetting& shadowSetting() const;
  PipelineAnalyzeSetting& analyzeSetting() const;

  KestoEngine::RenderContext* context = nullptr;
  KestoEngine::Camera* camera = nullptr;  // null between cameras and after dispose
  int32_t cameraRenderIndex = -1;
  CameraTag cameraTag = CameraTag::Untagged;
  bool isMainCamera = false;
  bool isEditModeCamera = false;
  bool isUIcamera = false;
  bool isUISceneCamera = false;
  std::vector<KestoEngine::VisibleLight>* visibleLights = nullptr;
  int32_t mainLightIndex = -1;
  int32_t additionalLightCount = 0;
  KestoEngine::CullingResults cullingResults;
  // Per visible light: its index among the additional lights, -1 for none.
  std::vector<int32_t> lightIndexMap;
  int32_t calcedFlag = kCalcedNone;
  int32_t camerasAttributeFlag = 0;
  int32_t nextCamerasAttributeFlag = 0;
  int32_t curCameraAtrributeFlag = 0;
  // The last Hi-Z depth chain and the main camera's GPU view-projection of the frame it was
  // built in; nothing until a chain is built.
  KestoEngine::Ref<KestoEngine::RenderTexture> lastHizMipmap;
  glm::mat4 lastVpMatrix{1.0f};

  void OnMonitorRenderBegin() { cameraRenderIndex = -1; }
  void OnCameraRenderBegin();
  // Copies the asset's settings in and applies the global switches they carry.
  void AssemblySetting();
  // One material a shader, made on the first request and owned by the context. The shader must
  // not be null.
  KestoEngine::Material* TryGetSharedMaterial(KestoEngine::Shader* shader);
  // Sets the role fields from a camera (its tag).
  void SetCamera(KestoEngine::Camera* camera);
  void OnPipelineDispose();
  size_t SharedMaterialCount() const noexcept { return sharedMaterials_.size(); }

 private:
  std::map<KestoEngine::Shader*, KestoEngine::Ref<KestoEngine::Material>> sharedMaterials_;
};

}  // namespace RazEngine
