/*
 * Lists the authored fields of the render pipeline's settings records and holds the small amount
 * of logic those records own. Each Describe pairs a content key with a member and a help text, or
 * with kInertField in the text's place; a record nested in another is a single field there. The
 * logic keeps cascade splits in range, merges early Z sizes with the culling sizes, and turns
 * shader names and material references into usable objects or an exception. Shader names go
 * through PipelineResources::Require, whose cache is the only state here that outlives a record.
 */
#include "render/settings/PipelineSettings.h"

#include <algorithm>
#include <map>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"

namespace RazEngine {

using KestoEngine::Fields;
using KestoEngine::kInertField;

// The quoted keys are the authored names, so a member can be renamed freely while its key has to
// stay as content spells it. The enum fields hold meaningful numbers: masterTextureLimit is the
// count of dropped mips, so QuarterRes, which is 2, turns a 2048-texel texture into a 512-texel
// one.
void PipelineQualitySetting::Describe(Fields<PipelineQualitySetting>& f) {
  using S = PipelineQualitySetting;
  f.Add("qualityLevel", &S::qualityLevel, "the quality level the settings are for; a label")
      .Add("isHDR", &S::isHDR, "renders into the HDR colour format")
      .Add("useIntermediate", &S::useIntermediate, "always renders through an intermediate target")
      .Add("hdrColorFormat", &S::hdrColorFormat, "colour format of targets when HDR")
      .Add("colorFormat", &S::colorFormat, "colour format of targets otherwise")
      .Add("shaderQuality", &S::shaderQuality, "the highest shader level of detail used")
      .Add("masterTextureLimit", &S::masterTextureLimit, "mip levels dropped from every texture")
      .Add("mainCameraResolution", &S::mainCameraResolution,
           "render size of the main camera, percent of the screen")
      .Add("mainCameraTransparentResolution", &S::mainCameraTransparentResolution,
           "render size of the main camera's transparent pass, percent")
      .Add("uiCameraResolution", &S::uiCameraResolution,
           "render size of the UI camera, percent of the screen")
      .Add("mainCameraDepthBit", &S::mainCameraDepthBit, "depth bits of the main camera's target")
      .Add("uiCameraDepthBit", &S::uiCameraDepthBit, "depth bits of the UI camera's target");
}

// The key "screenShadowShader" fills screenShadowShaderName, because the method that resolves the
// name already uses the shorter identifier. The splits are percentages, so they move with
// shadowDistance: at the defaults of 70 units and 3.35, 10 and 23.35 percent, the first three
// cascades end at about 2.35, 7 and 16.35 units.
void PipelineShadowSetting::Describe(Fields<PipelineShadowSetting>& f) {
  using S = PipelineShadowSetting;
  f.Add("isSupportShadow", &S::isSupportShadow, "the main light casts shadows")
      .Add("isSupportSoftShadow", &S::isSupportSoftShadow,
           "lights set to Soft get filtered shadows")
      .Add("renderingLayerMask", &S::renderingLayerMask, "rendering layers that cast shadows")
      .Add("shadowDepthBias", &S::shadowDepthBias, "depth bias in shadow-map texels")
      .Add("shadowNormalBias", &S::shadowNormalBias, "normal bias in shadow-map texels")
      .Add("shadowDistance", &S::shadowDistance, "world units from the camera that shadows reach")
      .Add("shadowCascades", &S::shadowCascades, "none, two or four cascades")
      .Add("csSplit1", &S::csSplit1, "end of the first cascade, percent of the shadow distance")
      .Add("csSplit2", &S::csSplit2, "end of the second cascade, percent of the shadow distance")
      .Add("csSplit3", &S::csSplit3, "end of the third cascade, percent of the shadow distance")
      .Add("useScreenShadow", &S::useScreenShadow, "resolves shadows into a screen-space texture")
      .Add("screenShadowShader", &S::screenShadowShaderName,
           "name of the screen-space shadow shader")
      .Add("screenShadowIntensity", &S::screenShadowIntensity,
           "darkness of screen-space shadows, 0-1");
}

namespace {
// Raises a value below lo to lo, else lowers one above hi to hi.
float Clamp(float v, float lo, float hi) {
  // The low bound is tested first, which settles the result when lo is above hi, as the
  // four-cascade case can pass: Clamp(0, 0.01, -0.1) gives 0.01. std::clamp has undefined
  // behaviour for such bounds.
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}
}  // namespace

// Writes the results back into the record, so an authored split that is out of range is replaced,
// not just corrected for one frame. Code that reads the splits should run after it.
void PipelineShadowSetting::Update(PipelineContext&) {
  switch (shadowCascades) {
    case ShadowCascadesOption::FourCascades:
      // Works from the nearest split outwards, and the order matters: the second and third lines
      // use the value just stored by the line before. Splits of 20, 10 and 23.35 become about 9.9,
      // 10 and 23.35, because the first is pulled to 0.1 below the second. Splits of 0, 0 and 0
      // become 0.01, 0.11 and 0.21, each pushed 0.1 past its neighbour.
      csSplit1 = Clamp(csSplit1, 0.01f, csSplit2 - 0.1f);
      csSplit2 = Clamp(csSplit2, csSplit1 + 0.1f, csSplit3 - 0.1f);
      csSplit3 = Clamp(csSplit3, csSplit2 + 0.1f, 50.0f);
      break;
    case ShadowCascadesOption::TwoCascades:
      // Two cascades have a single boundary between them, so only the first split carries a value
      // and the other two are zeroed.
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

// The enum's numbers are not the counts: FourCascades is stored as 2 and TwoCascades as 1, so a
// cast would give the wrong figure. NoCascades, and any number outside the enum, counts as one
// cascade, since one shadow map still covers the whole distance.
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

// Resolves the name on each call through the shared cache, so a changed name takes effect at the
// next call. It throws when the shader cannot be found, so call it only where screen-space shadows
// are wanted.
KestoEngine::Shader* PipelineShadowSetting::screenShadowShader() const {
  return PipelineResources::Require(screenShadowShaderName, "screenShadowShader");
}

void PreZSetting::Describe(Fields<PreZSetting>& f) {
  f.Add("usePreZ", &PreZSetting::usePreZ, "draws opaque depth first, then colour on equal depth")
      .Add("onlyAlphaTest", &PreZSetting::onlyAlphaTest,
           "the depth pre-pass takes alpha-tested objects only");
}

void SortSettting::Describe(Fields<SortSettting>& f) {
  f.Add("useSortOptimize", &SortSettting::useSortOptimize, "uses the two sorting criteria below")
      .Add("opaqueSortingCriteria", &SortSettting::opaqueSortingCriteria,
           "sorting criteria bits of opaque draws")
      .Add("transparentSortingCriteria", &SortSettting::transparentSortingCriteria,
           "sorting criteria bits of transparent draws");
}

// The key "sortSettting" has three t's, like the type and the member; content has to spell it the
// same way.
void PipelineOptimizeSetting::Describe(Fields<PipelineOptimizeSetting>& f) {
  using S = PipelineOptimizeSetting;
  f.Add("desc", &S::desc, "a note for people editing the asset; nothing reads it")
      .Add("useRenderBuffAction", &S::useRenderBuffAction,
           "skips needless loads and stores of render targets")
      .Add("useForwardMidLod", &S::useForwardMidLod,
           "draws mid-detail objects in passes of their own")
      .Add("preZSetting", &S::preZSetting, "the depth pre-pass")
      .Add("sortSettting", &S::sortSettting, "custom draw sorting");
}

// The two flag fields hold bits, so one number can name several effects: Bloom with ColorLut is 1
// | 4, which is 5.
void PipelinePostProcessingSetting::Describe(Fields<PipelinePostProcessingSetting>& f) {
  using S = PipelinePostProcessingSetting;
  f.Add("scenePostProcessing", &S::scenePostProcessing, kInertField)
      .Add("uiPostProcessing", &S::uiPostProcessing, kInertField)
      .Add("bloomPrefilterSize", &S::bloomPrefilterSize, kInertField)
      .Add("bloomPyramidSize", &S::bloomPyramidSize, kInertField);
}

void LuaMemorySetting::Describe(Fields<LuaMemorySetting>& f) {
  f.Add("runCount", &LuaMemorySetting::runCount, kInertField)
      .Add("precisionRange", &LuaMemorySetting::precisionRange, kInertField)
      .Add("memoryRange", &LuaMemorySetting::memoryRange, kInertField);
}

void PipelineAnalyzeSetting::Describe(Fields<PipelineAnalyzeSetting>& f) {
  f.Add("profillingLevel", &PipelineAnalyzeSetting::profillingLevel,
        "how much of each frame is timed; 0: nothing")
      .Add("luaMemorySetting", &PipelineAnalyzeSetting::luaMemorySetting, kInertField);
}

void BaseFeatureSetting::Describe(Fields<BaseFeatureSetting>& f) {
  f.Add("enable", &BaseFeatureSetting::enable, "the feature is switched on")
      .Add("featureName", &BaseFeatureSetting::featureName, "the feature's name");
}

// The map of feature switches is not described, so loading content does not fill it; entries come
// in through AddFeatureSetting.
void FeaturesSettings::Describe(Fields<FeaturesSettings>& f) {
  f.Add("qualityLevel", &FeaturesSettings::qualityLevel,
        "the quality level the settings are for; a label");
}

void FeaturesSettings::AddFeatureSetting(const std::string& featureName,
                                         const BaseFeatureSetting* setting) {
  // A null setting is ignored, and an entry already stored under the name stays.
  if (!setting) return;
  // Works on a copy so that the caller's record keeps its own name. The copy is a plain
  // BaseFeatureSetting: of a derived setting, only the base fields are kept.
  BaseFeatureSetting copy = *setting;
  copy.featureName = featureName;
  // Replaces an earlier entry of the same name. The stored name then equals the map key, whatever
  // name the caller's record had.
  featureSettingDic[featureName] = std::move(copy);
}

// A name that was never added counts as off, the same as one added with enable false. The lookup
// uses find because operator[] would insert an entry and cannot be called on a const map.
bool FeaturesSettings::IsQualityEnable(const std::string& featureName) const {
  auto it = featureSettingDic.find(featureName);
  return it != featureSettingDic.end() && it->second.enable;
}

void SizeSetting::Describe(Fields<SizeSetting>& f) {
  f.Add("nearDistance", &SizeSetting::nearDistance, kInertField)
      .Add("nearSize", &SizeSetting::nearSize, kInertField)
      .Add("farDistance", &SizeSetting::farDistance, kInertField)
      .Add("farSize", &SizeSetting::farSize, kInertField);
}

void CullingSizeSetting::Describe(Fields<CullingSizeSetting>& f) {
  f.Add("useSizeCulling", &CullingSizeSetting::useSizeCulling,
        "with early Z's own, early Z takes these sizes")
      .Add("sizeSetting", &CullingSizeSetting::sizeSetting, kInertField);
}

void EarlyZSetting::Describe(Fields<EarlyZSetting>& f) {
  f.Add("useEarlyZ", &EarlyZSetting::useEarlyZ, kInertField)
      .Add("includeAlphaTest", &EarlyZSetting::includeAlphaTest, kInertField)
      .Add("useSizeCulling", &EarlyZSetting::useSizeCulling,
           "with the culling size's own, takes its distances and larger sizes")
      .Add("sizeSetting", &EarlyZSetting::sizeSetting, kInertField);
}

// isDirty is left out because it is run-time state, set by MarkDirty and not authored.
void ClusterSetting::Describe(Fields<ClusterSetting>& f) {
  using S = ClusterSetting;
  f.Add("useCluster", &S::useCluster, kInertField)
      .Add("cullingShader", &S::cullingShader, kInertField)
      .Add("useTriangleCulling", &S::useTriangleCulling, kInertField)
      .Add("triangleCullingShader", &S::triangleCullingShader, kInertField)
      .Add("cullingSize", &S::cullingSize, "size culling distances and sizes")
      .Add("earlyZ", &S::earlyZ, "early Z switches and sizes");
}

void ClusterSetting::MarkDirty() {
  isDirty = true;
  // Both switches must be on; otherwise early Z keeps its own authored sizes and only the flag
  // changes.
  if (cullingSize.useSizeCulling && earlyZ.useSizeCulling) {
    SizeSetting& z = earlyZ.sizeSetting;
    const SizeSetting& c = cullingSize.sizeSetting;
    // With culling at 200/25 and 1000/50 (distance/size) and early Z at 100/30 and 800/40, early Z
    // ends at 200/30 and 1000/50. The distances have to match before the sizes can be compared
    // point by point. Taking the maximum keeps early Z's sizes from falling below the culling
    // sizes, and repeating the call changes nothing more. Lowering a culling size later does not
    // bring early Z's size back down, since the merged value has replaced the authored one.
    z.nearDistance = c.nearDistance;
    z.farDistance = c.farDistance;
    z.nearSize = std::max(z.nearSize, c.nearSize);
    z.farSize = std::max(z.farSize, c.farSize);
  }
}

void LoadSetting::Describe(Fields<LoadSetting>& f) {
  f.Add("loadMeshPerFrame", &LoadSetting::loadMeshPerFrame, kInertField)
      .Add("asyncLoadThreadCount", &LoadSetting::asyncLoadThreadCount, kInertField)
      .Add("cacheTime", &LoadSetting::cacheTime, kInertField);
}

void CpuCullingSetting::Describe(Fields<CpuCullingSetting>& f) {
  using S = CpuCullingSetting;
  f.Add("screenSizeMulFactor", &S::screenSizeMulFactor, kInertField)
      .Add("cullMulFactor", &S::cullMulFactor, kInertField)
      .Add("levelOffset", &S::levelOffset, kInertField)
      .Add("jobDelayFrame", &S::jobDelayFrame, kInertField)
      .Add("updateSceneObjPerFrame", &S::updateSceneObjPerFrame, kInertField)
      .Add("minDistance", &S::minDistance, kInertField);
}

// Shares several key names with CpuCullingSetting, such as minDistance and cullMulFactor, but the
// values are separate and have to be set in each record.
void GpuCullingSetting::Describe(Fields<GpuCullingSetting>& f) {
  using S = GpuCullingSetting;
  f.Add("cullingShader", &S::cullingShader, kInertField)
      .Add("screenSizeMulFactor", &S::screenSizeMulFactor, kInertField)
      .Add("cullMulFactor", &S::cullMulFactor, kInertField)
      .Add("shaderMidLodDistance", &S::shaderMidLodDistance, kInertField)
      .Add("shaderMidLodScreenSizeMulFactor", &S::shaderMidLodScreenSizeMulFactor, kInertField)
      .Add("shadowCasterScreenSizeMulFactor", &S::shadowCasterScreenSizeMulFactor, kInertField)
      .Add("budgetPerFrame", &S::budgetPerFrame, kInertField)
      .Add("minDistance", &S::minDistance, kInertField);
}

void LodAnalyze::Describe(Fields<LodAnalyze>& f) { f.Add("off", &LodAnalyze::off, kInertField); }

// As in ClusterSetting, isDirty is run-time state and is not described.
void LodSetting::Describe(Fields<LodSetting>& f) {
  f.Add("loadSetting", &LodSetting::loadSetting, kInertField)
      .Add("cpuCullingSetting", &LodSetting::cpuCullingSetting, kInertField)
      .Add("gpuCullingSetting", &LodSetting::gpuCullingSetting, kInertField)
      .Add("analyze", &LodSetting::analyze, kInertField)
      .Add("useGPUDriven", &LodSetting::useGPUDriven, kInertField);
}

// These fields are shader names, not references, so loading the record does not show whether a
// shader exists; a wrong name comes to light when it is resolved.
void BuiltinShaders::Describe(Fields<BuiltinShaders>& f) {
  using S = BuiltinShaders;
  f.Add("pbrLit", &S::pbrLit, kInertField)
      .Add("phongLit", &S::phongLit, kInertField)
      .Add("blit", &S::blit, "name of the shader that copies targets")
      .Add("blendBlit", &S::blendBlit, "name of the shader that blends a target over another")
      .Add("finalBlit", &S::finalBlit, "name of the shader that copies the frame to the screen")
      .Add("copyDepth", &S::copyDepth, "name of the shader that copies depth")
      .Add("copyDepthCS", &S::copyDepthCS, "name of the compute shader that copies depth");
}

void FeatureMaterials::Describe(Fields<FeatureMaterials>& f) {
  f.Add("blur", &FeatureMaterials::blur, "the scene snapshots' blur; its first pass blurs")
      .Add("lensFlare", &FeatureMaterials::lensFlare, kInertField)
      .Add("ssao", &FeatureMaterials::ssao, "ambient occlusion, passes 0 to 3");
}

// The role should be the field's name, since the message builds the authored path from it: "ssao"
// gives "featureMaterials.ssao". Callers get a usable pointer or an exception, so they need no
// null check of their own.
KestoEngine::Material* FeatureMaterials::Require(const KestoEngine::Ref<KestoEngine::Material>& m,
                                                 const char* role) {
  // Tests with Alive, not against null alone, so that a reference to a destroyed material is
  // refused as well.
  if (!KestoEngine::Alive(m.get()))
    throw KestoEngine::NullReferenceException(
        std::string("the render pipeline's resources have no ") + role +
        " material (featureMaterials." + role + ")");
  return m.get();
}

void DefaultMaterials::Describe(Fields<DefaultMaterials>& f) {
  f.Add("pbrLit", &DefaultMaterials::pbrLit, kInertField)
      .Add("phongLit", &DefaultMaterials::phongLit, kInertField)
      .Add("particle", &DefaultMaterials::particle, kInertField)
      .Add("terrainPbrLit", &DefaultMaterials::terrainPbrLit, kInertField)
      .Add("uiDefault", &DefaultMaterials::uiDefault, kInertField);
}

// Unlike BuiltinShaders, these fields are direct shader references, so they do not pass through
// the lookup by name in PipelineResources::Require.
void PostShaders::Describe(Fields<PostShaders>& f) {
  f.Add("bloom", &PostShaders::bloom, kInertField)
      .Add("depthOfField", &PostShaders::depthOfField, kInertField)
      .Add("colorLut", &PostShaders::colorLut, kInertField)
      .Add("uber", &PostShaders::uber, kInertField)
      .Add("ambientOcclusion", &PostShaders::ambientOcclusion, kInertField);
}

void TerrainShaders::Describe(Fields<TerrainShaders>& f) {
  f.Add("grass", &TerrainShaders::grass, kInertField);
}

// The position in renderingLayerMaskNames is the bit number: entry 2 names the bit 1 << 2, which
// is 4, the value of kLayerShadowCaster. Inserting a name in the middle would shift the names of
// all the bits after it.
void PipelineResources::Describe(Fields<PipelineResources>& f) {
  f.Add("defaultMaterials", &PipelineResources::defaultMaterials, kInertField)
      .Add("featureMaterials", &PipelineResources::featureMaterials,
           "materials the render features draw with")
      .Add("postShaders", &PipelineResources::postShaders, kInertField)
      .Add("builtinShaders", &PipelineResources::builtinShaders,
           "the shaders the pipeline itself draws with")
      .Add("terrainShaders", &PipelineResources::terrainShaders, kInertField)
      .Add("renderingLayerMaskNames", &PipelineResources::renderingLayerMaskNames,
           "names of the 32 rendering layers, in bit order");
}

// Returns the cached shader while it is alive, and otherwise asks the registry and stores the
// answer. The role only words the exception and plays no part in the lookup, so two roles with one
// shader name share an entry.
KestoEngine::Shader* PipelineResources::Require(const std::string& name, const char* role) {
  // Looked up once a name and kept, so a frame asks the shader registry nothing.
  using Found = std::map<std::string, KestoEngine::Ref<KestoEngine::Shader>, std::less<>>;
  // The initialiser runs once, at the first call, so the clean-up is registered once too. Clearing
  // the map at engine shutdown releases the shader references then, instead of leaving them to
  // static destruction, when the engine's own objects may be gone. The inner lambda needs no
  // capture because f is static.
  static Found& found = *[] {
    static Found f;
    KestoEngine::Shutdown::Register([] { f.clear(); });
    return &f;
  }();
  KestoEngine::Shader* s = nullptr;
  auto it = found.find(name);
  // An entry whose shader has been destroyed counts as missing, so a reloaded shader of the same
  // name is looked up again and overwrites it.
  if (it != found.end() && KestoEngine::Alive(it->second.get())) {
    s = it->second.get();
  } else if (!name.empty()) {
    s = KestoEngine::Shader::Find(name);
    // Only a successful lookup is stored. A shader that is missing now can therefore be found by a
    // later call once it has been loaded, at the price of a registry search on each failed call.
    if (s) found[name] = s;
  }
  // An empty name also ends here, since it skips the lookup and is never cached.
  if (!s)
    throw KestoEngine::NullReferenceException(std::string("the render pipeline's ") + role +
                                              " shader \"" + name + "\" is not loaded");
  return s;
}

// Needed for the asset class, which declares itself with KESTO_TYPE; the plain records in this
// file have only a kRecordName and a Describe.
KESTO_DEFINE_TYPE(LensFlareAsset)

void SpriteData::Describe(Fields<SpriteData>& f) {
  f.Add("useLightColor", &SpriteData::useLightColor, kInertField)
      .Add("useRotation", &SpriteData::useRotation, kInertField)
      .Add("index", &SpriteData::index, kInertField)
      .Add("block", &SpriteData::block, kInertField)
      .Add("scale", &SpriteData::scale, kInertField)
      .Add("offset", &SpriteData::offset, kInertField)
      .Add("color", &SpriteData::color, kInertField);
}

// spriteBlocks is a list of SpriteData records, each read through the Describe above.
// flareTexModel is authored by the names in the header's table, where Mega is spelled "_Mega".
void LensFlareAsset::Describe(Fields<LensFlareAsset>& f) {
  f.Add("flareSprite", &LensFlareAsset::flareSprite, kInertField)
      .Add("fadeWithScale", &LensFlareAsset::fadeWithScale, kInertField)
      .Add("fadeWithAlpha", &LensFlareAsset::fadeWithAlpha, kInertField)
      .Add("spriteBlocks", &LensFlareAsset::spriteBlocks, kInertField)
      .Add("flareTexModel", &LensFlareAsset::flareTexModel, kInertField);
}

}  // namespace RazEngine
