/*
 * Holds the state the pipeline's steps share. AssemblySetting has the asset fill the record
 * pointers, which start out null, and the getters turn a null one into an exception naming it, so
 * they are of use only after that call. OnCameraRenderBegin resets the per-camera part and
 * SetCamera then fills in the camera and its role. The shared materials are kept across cameras
 * and frames until OnPipelineDispose.
 */
#include "render/PipelineContext.h"

#include "render/modules/Profilings.h"

#include "kesto/gfx/shaders/Shader.h"
#include "render/passes/Cameras.h"
#include "render/settings/ModulesSetting.h"
#include "render/settings/QelRenderPipelineAsset.h"
#include "render/targets/RenderBufferAction.h"

namespace RazEngine {

namespace {
// Lets the getters hand out references that callers need not check: a null record throws here,
// with the asset's field name in the message.
template <class T>
T& Need(T* record, const char* name) {
  if (!record)
    throw KestoEngine::NullReferenceException(std::string("the render pipeline asset has no ") +
                                              name);
  return *record;
}
}  // namespace

PipelineContext::PipelineContext(QelRenderPipelineAsset* asset) : setting(asset) {}
PipelineContext::~PipelineContext() = default;

PipelineResources& PipelineContext::resources() const {
  return Need(resourcesRecord, "builtinResources");
}
FeaturesSettings& PipelineContext::featuresSetting() const {
  return Need(featuresSettingRecord, "featuresSetting");
}
ClusterSetting& PipelineContext::clusterSetting() const {
  return Need(clusterSettingRecord, "clusterSetting");
}
ModulesSetting& PipelineContext::modulesSetting() const {
  return Need(modulesSettingRecord, "modulesSetting");
}
LodSetting& PipelineContext::lodSetting() const { return Need(lodSettingRecord, "lodSetting"); }
PipelineQualitySetting& PipelineContext::quality() const { return Need(qualityRecord, "quality"); }
PipelineOptimizeSetting& PipelineContext::optimize() const {
  return Need(optimizeRecord, "optimizeSetting");
}
PipelinePostProcessingSetting& PipelineContext::postProcessing() const {
  return Need(postProcessingRecord, "postProcessing");
}
PipelineShadowSetting& PipelineContext::shadowSetting() const {
  return Need(shadowSettingRecord, "shadow");
}
PipelineAnalyzeSetting& PipelineContext::analyzeSetting() const {
  return Need(analyzeSettingRecord, "analyzeSetting");
}

// Nulls the camera, so SetCamera has to come after it. The role flags, visibleLights,
// cullingResults and lightIndexMap keep the previous camera's values until they are set again.
void PipelineContext::OnCameraRenderBegin() {
  camera = nullptr;
  mainLightIndex = -1;
  additionalLightCount = 0;
  calcedFlag = kCalcedNone;
}

void PipelineContext::AssemblySetting() {
  if (!setting) throw KestoEngine::NullReferenceException("the render pipeline has no asset");
  // Has to come first: quality() and optimize() below read the records this fills, and throw if
  // one is still null.
  setting->GetSetting(*this);
  KestoEngine::Shader::globalMaximumLOD = static_cast<int>(quality().shaderQuality);
  RenderBufferAction::isEnableOptimize = optimize().useRenderBuffAction;
  // Reads the raw pointer because analyzeSetting() would throw; without an analysis record the
  // level is 0.
  Analyze::Profilings::maxProfillingLevel =
      analyzeSettingRecord ? analyzeSettingRecord->profillingLevel : 0;
}

// The returned pointer is borrowed: the map holds the reference, so don't keep the pointer past
// OnPipelineDispose.
KestoEngine::Material* PipelineContext::TryGetSharedMaterial(KestoEngine::Shader* shader) {
  if (!shader) throw KestoEngine::ArgumentNullException("shader");
  auto it = sharedMaterials_.find(shader);
  if (it != sharedMaterials_.end()) return it->second.get();
  auto m =
      KestoEngine::MakeRef<KestoEngine::Material>(KestoEngine::Ref<KestoEngine::Shader>(shader));
  m->SetName(shader->GetName());
  return sharedMaterials_.emplace(shader, std::move(m)).first->second.get();
}

void PipelineContext::SetCamera(KestoEngine::Camera* c) {
  camera = c;
  // One tag decides all four flags, so at most one is true; a SceneCamera sets isEditModeCamera
  // alone.
  cameraTag = Cameras::GetCameraTag(c);
  isMainCamera = cameraTag == CameraTag::MainCamera;
  isEditModeCamera = cameraTag == CameraTag::SceneCamera;
  isUIcamera = cameraTag == CameraTag::UICamera;
  isUISceneCamera = cameraTag == CameraTag::UISceneCamera;
}

void PipelineContext::OnPipelineDispose() {
  sharedMaterials_.clear();
  camera = nullptr;
}

}  // namespace RazEngine
