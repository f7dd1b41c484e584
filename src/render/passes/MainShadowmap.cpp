/*
 * Renders the main directional light's shadow cascades into one atlas and sets the globals and
 * keywords for receiving them. CalcShadowIsOpening both decides whether shadows are drawn and
 * fills the slice data that RenderCSM uses, so it has to run first. The main light index is read
 * from the context, where ForwardLight stores it in the same step, so that pass must come earlier.
 * The atlas is kept between renders until its size changes, shadows turn off or the pass is
 * disposed of. In screen-space mode ResolveScreenSpaceShadow applies the shadows later, as a blit
 * over the opaque image.
 */
#include "render/passes/MainShadowmap.h"

#include "kesto/gfx/device/Capabilities.h"
#include "kesto/gfx/device/DrawCounts.h"
#include "kesto/gfx/lighting/Light.h"
#include "kesto/gfx/shaders/ShaderProperties.h"
#include "kesto/scene/Application.h"
#include "render/PipelineContext.h"
#include "render/passes/Cameras.h"
#include "render/passes/RenderPipelineUtil.h"
#include "render/targets/RenderTarget.h"
#include "render/targets/RenderTextures.h"

namespace RazEngine {

using namespace KestoEngine;

// Lets the static ResolveScreenSpaceShadow reach the live instance. The newest one constructed
// wins, and the destructor clears the pointer just if it still refers to itself.
MainShadowmap* MainShadowmap::impl = nullptr;

namespace {
struct Ids {
  int32_t worldToShadow = PropertyIds::Get("_MainLightWorldToShadow");
  int32_t shadowParams = PropertyIds::Get("_MainLightShadowParams");
  int32_t spheres[4] = {PropertyIds::Get("_CascadeShadowSplitSpheres0"),
                        PropertyIds::Get("_CascadeShadowSplitSpheres1"),
                        PropertyIds::Get("_CascadeShadowSplitSpheres2"),
                        PropertyIds::Get("_CascadeShadowSplitSpheres3")};
  int32_t sphereRadii = PropertyIds::Get("_CascadeShadowSplitSphereRadii");
  int32_t shadowmapSize = PropertyIds::Get("_MainLightShadowmapSize");
  int32_t shadowOffsets[4] = {
      PropertyIds::Get("_MainLightShadowOffset0"), PropertyIds::Get("_MainLightShadowOffset1"),
      PropertyIds::Get("_MainLightShadowOffset2"), PropertyIds::Get("_MainLightShadowOffset3")};
  int32_t screenShadowIntensity = PropertyIds::Get("_ScreenShadowIntensity");
  int32_t shadowmap = PropertyIds::Get("_MainLightShadowmapTexture");
  int32_t shadowBias = PropertyIds::Get("_ShadowBias");
  int32_t lightDirection = PropertyIds::Get("_LightDirection");
  int32_t invVP = PropertyIds::Get("kesto_MatrixInvVP");
};
// The property ids are looked up once, on the first call, which the constructor makes so that the
// lookup does not fall into a frame.
const Ids& I() {
  static const Ids ids;
  return ids;
}
bool IsMobilePlatform() {
  const RuntimePlatform p = Application::Platform();
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}
}  // namespace

MainShadowmap::MainShadowmap() {
  impl = this;
  I();
}

MainShadowmap::~MainShadowmap() {
  ReleaseShadowmap();
  if (impl == this) impl = nullptr;
}

// Screen-space shadows are resolved from one intermediate colour target into another and need the
// camera's depth, hence both flags.
int32_t MainShadowmap::GetAttributeFlag(PipelineContext& context) {
  const PipelineShadowSetting& s = context.shadowSetting();
  return s.isSupportShadow && s.useScreenShadow ? kAttrIntermediate | kAttrDepthMap : 0;
}

// May be called repeatedly: with no atlas held it does nothing.
void MainShadowmap::ReleaseShadowmap() {
  if (shadowmap_) RenderTextures::ReleaseTemporary(std::move(shadowmap_));
  shadowmap_ = nullptr;
}

void MainShadowmap::Execute(ProcessStep step, PipelineContext& context) {
  if (step == ProcessStep::PipelineDispose) {
    ReleaseShadowmap();
    return;
  }
  if (step != ProcessStep::CamerRender || !(context.isMainCamera || context.isEditModeCamera))
    return;
  // This call also sets the atlas size, slice matrices and cascade count used in the branch below.
  if (CalcShadowIsOpening(context)) {
    isUseScreenShadow = context.shadowSetting().useScreenShadow;
    // A change of the cascade count changes the atlas's height: make it anew then.
    if (shadowmap_ &&
        (shadowmap_->Width() != shadowmapWidth || shadowmap_->Height() != shadowmapHeight))
      ReleaseShadowmap();
    if (!shadowmap_)
      shadowmap_ = ShadowUtils::GetTemporaryShadowTexture(shadowmapWidth, shadowmapHeight, 16);
    RenderTarget& rt = RenderTarget::Instance();
    rt.PushColorRt(context, RenderTargetIdentifier::Of(shadowmap_.get()),
                   RenderBufferAction::ColorLoadStoreClearAll());
    RenderCSM(context);
    rt.Pop(context, false);
    // RenderCSM leaves the last cascade's matrices set, so the camera's own must be put back or
    // the scene would be drawn from the light's view.
    Ref<CommandBuffer> cmd = CommandBufferPool::Get("SetCameraMatrices");
    cmd->SetViewProjectionMatrices(context.camera->WorldToCameraMatrix(),
                                   context.camera->ProjectionMatrix());
    context.context->ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(std::move(cmd));
  } else {
    // With the flag off ResolveScreenSpaceShadow returns at once, and with the keywords off
    // shaders no longer select their shadow variants, so the atlas can be given back.
    isUseScreenShadow = false;
    Ref<CommandBuffer> cmd = CommandBufferPool::Get("ClearShadowState");
    cmd->DisableShaderKeyword(ShaderKeywordStrings::MainLightShadows);
    cmd->DisableShaderKeyword(ShaderKeywordStrings::MainLightShadowCascades);
    cmd->DisableShaderKeyword(ShaderKeywordStrings::SoftShadows);
    cmd->DisableShaderKeyword(ShaderKeywordStrings::MainLightShadowScreen);
    context.context->ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(std::move(cmd));
    ReleaseShadowmap();
  }
}

// More than a query: on success it leaves the atlas size, slices, split data and cascade count
// ready for RenderCSM. Shadows are limited to the frame's camera with index 0 and need a live
// directional main light with shadows enabled.
bool MainShadowmap::CalcShadowIsOpening(PipelineContext& context) {
  const PipelineShadowSetting& s = context.shadowSetting();
  if (!s.isSupportShadow || context.cameraRenderIndex > 0 || context.mainLightIndex < 0)
    return false;
  const VisibleLight& v =
      context.cullingResults.visibleLights[static_cast<size_t>(context.mainLightIndex)];
  if (v.type != LightType::Directional || !Alive(v.light) || v.light->shadows == LightShadows::None)
    return false;
  Bounds casters;
  // The bounds themselves are not used; a false result ends the work, as there is nothing to cast
  // a shadow.
  if (!context.cullingResults.GetShadowCasterBounds(context.mainLightIndex, casters)) return false;
  const int cascades = s.GetCascadesCount();
  shadowmapWidth = 2048;
  // Two cascades sit side by side and need just one row of 1024 tiles, so half the height is
  // enough. The tile size is still worked out from a 2048 square, which gives 1024 for two to four
  // cascades and 2048 for one.
  shadowmapHeight = cascades == 2 ? 1024 : 2048;
  const int tile = ShadowUtils::GetMaxTileResolutionInAtlas(2048, 2048, cascades);
  return ExtractDirectionalLightMatrix(context, tile);
}

// Fills one slice per cascade. If any cascade has no valid matrices the whole result is false, and
// no shadows are drawn for this camera.
bool MainShadowmap::ExtractDirectionalLightMatrix(PipelineContext& context, int tile) {
  const PipelineShadowSetting& s = context.shadowSetting();
  const int count = std::min(s.GetCascadesCount(), 4);
  const VisibleLight& v =
      context.cullingResults.visibleLights[static_cast<size_t>(context.mainLightIndex)];
  // The split settings are percentages: a csSplit1 of 10 becomes the ratio 0.1.
  const Vector3 ratios(s.csSplit1 * 0.01f, s.csSplit2 * 0.01f, s.csSplit3 * 0.01f);
  for (int i = 0; i < count; ++i) {
    ShadowSliceData& slice = csmData_.slicesDatas[static_cast<size_t>(i)];
    if (!ComputeDirectionalShadowMatrices(context.cullingResults, context.mainLightIndex, i, count,
                                          ratios, tile, v.light->shadowNearPlane, slice.viewMatrix,
                                          slice.projectionMatrix, splits_[static_cast<size_t>(i)]))
      return false;
    csmData_.cascadeSplitDistances[static_cast<size_t>(i)] =
        splits_[static_cast<size_t>(i)].cullingSphere;
    // Tiles fill the atlas two to a row. With 1024 tiles, cascades 0 to 3 start at (0, 0), (1024,
    // 0), (0, 1024) and (1024, 1024).
    slice.offsetX = (i % 2) * tile;
    slice.offsetY = (i / 2) * tile;
    slice.resolution = tile;
    slice.shadowTransform =
        ShadowUtils::GetShadowTransform(slice.projectionMatrix, slice.viewMatrix);
    // A single cascade fills the whole atlas, so its transform already gives the right
    // coordinates.
    if (count > 1) ShadowUtils::ApplySliceTransform(slice, shadowmapWidth, shadowmapHeight);
  }
  atlasCascades_ = count;
  return true;
}

// Scales the bias settings by the size of one shadow texel in world units, so wider cascades, with
// coarser texels, get more. For an orthographic projection, 2 / [0][0] is the width covered: an
// entry of 0.1 means 20 units, or about 0.02 per texel in a 1024 tile.
glm::vec4 MainShadowmap::GetShadowBias(PipelineContext& context,
                                       const ShadowSliceData& slice) const {
  const PipelineShadowSetting& s = context.shadowSetting();
  const float texel = 2.0f / slice.projectionMatrix[0][0] / static_cast<float>(slice.resolution);
  return {-s.shadowDepthBias * texel, -s.shadowNormalBias * texel, 0, 0};
}

void MainShadowmap::RenderCSM(PipelineContext& context) {
  const PipelineShadowSetting& s = context.shadowSetting();
  const VisibleLight& v =
      context.cullingResults.visibleLights[static_cast<size_t>(context.mainLightIndex)];
  ShadowDrawingSettings settings;
  settings.cullingResults = &context.cullingResults;
  settings.lightIndex = context.mainLightIndex;
  for (int i = 0; i < atlasCascades_; ++i) {
    const ShadowSliceData& slice = csmData_.slicesDatas[static_cast<size_t>(i)];
    Ref<CommandBuffer> cmd = CommandBufferPool::Get("Render Main Shadowmap");
    settings.splitData = splits_[static_cast<size_t>(i)];
    settings.splitData.cullingSphere = csmData_.cascadeSplitDistances[static_cast<size_t>(i)];
    cmd->SetGlobalVector(I().shadowBias, GetShadowBias(context, slice));
    glm::vec3 f(v.localToWorld[2]);
    cmd->SetGlobalVector(I().lightDirection, glm::vec4(-f, 0));
    const float x = static_cast<float>(slice.offsetX), y = static_cast<float>(slice.offsetY);
    const float r = static_cast<float>(slice.resolution);
    cmd->SetViewport({x, y, r, r});
    // Keeps a border of four texels around each tile free of casters, so that filtering near an
    // edge does not pick up a neighbouring cascade. A 1024 tile is drawn over its inner 1016
    // texels.
    cmd->EnableScissorRect({x + 4, y + 4, r - 8, r - 8});
    cmd->SetViewProjectionMatrices(slice.viewMatrix, slice.projectionMatrix);
    // DrawShadows goes to the context and not into this buffer, so the viewport, matrices and bias
    // must be submitted before it. Clearing the buffer afterwards keeps them from being replayed
    // with the scissor reset.
    context.context->ExecuteCommandBuffer(*cmd);
    cmd->Clear();
    // Written to the light itself, so the mask from the settings stays on it after the pass.
    v.light->renderingLayerMask = s.renderingLayerMask;
    settings.useRenderingLayerMaskTest = true;
    {
      // Relies on the cascade counters following Cascade0 without gaps, as i is added to it as a
      // number.
      DrawCounts::Scope counted(static_cast<DrawCounts::Pass>(DrawCounts::Cascade0 + i));
      context.context->DrawShadows(settings);
    }
    cmd->DisableScissorRect();
    context.context->ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(std::move(cmd));
  }
  Ref<CommandBuffer> cmd = CommandBufferPool::Get("Render Receive");
  // In screen-space mode the forward shaders must not apply the shadow as well, or it would darken
  // the opaque surfaces twice.
  if (isUseScreenShadow)
    cmd->DisableShaderKeyword(ShaderKeywordStrings::MainLightShadows);
  else
    cmd->EnableShaderKeyword(ShaderKeywordStrings::MainLightShadows);
  cmd->DisableShaderKeyword(ShaderKeywordStrings::MainLightShadowScreen);
  if (atlasCascades_ > 1)
    cmd->EnableShaderKeyword(ShaderKeywordStrings::MainLightShadowCascades);
  else
    cmd->DisableShaderKeyword(ShaderKeywordStrings::MainLightShadowCascades);
  SetupMainLightShadowReceiverConstants(context, *cmd, v);
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
}

void MainShadowmap::SetupMainLightShadowReceiverConstants(PipelineContext& context,
                                                          CommandBuffer& cmd,
                                                          const VisibleLight& v) {
  const int count = atlasCascades_;
  for (int i = 0; i < count; ++i)
    csmData_.mainLightShadowMatrices[static_cast<size_t>(i)] =
        csmData_.slicesDatas[static_cast<size_t>(i)].shadowTransform;
  glm::mat4 noOp(0.0f);
  noOp[2][2] = GpuCapabilities::Get().reversedDepth ? 1.0f : 0.0f;
  // Overwrites every slot from the cascade count up to index 4, so no matrix from a render with
  // more cascades survives. With two cascades, these are slots 2, 3 and 4; the array therefore
  // needs five entries.
  for (int i = count; i <= 4; ++i) csmData_.mainLightShadowMatrices[static_cast<size_t>(i)] = noOp;
  cmd.SetGlobalTexture(I().shadowmap, shadowmap_.get());
  cmd.SetGlobalMatrixArray(I().worldToShadow, csmData_.mainLightShadowMatrices);
  cmd.SetGlobalVector(I().shadowParams, {v.light->shadowStrength, 0, 0, 0});
  if (count > 1) {
    glm::vec4 radii;
    for (int i = 0; i < 4; ++i) {
      const glm::vec4& sphere = csmData_.cascadeSplitDistances[static_cast<size_t>(i)];
      cmd.SetGlobalVector(I().spheres[i], sphere);
      // The radius is squared so that it can be compared with a squared distance, without a root:
      // a radius of 10 gives 100.
      radii[i] = sphere.w * sphere.w;
    }
    cmd.SetGlobalVector(I().sphereRadii, radii);
  }
  // For hard shadows the function ends here, and the offsets and atlas size below are not
  // uploaded.
  if (!context.shadowSetting().isSupportSoftShadow || v.light->shadows != LightShadows::Soft) {
    cmd.DisableShaderKeyword(ShaderKeywordStrings::SoftShadows);
    return;
  }
  const float u = 1.0f / static_cast<float>(shadowmapWidth);
  const float w = 1.0f / static_cast<float>(shadowmapHeight);
  // Mobile shaders take four taps half a texel off centre; the others derive theirs from the size.
  if (IsMobilePlatform()) {
    // The four offsets are the corners of a one-texel square around the sample. At a width of
    // 2048, u / 2 is 1/4096.
    cmd.SetGlobalVector(I().shadowOffsets[0], {-u / 2, -w / 2, 0, 0});
    cmd.SetGlobalVector(I().shadowOffsets[1], {u / 2, -w / 2, 0, 0});
    cmd.SetGlobalVector(I().shadowOffsets[2], {-u / 2, w / 2, 0, 0});
    cmd.SetGlobalVector(I().shadowOffsets[3], {u / 2, w / 2, 0, 0});
  }
  cmd.SetGlobalVector(I().shadowmapSize, {u, w, static_cast<float>(shadowmapWidth),
                                          static_cast<float>(shadowmapHeight)});
  cmd.EnableShaderKeyword(ShaderKeywordStrings::SoftShadows);
}

// Does nothing unless the latest shadow render chose screen-space mode. It runs after the opaque
// draws and the depth copy and before the transparents, so these are not covered by the blit.
void MainShadowmap::ResolveScreenSpaceShadow(PipelineContext& context) {
  if (!impl || !impl->isUseScreenShadow) return;
  Ref<CommandBuffer> cmd = CommandBufferPool::Get("ResolveScreenSpaceShadow");
  RenderTarget& rt = RenderTarget::Instance();
  RenderTargetIdentifier source = rt.GetActiveColorRT();
  // The source stays readable: the next call moves drawing to the other intermediate target.
  Ref<RenderTexture> keep = source.texture;
  RenderTexture* dest = rt.NextIntermediateColorRT(context, RenderBufferAction::ColorOnlyStore());
  Material* material = context.TryGetSharedMaterial(context.shadowSetting().screenShadowShader());
  // Stays enabled after this call, until RenderCSM or the branch for disabled shadows in Execute
  // turns it off.
  cmd->EnableShaderKeyword(ShaderKeywordStrings::MainLightShadowScreen);
  cmd->SetGlobalFloat(I().screenShadowIntensity, context.shadowSetting().screenShadowIntensity);
  cmd->SetGlobalMatrix(I().invVP, CameraUtility::GetGpuInvVpMatrix(*context.camera, true));
  cmd->Blit(source, RenderTargetIdentifier::Of(dest), material, -1);
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
  // The blit changes the bound target, so the camera's own has to be bound again before the draws
  // that follow.
  rt.RevertRenderTarget(context);
}

Ref<RenderTexture> ShadowUtils::GetTemporaryShadowTexture(int width, int height, int bits) {
  RenderTextureDescriptor d;
  d.width = width;
  d.height = height;
  d.depthBufferBits = bits;
  d.colorFormat = RenderTextureFormat::Shadowmap;
  d.shadowSampling = true;
  d.filter = FilterMode::Bilinear;
  Ref<RenderTexture> t = RenderTargets::GetPooled(d);
  t->SetName("ShadowMap");
  // Clamping keeps lookups just outside the atlas from wrapping round to the opposite edge.
  t->SetWrapMode(WrapMode::Clamp);
  return t;
}

// Halves the tile from the shorter side until at least n tiles fit, and never goes below 1. For a
// 2048 square and n = 4, a size of 2048 gives one tile and 1024 gives four, so the result is 1024.
int ShadowUtils::GetMaxTileResolutionInAtlas(int w, int h, int n) {
  int r = std::min(w, h);
  while (r > 1 && (w / r) * h / r < n) r /= 2;
  return r;
}

// Builds the matrix from world space to shadow texture space, halving and shifting clip
// coordinates so that -1 to 1 becomes 0 to 1. With reversed depth the z row is negated first, so a
// clip z of -1 ends at 1 and a clip z of 1 at 0. The projection is passed by value, so the slice's
// own matrix keeps its sign for drawing.
glm::mat4 ShadowUtils::GetShadowTransform(glm::mat4 proj, const glm::mat4& view) {
  if (GpuCapabilities::Get().reversedDepth) {
    for (int c = 0; c < 4; ++c) proj[c][2] = -proj[c][2];
  }
  glm::mat4 s(0.5f);
  s[3] = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
  return s * proj * view;
}

// Shrinks the 0 to 1 range to the slice's tile and moves it there. For cascade 1 in a 2048 by 1024
// atlas, x is scaled by 0.5 and shifted by 0.5, while y is unchanged. It multiplies the stored
// transform in place, so it must run once per freshly computed slice.
void ShadowUtils::ApplySliceTransform(ShadowSliceData& slice, int atlasWidth, int atlasHeight) {
  glm::mat4 t(1.0f);
  const float ow = 1.0f / static_cast<float>(atlasWidth),
              oh = 1.0f / static_cast<float>(atlasHeight);
  t[0][0] = static_cast<float>(slice.resolution) * ow;
  t[1][1] = static_cast<float>(slice.resolution) * oh;
  t[3][0] = static_cast<float>(slice.offsetX) * ow;
  t[3][1] = static_cast<float>(slice.offsetY) * oh;
  slice.shadowTransform = t * slice.shadowTransform;
}

}  // namespace RazEngine
