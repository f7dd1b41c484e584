// The settings records of the render pipeline asset, with their authored fields and defaults:
// quality switches and target formats, shadows, optimisation, post-processing, analysis, feature
// switches by name, clustering and LOD, and the lens-flare asset. The pipeline context copies
// their references each frame, so an edit takes effect at the next frame. Records this runtime
// has no use for (clustering, LOD, the default materials, post shaders, flares) still load, so
// that content authored for a fuller pipeline reads; nothing reads them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kesto/assets/Content.h"
#include "kesto/base/color/Color.h"
#include "kesto/base/geometry/Rect.h"
#include "kesto/base/objects/Fields.h"
#include "kesto/gfx/pipeline/DrawSettings.h"
#include "kesto/gfx/shaders/ComputeShader.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/gfx/textures/Texture.h"
#include "render/terrain/TerrainSetting.h"  // MinMaxFloat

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
// Bits; a combination is authored as its number.
enum class PostProcessingFlag : int32_t {
  None = 0,
  Bloom = 1,
  DepthOfField = 2,
  ColorLut = 4,
  Distortion = 8,
  AmbientOcclusion = 16,
};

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
  PostProcessingFlag scenePostProcessing = PostProcessingFlag::None;
  PostProcessingFlag uiPostProcessing = PostProcessingFlag::None;
  RtDimensionSize bloomPrefilterSize = RtDimensionSize::Full;
  int32_t bloomPyramidSize = 8;
};

struct LuaMemorySetting {
  static constexpr const char* kRecordName = "LuaMemorySetting";
  static void Describe(KestoEngine::Fields<LuaMemorySetting>& fields);
  int32_t runCount = 100;
  MinMaxFloat precisionRange{1000, 100000};
  MinMaxFloat memoryRange{8, 512};
};

struct PipelineAnalyzeSetting {
  static constexpr const char* kRecordName = "PipelineAnalyzeSetting";
  static void Describe(KestoEngine::Fields<PipelineAnalyzeSetting>& fields);
  int32_t profillingLevel = 0;
  LuaMemorySetting luaMemorySetting;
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

struct CullingSizeSetting {
  static constexpr const char* kRecordName = "CullingSizeSetting";
  static void Describe(KestoEngine::Fields<CullingSizeSetting>& fields);
  bool useSizeCulling = false;
  SizeSetting sizeSetting;
};

struct EarlyZSetting {
  static constexpr const char* kRecordName = "EarlyZSetting";
  static void Describe(KestoEngine::Fields<EarlyZSetting>& fields);
  bool useEarlyZ = false, includeAlphaTest = false, useSizeCulling = false;
  SizeSetting sizeSetting;
};

struct ClusterSetting {
  static constexpr const char* kRecordName = "ClusterSetting";
  static void Describe(KestoEngine::Fields<ClusterSetting>& fields);
  bool useCluster = false;
  KestoEngine::Ref<KestoEngine::ComputeShader> cullingShader;
  bool useTriangleCulling = false;
  KestoEngine::Ref<KestoEngine::ComputeShader> triangleCullingShader;
  CullingSizeSetting cullingSize;
  EarlyZSetting earlyZ;
  bool isDirty = false;
  // Marks it changed; with size culling on both sides, early Z takes the culling distances and
  // the larger sizes.
  void MarkDirty();
};

struct LoadSetting {
  static constexpr const char* kRecordName = "LoadSetting";
  static void Describe(KestoEngine::Fields<LoadSetting>& fields);
  int32_t loadMeshPerFrame = 5, asyncLoadThreadCount = 5, cacheTime = 120;
};

struct CpuCullingSetting {
  static constexpr const char* kRecordName = "CpuCullingSetting";
  static void Describe(KestoEngine::Fields<CpuCullingSetting>& fields);
  float screenSizeMulFactor = 1, cullMulFactor = 1;
  int32_t levelOffset = 0, jobDelayFrame = 0, updateSceneObjPerFrame = 50;
  float minDistance = 25;
};

struct GpuCullingSetting {
  static constexpr const char* kRecordName = "GpuCullingSetting";
  static void Describe(KestoEngine::Fields<GpuCullingSetting>& fields);
  KestoEngine::Ref<KestoEngine::ComputeShader> cullingShader;
  float screenSizeMulFactor = 1, cullMulFactor = 1;
  float shaderMidLodDistance = 100, shaderMidLodScreenSizeMulFactor = 1;
  float shadowCasterScreenSizeMulFactor = 1;
  int32_t budgetPerFrame = 10000;
  float minDistance = 25;
};

struct LodAnalyze {
  static constexpr const char* kRecordName = "LodAnalyze";
  static void Describe(KestoEngine::Fields<LodAnalyze>& fields);
  bool off = false;
};

struct LodSetting {
  static constexpr const char* kRecordName = "LodSetting";
  static void Describe(KestoEngine::Fields<LodSetting>& fields);
  LoadSetting loadSetting;
  CpuCullingSetting cpuCullingSetting;
  GpuCullingSetting gpuCullingSetting;
  LodAnalyze analyze;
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

// The materials the render features draw with, as authored: their properties are the
// features' own settings.
struct FeatureMaterials {
  static constexpr const char* kRecordName = "FeatureMaterials";
  static void Describe(KestoEngine::Fields<FeatureMaterials>& fields);
  KestoEngine::Ref<KestoEngine::Material> blur, lensFlare, ssao;
  // Throws NullReferenceException naming the role when the material is not set.
  static KestoEngine::Material* Require(const KestoEngine::Ref<KestoEngine::Material>& material,
                                        const char* role);
};

struct DefaultMaterials {
  static constexpr const char* kRecordName = "DefaultMaterials";
  static void Describe(KestoEngine::Fields<DefaultMaterials>& fields);
  KestoEngine::Ref<KestoEngine::Material> pbrLit, phongLit, particle, terrainPbrLit, uiDefault;
};

struct PostShaders {
  static constexpr const char* kRecordName = "PostShaders";
  static void Describe(KestoEngine::Fields<PostShaders>& fields);
  KestoEngine::Ref<KestoEngine::Shader> bloom, depthOfField, colorLut, uber, ambientOcclusion;
};

struct TerrainShaders {
  static constexpr const char* kRecordName = "TerrainShaders";
  static void Describe(KestoEngine::Fields<TerrainShaders>& fields);
  KestoEngine::Ref<KestoEngine::Shader> grass;
};

struct PipelineResources {
  static constexpr const char* kRecordName = "PipelineResources";
  static void Describe(KestoEngine::Fields<PipelineResources>& fields);
  DefaultMaterials defaultMaterials;
  FeatureMaterials featureMaterials;
  PostShaders postShaders;
  BuiltinShaders builtinShaders;
  TerrainShaders terrainShaders;
  std::vector<std::string> renderingLayerMaskNames;

  // Throws NullReferenceException naming the shader when none of that name is loaded.
  static KestoEngine::Shader* Require(const std::string& name, const char* role);
};

// Content names them "_1x1" ... "_1L2M8S" (the names below); an identifier may not begin with
// an underscore and a capital, so the fourth is `Mega` here and "_Mega" in content.
enum class FlareTexModel : int32_t {
  _1x1 = 0,
  _2x2 = 1,
  _4x4 = 2,
  Mega = 3,
  _1L4S = 4,
  _1L2M8S = 5,
};

// One sprite of a lens flare: its cell of the flare texture and how it is drawn.
struct SpriteData {
  static constexpr const char* kRecordName = "SpriteData";
  static void Describe(KestoEngine::Fields<SpriteData>& fields);
  bool useLightColor = false, useRotation = false;
  int32_t index = 0;
  KestoEngine::Rect block;
  float scale = 0, offset = 0;
  KestoEngine::Color color;
};

// A lens flare's sprites and texture. Kept for content; this runtime draws no flares.
class LensFlareAsset : public KestoEngine::DataAsset {
  KESTO_TYPE(LensFlareAsset, KestoEngine::DataAsset)

 public:
  LensFlareAsset() = default;
  static void Describe(KestoEngine::Fields<LensFlareAsset>& fields);
  KestoEngine::Ref<KestoEngine::Texture> flareSprite;
  bool fadeWithScale = false, fadeWithAlpha = false;
  std::vector<SpriteData> spriteBlocks;
  FlareTexModel flareTexModel = FlareTexModel::_1x1;
};

}  // namespace RazEngine

KESTO_ENUM_NAMES(RazEngine::PostProcessingFlag, {"None", 0}, {"Bloom", 1}, {"DepthOfField", 2},
                 {"ColorLut", 4}, {"Distortion", 8}, {"AmbientOcclusion", 16})
KESTO_ENUM_NAMES(RazEngine::FlareTexModel, {"_1x1", 0}, {"_2x2", 1}, {"_4x4", 2}, {"_Mega", 3},
                 {"_1L4S", 4}, {"_1L2M8S", 5})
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
