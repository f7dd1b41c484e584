/*
 * Ties the members of the settings records to the names they are authored under, and holds the few
 * rules that work on their values. Each Describe adds its record's fields by key, some with a note
 * on their effect, and a record can hold other described records, as PipelineResources does.
 * Update and MarkDirty adjust values in place, so they have to run again after an edit for their
 * rules to hold. Shaders are stored as names and become objects through
 * PipelineResources::Require, which keeps what it finds in one map shared by all callers.
 */
#include "render/PipelineSettings.h"

#include <algorithm>
#include <map>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"

namespace RazEngine {

using KestoEngine::Fields;

// Each quoted name is the key a value is authored under, and the member pointer says where it is
// stored. A member can be renamed freely, but changing a key cuts the tie to content already
// written with it.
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
  // Key and member differ for one field: "screenShadowShader" is stored in screenShadowShaderName,
  // because screenShadowShader is the method that looks the shader up.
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

// Rewrites the authored splits in the record itself. Splits the cascade option doesn't use are
// overwritten, so going back to four cascades doesn't bring their old values back.
void PipelineShadowSetting::Update(PipelineContext&) {
  switch (shadowCascades) {
    case ShadowCascadesOption::FourCascades:
      // The order matters: each split is held 0.1 away from its neighbours, using the already
      // adjusted lower one and the not yet adjusted upper one. With splits 5, 30 and 20, the first
      // stays 5 (limit 29.9), the second drops to 19.9 (20 - 0.1) and the third stays 20, its new
      // lower limit.
      csSplit1 = Clamp(csSplit1, 0.01f, csSplit2 - 0.1f);
      csSplit2 = Clamp(csSplit2, csSplit1 + 0.1f, csSplit3 - 0.1f);
      csSplit3 = Clamp(csSplit3, csSplit2 + 0.1f, 50.0f);
      break;
    case ShadowCascadesOption::TwoCascades:
      // Two cascades need a single split, limited only by the fixed range: 80 becomes 50, and 0
      // becomes 0.01.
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

// The enum's number is not the count: FourCascades is stored as 2 but gives 4. NoCascades, like a
// value outside the enum, gives 1, as a single cascade still covers the whole distance.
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

// Throws if the name is empty or no such shader is loaded, so call it only where the screen shadow
// shader is really needed.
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
  // preZSetting and sortSettting are records with a Describe of their own, so their fields are
  // nested under these keys rather than listed here.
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

void LuaMemorySetting::Describe(Fields<LuaMemorySetting>& f) {
  // The optional third argument of Add is a note on the field. This one marks values that are kept
  // with the record but change nothing when edited.
  constexpr const char* kInert = "kept for content; has no effect";
  f.Add("runCount", &LuaMemorySetting::runCount, kInert)
      .Add("precisionRange", &LuaMemorySetting::precisionRange, kInert)
      .Add("memoryRange", &LuaMemorySetting::memoryRange, kInert);
}

void PipelineAnalyzeSetting::Describe(Fields<PipelineAnalyzeSetting>& f) {
  f.Add("profillingLevel", &PipelineAnalyzeSetting::profillingLevel)
      .Add("luaMemorySetting", &PipelineAnalyzeSetting::luaMemorySetting,
           "kept for content; has no effect");
}

void BaseFeatureSetting::Describe(Fields<BaseFeatureSetting>& f) {
  f.Add("enable", &BaseFeatureSetting::enable).Add("featureName", &BaseFeatureSetting::featureName);
}

void FeaturesSettings::Describe(Fields<FeaturesSettings>& f) {
  // featureSettingDic is not described, so it is no authored field; entries come in through
  // AddFeatureSetting.
  f.Add("qualityLevel", &FeaturesSettings::qualityLevel);
}

// A null setting is ignored, and adding a name again replaces its earlier entry.
void FeaturesSettings::AddFeatureSetting(const std::string& featureName,
                                         const BaseFeatureSetting* setting) {
  if (!setting) return;
  // Works on a copy so that the caller's record keeps its own name. The stored name always equals
  // the key: a setting named "a" added under "b" is stored as "b".
  BaseFeatureSetting copy = *setting;
  copy.featureName = featureName;
  featureSettingDic[featureName] = std::move(copy);
}

// A name that was never added counts as off. Using find rather than operator[] keeps the lookup
// from inserting an entry, which a const method couldn't do anyway.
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

void CullingSizeSetting::Describe(Fields<CullingSizeSetting>& f) {
  constexpr const char* kInert = "kept for content; has no effect";
  // This switch takes effect only together with the one in EarlyZSetting;
  // ClusterSetting::MarkDirty tests both before it copies any size.
  f.Add("useSizeCulling", &CullingSizeSetting::useSizeCulling,
        "with early Z's own, early Z takes these sizes")
      .Add("sizeSetting", &CullingSizeSetting::sizeSetting, kInert);
}

void EarlyZSetting::Describe(Fields<EarlyZSetting>& f) {
  constexpr const char* kInert = "kept for content; has no effect";
  f.Add("useEarlyZ", &EarlyZSetting::useEarlyZ, kInert)
      .Add("includeAlphaTest", &EarlyZSetting::includeAlphaTest, kInert)
      .Add("useSizeCulling", &EarlyZSetting::useSizeCulling,
           "with the culling size's own, takes its distances and larger sizes")
      .Add("sizeSetting", &EarlyZSetting::sizeSetting, kInert);
}

void ClusterSetting::Describe(Fields<ClusterSetting>& f) {
  using S = ClusterSetting;
  // The two shader fields carry the inert note, while the switches beside them don't. The nested
  // size and early Z records note their own fields one by one.
  constexpr const char* kInert = "kept for content; has no effect";
  f.Add("useCluster", &S::useCluster)
      .Add("cullingShader", &S::cullingShader, kInert)
      .Add("useTriangleCulling", &S::useTriangleCulling)
      .Add("triangleCullingShader", &S::triangleCullingShader, kInert)
      .Add("cullingSize", &S::cullingSize, "size culling distances and sizes")
      .Add("earlyZ", &S::earlyZ, "early Z switches and sizes");
}

// Call it after editing the record. The flag is set whether or not sizes are carried over, and
// nothing in this method clears it.
void ClusterSetting::MarkDirty() {
  isDirty = true;
  if (cullingSize.useSizeCulling && earlyZ.useSizeCulling) {
    // Only the early Z side is written. With culling at distances 150 and 800 and sizes 30 and 40,
    // and early Z at 200 and 1000 with 25 and 50, early Z ends up at 150 and 800 with sizes 30 and
    // 50.
    SizeSetting& z = earlyZ.sizeSetting;
    const SizeSetting& c = cullingSize.sizeSetting;
    z.nearDistance = c.nearDistance;
    z.farDistance = c.farDistance;
    // Taking the larger size means early Z sizes can only grow here: lowering the culling size
    // later leaves them as they are. Calling again without an edit changes nothing.
    z.nearSize = std::max(z.nearSize, c.nearSize);
    z.farSize = std::max(z.farSize, c.farSize);
  }
}

void LoadSetting::Describe(Fields<LoadSetting>& f) {
  constexpr const char* kInert = "kept for content; has no effect";
  f.Add("loadMeshPerFrame", &LoadSetting::loadMeshPerFrame, kInert)
      .Add("asyncLoadThreadCount", &LoadSetting::asyncLoadThreadCount, kInert)
      .Add("cacheTime", &LoadSetting::cacheTime, kInert);
}

void CpuCullingSetting::Describe(Fields<CpuCullingSetting>& f) {
  using S = CpuCullingSetting;
  constexpr const char* kInert = "kept for content; has no effect";
  f.Add("screenSizeMulFactor", &S::screenSizeMulFactor, kInert)
      .Add("cullMulFactor", &S::cullMulFactor, kInert)
      .Add("levelOffset", &S::levelOffset, kInert)
      .Add("jobDelayFrame", &S::jobDelayFrame, kInert)
      .Add("updateSceneObjPerFrame", &S::updateSceneObjPerFrame, kInert)
      .Add("minDistance", &S::minDistance, kInert);
}

void GpuCullingSetting::Describe(Fields<GpuCullingSetting>& f) {
  using S = GpuCullingSetting;
  constexpr const char* kInert = "kept for content; has no effect";
  f.Add("cullingShader", &S::cullingShader, kInert)
      .Add("screenSizeMulFactor", &S::screenSizeMulFactor, kInert)
      .Add("cullMulFactor", &S::cullMulFactor, kInert)
      .Add("shaderMidLodDistance", &S::shaderMidLodDistance, kInert)
      .Add("shaderMidLodScreenSizeMulFactor", &S::shaderMidLodScreenSizeMulFactor, kInert)
      .Add("shadowCasterScreenSizeMulFactor", &S::shadowCasterScreenSizeMulFactor, kInert)
      .Add("budgetPerFrame", &S::budgetPerFrame, kInert)
      .Add("minDistance", &S::minDistance, kInert);
}

void LodAnalyze::Describe(Fields<LodAnalyze>& f) {
  f.Add("off", &LodAnalyze::off, "kept for content; has no effect");
}

void LodSetting::Describe(Fields<LodSetting>& f) {
  constexpr const char* kInert = "kept for content; has no effect";
  // useGPUDriven is the one field here without the inert note; the four nested records are just
  // kept.
  f.Add("loadSetting", &LodSetting::loadSetting, kInert)
      .Add("cpuCullingSetting", &LodSetting::cpuCullingSetting, kInert)
      .Add("gpuCullingSetting", &LodSetting::gpuCullingSetting, kInert)
      .Add("analyze", &LodSetting::analyze, kInert)
      .Add("useGPUDriven", &LodSetting::useGPUDriven);
}

void BuiltinShaders::Describe(Fields<BuiltinShaders>& f) {
  using S = BuiltinShaders;
  // These are plain shader names, and describing them looks nothing up. A misspelt name therefore
  // shows only when the shader is asked for.
  f.Add("pbrLit", &S::pbrLit)
      .Add("phongLit", &S::phongLit)
      .Add("blit", &S::blit)
      .Add("blendBlit", &S::blendBlit)
      .Add("finalBlit", &S::finalBlit)
      .Add("copyDepth", &S::copyDepth)
      .Add("copyDepthCS", &S::copyDepthCS);
}

void FeatureMaterials::Describe(Fields<FeatureMaterials>& f) {
  // The notes name passes by position, so a material put in place of blur or ssao needs a shader
  // with its passes in the same order.
  f.Add("blur", &FeatureMaterials::blur, "the scene snapshots' blur; its first pass blurs")
      .Add("lensFlare", &FeatureMaterials::lensFlare, "kept for content; has no effect")
      .Add("ssao", &FeatureMaterials::ssao, "ambient occlusion, passes 0 to 3");
}

// The role goes into the message both as a word and as the field's path, so pass the key used in
// Describe: "ssao" reports featureMaterials.ssao. The returned pointer is borrowed from the
// reference passed in.
KestoEngine::Material* FeatureMaterials::Require(const KestoEngine::Ref<KestoEngine::Material>& m,
                                                 const char* role) {
  // Tests Alive rather than just null, so a material that was destroyed while still referenced is
  // reported as missing too.
  if (!KestoEngine::Alive(m.get()))
    throw KestoEngine::NullReferenceException(
        std::string("the render pipeline's resources have no ") + role +
        " material (featureMaterials." + role + ")");
  return m.get();
}

void DefaultMaterials::Describe(Fields<DefaultMaterials>& f) {
  constexpr const char* kInert = "kept for content; has no effect";
  f.Add("pbrLit", &DefaultMaterials::pbrLit, kInert)
      .Add("phongLit", &DefaultMaterials::phongLit, kInert)
      .Add("particle", &DefaultMaterials::particle, kInert)
      .Add("terrainPbrLit", &DefaultMaterials::terrainPbrLit, kInert)
      .Add("uiDefault", &DefaultMaterials::uiDefault, kInert);
}

void PostShaders::Describe(Fields<PostShaders>& f) {
  constexpr const char* kInert = "kept for content; has no effect";
  f.Add("bloom", &PostShaders::bloom, kInert)
      .Add("depthOfField", &PostShaders::depthOfField, kInert)
      .Add("colorLut", &PostShaders::colorLut, kInert)
      .Add("uber", &PostShaders::uber, kInert)
      .Add("ambientOcclusion", &PostShaders::ambientOcclusion, kInert);
}

void TerrainShaders::Describe(Fields<TerrainShaders>& f) {
  f.Add("grass", &TerrainShaders::grass, "kept for content; has no effect");
}

void PipelineResources::Describe(Fields<PipelineResources>& f) {
  constexpr const char* kInert = "kept for content; has no effect";
  // Only featureMaterials, builtinShaders and renderingLayerMaskNames matter to rendering; the
  // other three groups carry the inert note as a whole.
  f.Add("defaultMaterials", &PipelineResources::defaultMaterials, kInert)
      .Add("featureMaterials", &PipelineResources::featureMaterials,
           "materials the render features draw with")
      .Add("postShaders", &PipelineResources::postShaders, kInert)
      .Add("builtinShaders", &PipelineResources::builtinShaders)
      .Add("terrainShaders", &PipelineResources::terrainShaders, kInert)
      .Add("renderingLayerMaskNames", &PipelineResources::renderingLayerMaskNames);
}

// Answers from the kept map if it can, else asks the registry and keeps the result. A failed
// lookup is not kept, so a shader loaded later is found on the next call. The role serves only the
// error message. The map has no lock, so calls must not overlap across threads.
KestoEngine::Shader* PipelineResources::Require(const std::string& name, const char* role) {
  // Looked up once a name and kept, so a frame asks the shader registry nothing.
  using Found = std::map<std::string, KestoEngine::Ref<KestoEngine::Shader>, std::less<>>;
  // The lambda runs once, on the first call, and registers the clearing along with the map. The
  // shader references are thus released at engine shutdown instead of waiting for static
  // destruction, which comes after main returns.
  static Found& found = *[] {
    static Found f;
    KestoEngine::Shutdown::Register([] { f.clear(); });
    return &f;
  }();
  KestoEngine::Shader* s = nullptr;
  auto it = found.find(name);
  // An entry whose shader has been destroyed counts as a miss: the name is looked up again and the
  // assignment below replaces the stale reference.
  if (it != found.end() && KestoEngine::Alive(it->second.get())) {
    s = it->second.get();
  } else if (!name.empty()) {
    s = KestoEngine::Shader::Find(name);
    if (s) found[name] = s;
  }
  // Reached with null for an empty name, which skips the registry, and for one the registry
  // doesn't know. The quoted name in the message tells the two apart.
  if (!s)
    throw KestoEngine::NullReferenceException(std::string("the render pipeline's ") + role +
                                              " shader \"" + name + "\" is not loaded");
  return s;
}

KESTO_DEFINE_TYPE(LensFlareAsset)

void SpriteData::Describe(Fields<SpriteData>& f) {
  constexpr const char* kInert = "kept for content; has no effect";
  f.Add("useLightColor", &SpriteData::useLightColor, kInert)
      .Add("useRotation", &SpriteData::useRotation, kInert)
      .Add("index", &SpriteData::index, kInert)
      .Add("block", &SpriteData::block, kInert)
      .Add("scale", &SpriteData::scale, kInert)
      .Add("offset", &SpriteData::offset, kInert)
      .Add("color", &SpriteData::color, kInert);
}

void LensFlareAsset::Describe(Fields<LensFlareAsset>& f) {
  constexpr const char* kInert = "kept for content; has no effect";
  // All the flare fields carry the inert note, as do those of SpriteData and the lensFlare
  // material above, so editing flare content doesn't change the picture.
  f.Add("flareSprite", &LensFlareAsset::flareSprite, kInert)
      .Add("fadeWithScale", &LensFlareAsset::fadeWithScale, kInert)
      .Add("fadeWithAlpha", &LensFlareAsset::fadeWithAlpha, kInert)
      .Add("spriteBlocks", &LensFlareAsset::spriteBlocks, kInert)
      .Add("flareTexModel", &LensFlareAsset::flareTexModel, kInert);
}

}  // namespace RazEngine
