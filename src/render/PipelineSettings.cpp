#include "render/PipelineSettings.h"

#include <algorithm>
#include <map>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"

namespace RazEngine {

using KestoEngine::Fields;

void PipelineQualitySetting::Describe(Fields<PipelineQualitySetting>& f) {
  using S = PipelineQualitySetting;
  f.Add("qualityLevel", &S::qualityLevel)
      .Add("isHDR", &S::isHDR)
      .Add("useIntermediate", &S::useIntermediate)
      .Add("hdrColorFormat", &S::hdrColorFormat)
      .Add("colorFormat", &S::colorFormat)
      .Add("shaderQuality", &S::shaderQuality)
      .Add("masterTextureLimit", &S::masterTextureLimit)
      .Add("mainCameraResolution", &S::mainCameraResolution)
      .Add("mainCameraTransparentResolution", &S::mainCameraTransparentResolution)
      .Add("uiCameraResolution", &S::uiCameraResolution)
      .Add("mainCameraDepthBit", &S::mainCameraDepthBit)
      .Add("uiCameraDepthBit", &S::uiCameraDepthBit);
}

void PipelineShadowSetting::Describe(Fields<PipelineShadowSetting>& f) {
  using S = PipelineShadowSetting;
  f.Add("isSupportShadow", &S::isSupportShadow)
      .Add("isSupportSoftShadow", &S::isSupportSoftShadow)
      .Add("renderingLayerMask", &S::renderingLayerMask)
      .Add("shadowDepthBias", &S::shadowDepthBias)
      .Add("shadowNormalBias", &S::shadowNormalBias)
      .Add("shadowDistance", &S::shadowDistance)
      .Add("shadowCascades", &S::shadowCascades)
      .Add("csSplit1", &S::csSplit1)
      .Add("csSplit2", &S::csSplit2)
      .Add("csSplit3", &S::csSplit3)
      .Add("useScreenShadow", &S::useScreenShadow)
      .Add("screenShadowShader", &S::screenShadowShaderName)
      .Add("screenShadowIntensity", &S::screenShadowIntensity);
}

namespace {
// Raises a value below lo to lo, else lowers one above hi to hi.
float Clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}
}  // namespace

void PipelineShadowSetting::Update(PipelineContext&) {
  switch (shadowCascades) {
    case ShadowCascadesOption::FourCascades:
      csSplit1 = Clamp(csSplit1, 0.01f, csSplit2 - 0.1f);
      csSplit2 = Clamp(csSplit2, csSplit1 + 0.1f, csSplit3 - 0.1f);
      csSplit3 = Clamp(csSplit3, csSplit2 + 0.1f, 50.0f);
      break;
    case ShadowCascadesOption::TwoCascades:
      csSplit1 = Clamp(csSplit1, 0.01f, 50.0f);
      csSplit2 = 0;
      csSplit3 = 0;
      break;
    case ShadowCascadesOption::NoCascades:
      csSplit1 = 1;
      csSplit2 = 0;
      csSplit3 = 0;
      break;
  }
}

int PipelineShadowSetting::GetCascadesCount() const {
  switch (shadowCascades) {
    case ShadowCascadesOption::TwoCascades:
      return 2;
    case ShadowCascadesOption::FourCascades:
      return 4;
    default:
      return 1;
  }
}

KestoEngine::Shader* PipelineShadowSetting::screenShadowShader() const {
  return PipelineResources::Require(screenShadowShaderName, "screenShadowShader");
}

void PreZSetting::Describe(Fields<PreZSetting>& f) {
  f.Add("usePreZ", &PreZSetting::usePreZ).Add("onlyAlphaTest", &PreZSetting::onlyAlphaTest);
}

void SortSettting::Describe(Fields<SortSettting>& f) {
  f.Add("useSortOptimize", &SortSettting::useSortOptimize)
      .Add("opaqueSortingCriteria", &SortSettting::opaqueSortingCriteria)
      .Add("transparentSortingCriteria", &SortSettting::transparentSortingCriteria);
}

void PipelineOptimizeSetting::Describe(Fields<PipelineOptimizeSetting>& f) {
  using S = PipelineOptimizeSetting;
  f.Add("desc", &S::desc)
      .Add("useRenderBuffAction", &S::useRenderBuffAction)
      .Add("useForwardMidLod", &S::useForwardMidLod)
      .Add("preZSetting", &S::preZSetting)
      .Add("sortSettting", &S::sortSettting);
}

void PipelinePostProcessingSetting::Describe(Fields<PipelinePostProcessingSetting>& f) {
  using S = PipelinePostProcessingSetting;
  f.Add("scenePostProcessing", &S::scenePostProcessing)
      .Add("uiPostProcessing", &S::uiPostProcessing)
      .Add("bloomPrefilterSize", &S::bloomPrefilterSize)
      .Add("bloomPyramidSize", &S::bloomPyramidSize);
}

void PipelineAnalyzeSetting::Describe(Fields<PipelineAnalyzeSetting>& f) {
  f.Add("profillingLevel", &PipelineAnalyzeSetting::profillingLevel);
}

void BaseFeatureSetting::Describe(Fields<BaseFeatureSetting>& f) {
  f.Add("enable", &BaseFeatureSetting::enable).Add("featureName", &BaseFeatureSetting::featureName);
}

void FeaturesSettings::Describe(Fields<FeaturesSettings>& f) {
  f.Add("qualityLevel", &FeaturesSettings::qualityLevel);
}

void FeaturesSettings::AddFeatureSetting(const std::string& featureName,
                                         const BaseFeatureSetting* setting) {
  if (!setting) return;
  BaseFeatureSetting copy = *setting;
  copy.featureName = featureName;
  featureSettingDic[featureName] = std::move(copy);
}

bool FeaturesSettings::IsQualityEnable(const std::string& featureName) const {
  auto it = featureSettingDic.find(featureName);
  return it != featureSettingDic.end() && it->second.enable;
}

void SizeSetting::Describe(Fields<SizeSetting>& f) {
  f.Add("nearDistance", &SizeSetting::nearDistance)
      .Add("nearSize", &SizeSetting::nearSize)
      .Add("farDistance", &SizeSetting::farDistance)
      .Add("farSize", &SizeSetting::farSize);
}

void ClusterSetting::Describe(Fields<ClusterSetting>& f) {
  using S = ClusterSetting;
  f.Add("useCluster", &S::useCluster)
      .Add("useTriangleCulling", &S::useTriangleCulling)
      .Add("cullingSizeUseSizeCulling", &S::cullingSizeUseSizeCulling)
      .Add("cullingSize", &S::cullingSize)
      .Add("useEarlyZ", &S::useEarlyZ)
      .Add("earlyZIncludeAlphaTest", &S::earlyZIncludeAlphaTest)
      .Add("earlyZUseSizeCulling", &S::earlyZUseSizeCulling)
      .Add("earlyZSize", &S::earlyZSize);
}

void ClusterSetting::MarkDirty() {
  isDirty = true;
  if (cullingSizeUseSizeCulling && earlyZUseSizeCulling) {
    earlyZSize.nearDistance = cullingSize.nearDistance;
    earlyZSize.farDistance = cullingSize.farDistance;
    earlyZSize.nearSize = std::max(earlyZSize.nearSize, cullingSize.nearSize);
    earlyZSize.farSize = std::max(earlyZSize.farSize, cullingSize.farSize);
  }
}

void LodSetting::Describe(Fields<LodSetting>& f) {
  f.Add("useGPUDriven", &LodSetting::useGPUDriven);
}

void BuiltinShaders::Describe(Fields<BuiltinShaders>& f) {
  using S = BuiltinShaders;
  f.Add("pbrLit", &S::pbrLit)
      .Add("phongLit", &S::phongLit)
      .Add("blit", &S::blit)
      .Add("blendBlit", &S::blendBlit)
      .Add("finalBlit", &S::finalBlit)
      .Add("copyDepth", &S::copyDepth)
      .Add("copyDepthCS", &S::copyDepthCS);
}

void FeatureShaders::Describe(Fields<FeatureShaders>& f) {
  f.Add("ssao", &FeatureShaders::ssao).Add("blur", &FeatureShaders::blur);
}

void PipelineResources::Describe(Fields<PipelineResources>& f) {
  f.Add("builtinShaders", &PipelineResources::builtinShaders)
      .Add("featureShaders", &PipelineResources::featureShaders)
      .Add("renderingLayerMaskNames", &PipelineResources::renderingLayerMaskNames);
}

KestoEngine::Shader* PipelineResources::Require(const std::string& name, const char* role) {
  // Looked up once a name and kept, so a frame asks the shader registry nothing.
  using Found = std::map<std::string, KestoEngine::Ref<KestoEngine::Shader>, std::less<>>;
  static Found& found = *[] {
    static Found f;
    KestoEngine::Shutdown::Register([] { f.clear(); });
    return &f;
  }();
  KestoEngine::Shader* s = nullptr;
  auto it = found.find(name);
  if (it != found.end() && KestoEngine::Alive(it->second.get())) {
    s = it->second.get();
  } else if (!name.empty()) {
    s = KestoEngine::Shader::Find(name);
    if (s) found[name] = s;
  }
  if (!s)
    throw KestoEngine::NullReferenceException(std::string("the render pipeline's ") + role +
                                              " shader \"" + name + "\" is not loaded");
  return s;
}

}  // namespace RazEngine
