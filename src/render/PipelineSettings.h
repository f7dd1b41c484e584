// The settings records of the render pipeline asset, with their authored fields and defaults:
// quality switches and target formats, shadows, optimisation, post-processing, analysis, feature
// switches by name, clustering and LOD. The pipeline context copies their references each frame,
// so an edit takes effect at the next frame.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kesto/base/Fields.h"
#include "kesto/gfx/DrawSettings.h"
#include "kesto/gfx/Shader.h"
#include "kesto/gfx/Texture.h"

namespace RazEngine {

class PipelineContext;

enum class RAZQualityLevel : int32_t { Perfect = 0, Good = 1, Normal = 2, Low = 3 };
// Percent of the current camera's render size.
enum class RtDimensionSize : int32_t {
  Full = 100,
  Percent90 = 90,
  Percent80 = 80,
  Percent70 = 70,
  Percent60 = 60,
  Percent50 = 50,
  Percent40 = 40,
  Percent30 = 30,
  Percent20 = 20,
  Percent10 = 10,
};
// Values are the engine's render-texture format numbers.
enum class ColorRtForamt : int32_t {
  DefaultHDR = 9,
  RGB111110Float = 22,
  ARGBHalf = 2,
  Default = 7,
  RGB565 = 4,
  RHalf = 15,
  RFloat = 14,
};
enum class DepthBit : int32_t { None = 0, DepthStencil32 = 32, DepthStencil24 = 24, Depth16 = 16 };
enum class ShaderQuality : int32_t { Default = 300, Mid = 200, Low = 100 };
enum class MasterTextureLimit : int32_t { FullRes = 0, HalfRes = 1, QuarterRes = 2 };
enum class ShadowCascadesOption : int32_t { NoCascades = 0, TwoCascades = 1, FourCascades = 2 };

// Flags on renderers.
enum RenderingLayerMask : uint32_t {
  kLayerDefault = 1,
  kLayerReflection = 2,
  kLayerShadowCaster = 4,
  kLayerDefaultMidLod = 8,
  kLayerDistort = 16,
  kLayerDefaultLimitInPQ = 32,   // drawn only at Perfect quality (and by the UI camera)
  kLayerDefaultLimitInGQ = 64,   // at Good or better
  kLayerDefaultLimitInNQ = 128,  // at Normal or better
};

struct PipelineQualitySetting {
  static constexpr const char* kRecordName = "PipelineQualitySetting";
  static void Describe(KestoEngine::Fields<PipelineQualitySetting>& fields);
  RAZQualityLevel qualityLevel = RAZQualityLevel::Perfect;
  bool isHDR = false;
  bool useIntermediate = false;
  ColorRtForamt hdrColorFormat = ColorRtForamt::DefaultHDR;
  ColorRtForamt colorFormat = ColorRtForamt::Default;
  ShaderQuality shaderQuality = ShaderQuality::Default;
  MasterTextureLimit masterTextureLimit = MasterTextureLimit::FullRes;
  RtDimensionSize mainCameraResolution = RtDimensionSize::Full;
  RtDimensionSize mainCameraTransparentResolution = RtDimensionSize::Full;
  RtDimensionSize uiCameraResolution = RtDimensionSize::Full;
  DepthBit mainCameraDepthBit = DepthBit::DepthStencil32;
  DepthBit uiCameraDepthBit = DepthBit::DepthStencil32;
};

struct PipelineShadowSetting {
  static constexpr const char* kRecordName = "PipelineShadowSetting";
  static void Describe(KestoEngine::Fields<PipelineShadowSetting>& fields);
  bool isSupportShadow = false;
  bool isSupportSoftShadow = false;
  uint32_t renderingLayerMask = kLayerShadowCaster;
  float shadowDepthBias = 1;
  float shadowNormalBias = 1;
  float shadowDistance = 70;
  ShadowCascadesOption shadowCascades = ShadowCascadesOption::FourCascades;
  float csSplit1 = 3.35f, csSplit2 = 10, csSplit3 = 23.35f;  // percent of the shadow distance
  bool useScreenShadow = false;
  std::string screenShadowShaderName;  // authored as "screenShadowShader": a shader name
  float screenShadowIntensity = 0.5f;

  // Keeps the splits ordered and in range for the cascade option.
  void Update(PipelineContext& pipelineContext);
  int GetCascadesCount() const;
  KestoEngine::Shader* screenShadowShader() const;
};

struct PreZSetting {
  static constexpr const char* kRecordName = "PreZSetting";
  static void Describe(KestoEngine::Fields<PreZSetting>& fields);
  bool usePreZ = false;
  bool onlyAlphaTest = true;
};

struct SortSettting {
  static constexpr const char* kRecordName = "SortSettting";
  static void Describe(KestoEngine::Fields<SortSettting>& fields);
  bool useSortOptimize = false;
  uint32_t opaqueSortingCriteria =
      KestoEngine::kSortRenderQueue | KestoEngine::kSortOptimizeStateChanges;
  uint32_t transparentSortingCriteria = KestoEngine::kSortCommonTransparent;
};

struct PipelineOptimizeSetting {
  static constexpr const char* kRecordName = "PipelineOptimizeSetting";
  static void Describe(KestoEngine::Fields<PipelineOptimizeSetting>& fields);
  std::string desc = "Switches that trade features for speed; each is off unless a level needs it.";
  bool useRenderBuffAction = false;
  bool useForwardMidLod = false;
  PreZSetting preZSetting;
  SortSettting sortSettting;
};

struct PipelinePostProcessingSetting {
  static constexpr const char* kRecordName = "PipelinePostProcessingSetting";
  static void Describe(KestoEngine::Fields<PipelinePostProcessingSetting>& fields);
  int32_t scenePostProcessing = 0;  // PostProcessingFlag bits: Bloom 1, DepthOfField 2,
  int32_t uiPostProcessing = 0;     // ColorLut 4, Distortion 8, AmbientOcclusion 16
  RtDimensionSize bloomPrefilterSize = RtDimensionSize::Full;
  int32_t bloomPyramidSize = 8;
};

struct PipelineAnalyzeSetting {
  static constexpr const char* kRecordName = "PipelineAnalyzeSetting";
  static void Describe(KestoEngine::Fields<PipelineAnalyzeSetting>& fields);
  int32_t profillingLevel = 0;
};

struct BaseFeatureSetting {
  static constexpr const char* kRecordName = "BaseFeatureSetting";
  static void Describe(KestoEngine::Fields<BaseFeatureSetting>& fields);
  bool enable = false;
  std::string featureName;
};

// Feature switches by name; nothing adds to them, so the map stays empty.
struct FeaturesSettings {
  static constexpr const char* kRecordName = "FeaturesSettings";
  static void Describe(KestoEngine::Fields<FeaturesSettings>& fields);
  RAZQualityLevel qualityLevel = RAZQualityLevel::Perfect;
  std::map<std::string, BaseFeatureSetting> featureSettingDic;

  void AddFeatureSetting(const std::string& featureName, const BaseFeatureSetting* setting);
  bool IsQualityEnable(const std::string& featureName) const;
};

struct SizeSetting {
  static constexpr const char* kRecordName = "SizeSetting";
  static void Describe(KestoEngine::Fields<SizeSetting>& fields);
  float nearDistance = 200, nearSize = 25, farDistance = 1000, farSize = 50;
};

struct ClusterSetting {
  static constexpr const char* kRecordName = "ClusterSetting";
  static void Describe(KestoEngine::Fields<ClusterSetting>& fields);
  bool useCluster = false;
  bool useTriangleCulling = false;
  bool cullingSizeUseSizeCulling = false;
  SizeSetting cullingSize;
  bool useEarlyZ = false, earlyZIncludeAlphaTest = false, earlyZUseSizeCulling = false;
  SizeSetting earlyZSize;
  bool isDirty = false;
  // Marks it changed; with size culling on both sides, early Z takes the culling distances and
  // the larger sizes.
  void MarkDirty();
};

struct LodSetting {
  static constexpr const char* kRecordName = "LodSetting";
  static void Describe(KestoEngine::Fields<LodSetting>& fields);
  bool useGPUDriven = true;
  bool isDirty = false;
  void MarkDirty() { isDirty = true; }
};

// The built-in shaders, authored by shader name and looked up when first read.
struct BuiltinShaders {
  static constexpr const char* kRecordName = "BuiltinShaders";
  static void Describe(KestoEngine::Fields<BuiltinShaders>& fields);
  std::string pbrLit, phongLit, blit, blendBlit, finalBlit, copyDepth, copyDepthCS;
};

// The shaders of the render features' materials, by shader name.
struct FeatureShaders {
  static constexpr const char* kRecordName = "FeatureShaders";
  static void Describe(KestoEngine::Fields<FeatureShaders>& fields);
  std::string ssao = "Hidden/Corvath/SSAO";
  std::string blur = "Hidden/Corvath/Blur";
};

struct PipelineResources {
  static constexpr const char* kRecordName = "PipelineResources";
  static void Describe(KestoEngine::Fields<PipelineResources>& fields);
  BuiltinShaders builtinShaders;
  FeatureShaders featureShaders;
  std::vector<std::string> renderingLayerMaskNames;

  // Throws NullReferenceException naming the shader when none of that name is loaded.
  static KestoEngine::Shader* Require(const std::string& name, const char* role);
};

}  // namespace RazEngine

KESTO_ENUM_NAMES(RazEngine::RAZQualityLevel, {"Perfect", 0}, {"Good", 1}, {"Normal", 2}, {"Low", 3})
KESTO_ENUM_NAMES(RazEngine::RtDimensionSize, {"Full", 100}, {"Percent90", 90}, {"Percent80", 80},
                 {"Percent70", 70}, {"Percent60", 60}, {"Percent50", 50}, {"Percent40", 40},
                 {"Percent30", 30}, {"Percent20", 20}, {"Percent10", 10})
KESTO_ENUM_NAMES(RazEngine::ColorRtForamt, {"DefaultHDR", 9}, {"RGB111110Float", 22},
                 {"ARGBHalf", 2}, {"Default", 7}, {"RGB565", 4}, {"RHalf", 15}, {"RFloat", 14})
KESTO_ENUM_NAMES(RazEngine::DepthBit, {"None", 0}, {"DepthStencil32", 32}, {"DepthStencil24", 24},
                 {"Depth16", 16})
KESTO_ENUM_NAMES(RazEngine::ShaderQuality, {"Default", 300}, {"Mid", 200}, {"Low", 100})
KESTO_ENUM_NAMES(RazEngine::MasterTextureLimit, {"FullRes", 0}, {"HalfRes", 1}, {"QuarterRes", 2})
KESTO_ENUM_NAMES(RazEngine::ShadowCascadesOption, {"NoCascades", 0}, {"TwoCascades", 1},
                 {"FourCascades", 2})
