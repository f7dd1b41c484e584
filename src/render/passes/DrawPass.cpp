/*
 * Runs one camera's draws in a fixed order chosen by the camera's tag, within the camera render
 * step. For a scene camera, the optional depth pre-draw, the two opaque ranges and their render
 * states all follow the same settings and must agree, because a colour draw that tests for equal
 * depth shows nothing where no matching depth was laid down. The opaque depth is copied before the
 * shadow resolve and the transparent draws. Transparent geometry goes either straight to the bound
 * target or through a smaller temporary pair that is blended back into the intermediate colour.
 */
#include "render/passes/DrawPass.h"

#include "kesto/gfx/device/DrawCounts.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "render/PipelineContext.h"
#include "render/features/Features.h"
#include "render/modules/culling/Cullings.h"
#include "render/modules/instancing/GPUInstances.h"
#include "render/passes/DepthMap.h"
#include "render/passes/MainShadowmap.h"
#include "render/passes/RenderPipelineUtil.h"
#include "render/targets/RenderTextures.h"

namespace RazEngine {

using namespace KestoEngine;

// The map is not owned: it must outlive this pass and may not be null, since Execute calls through
// it without a check.
DrawPass::DrawPass(DepthMap* map) : depthMap(map) {
  rtColorHandle.Init("_TransparentTexture");
  rtDepthHandle.Init("_TransparentTextureDepth");
  // Used after a depth pre-draw: the buffer already holds the nearest surface, so Equal shades
  // just the visible fragments and writing depth again would gain nothing. The mask limits the
  // override to the depth state.
  equalDepthBlock_.mask = kStateDepth;
  equalDepthBlock_.zWrite = false;
  equalDepthBlock_.zTest = CompareFunction::Equal;
}

// Any reduced size needs the intermediate target. That includes a main camera at full size with
// smaller transparents, because the low-resolution path reads the intermediate depth and blends
// into the intermediate colour.
int32_t DrawPass::GetAttributeFlag(PipelineContext& context) {
  const PipelineQualitySetting& q = context.quality();
  if (context.isMainCamera && (q.mainCameraResolution != RtDimensionSize::Full ||
                               IsApplyDiffMainTransparentResolution(context)))
    return kAttrIntermediate;
  if (context.isUIcamera && q.uiCameraResolution != RtDimensionSize::Full) return kAttrIntermediate;
  return 0;
}

// Compares the enumerators as numbers, so their values must rise with the size they stand for.
// Equal sizes give false, and transparents then take the direct path.
bool DrawPass::IsApplyDiffMainTransparentResolution(PipelineContext& context) {
  const PipelineQualitySetting& q = context.quality();
  return context.isMainCamera && static_cast<int>(q.mainCameraTransparentResolution) <
                                     static_cast<int>(q.mainCameraResolution);
}

void DrawPass::Execute(ProcessStep step, PipelineContext& context) {
  if (step != ProcessStep::CamerRender) return;
  RenderTarget::Instance().SetFinalBlit(this);
  const bool ui =
      context.cameraTag == CameraTag::UISceneCamera || context.cameraTag == CameraTag::UICamera;
  // The scope lasts until Execute returns, so it also covers the early returns in the switch
  // below.
  DrawCounts::Scope counted(ui ? DrawCounts::UI : DrawCounts::Main);
  switch (context.cameraTag) {
    // UI cameras leave here without a pre-draw, sky, depth copy or shadow resolve. A UI scene
    // camera draws both ranges, a plain UI camera just the transparent one.
    case CameraTag::UISceneCamera:
      DrawOpaque(context);
      DrawTransparent(context);
      return;
    case CameraTag::UICamera:
      DrawTransparent(context);
      return;
    default:
      break;
  }
  const PreZSetting& preZ = context.optimize().preZSetting;
  // Both pre-draws must come before any colour draw, as the state blocks chosen below may test
  // against the depth they leave.
  PreDrawOpaque(context);
  PreDrawOpaqueMid(context);
  DrawOpaque(context, opaqueNoAlpahTestQueue, GetRenderStateBlock(context, false));
  DrawOpaqueMid(context, opaqueNoAlpahTestQueue, GetRenderStateBlock(context, false));
  // With a pre-draw the holes of alpha-tested surfaces are already missing from the depth buffer,
  // and the Equal test rejects them, so the shaders can skip their own alpha test. The keyword is
  // turned off again right after this range so that later draws are unaffected.
  if (preZ.usePreZ)
    RenderPipelineUtil::SetKeyword(context, "OffAlphaTest(On)", ShaderKeywordStrings::OffAlphaTest,
                                   true);
  const RenderStateBlock* s1 = GetRenderStateBlock(context, true);
  DrawOpaque(context, alphaTestQueue, s1);
  DrawOpaqueMid(context, alphaTestQueue, s1);
  if (preZ.usePreZ)
    RenderPipelineUtil::SetKeyword(context, "OffAlphaTest(On)", ShaderKeywordStrings::OffAlphaTest,
                                   false);
  DrawSkybox(context);
  Modules::GPUInstances::Instance().Draw(context);
  // Has to follow the last opaque draw and precede the shadow resolve, for which MainShadowmap
  // requests the depth map, as well as the features and transparents that come after.
  depthMap->CopyDepthMap(context);
  MainShadowmap::ResolveScreenSpaceShadow(context);
  Features::Instance().Execute(PassEvent::AfterRenderingOpaques, context);
  DrawTransparent(context);
}

namespace {
// With mid-detail drawing on, the mid layer belongs to the _Mid passes and is left out here, or
// its objects would be drawn twice. With it off, those passes return early and this mask takes in
// both layers.
uint32_t OpaqueLayers(PipelineContext& context) {
  return context.optimize().useForwardMidLod ? kLayerDefault : kLayerDefault | kLayerDefaultMidLod;
}
RenderQueueRange PreZRange(PipelineContext& context) {
  return context.optimize().preZSetting.onlyAlphaTest ? DrawPass::alphaTestQueue
                                                      : RenderQueueRange::Opaque();
}
}  // namespace

void DrawPass::PreDrawOpaque(PipelineContext& context) {
  if (!context.optimize().preZSetting.usePreZ) return;
  DrawingSettings d = RenderPipelineUtil::CreateDrawingSettings(
      context, {ShaderTagIds::DepthOnly()}, kSortCommonOpaque);
  // A depth-only draw needs no lighting data per object, so none is requested.
  d.perObjectData = kPerObjectNone;
  RenderPipelineUtil::Draw(
      context, d,
      RenderPipelineUtil::CreateFilteringSettings(
          context, PreZRange(context), context.camera->cullingMask, OpaqueLayers(context)));
}

// Lays down depth for the objects DrawOpaqueMid colours later: same layer, same condition. Were
// the two to differ, the Equal test would drop those objects.
void DrawPass::PreDrawOpaqueMid(PipelineContext& context) {
  if (!context.optimize().preZSetting.usePreZ || !context.optimize().useForwardMidLod) return;
  DrawingSettings d = RenderPipelineUtil::CreateDrawingSettings(
      context, {ShaderTagIds::DepthOnly_Mid()}, kSortCommonOpaque);
  d.perObjectData = kPerObjectNone;
  RenderPipelineUtil::Draw(
      context, d,
      RenderPipelineUtil::CreateFilteringSettings(
          context, PreZRange(context), context.camera->cullingMask, kLayerDefaultMidLod));
}

// Equal depth may be used just for ranges the pre-draw covered. With usePreZ and onlyAlphaTest
// both set, the plain range gets the default block and the alpha-tested range the Equal one; with
// onlyAlphaTest off, both get Equal. The returned pointer refers to a member, so it is valid as
// long as the pass is.
const RenderStateBlock* DrawPass::GetRenderStateBlock(PipelineContext& context, bool isAlphaTest) {
  const PreZSetting& p = context.optimize().preZSetting;
  if (p.usePreZ && (isAlphaTest || !p.onlyAlphaTest)) return &equalDepthBlock_;
  return &defaultRenderStateBlock;
}

void DrawPass::DrawOpaque(PipelineContext& context, const RenderQueueRange& range,
                          const RenderStateBlock* state) {
  DrawingSettings d = RenderPipelineUtil::CreateDrawingSettings(
      context, {ShaderTagIds::Forward(), ShaderTagIds::RAZDefaultUnlit()}, kSortCommonOpaque);
  RenderPipelineUtil::Draw(context, d,
                           RenderPipelineUtil::CreateFilteringSettings(
                               context, range, context.camera->cullingMask, OpaqueLayers(context)),
                           state);
}

void DrawPass::DrawOpaqueMid(PipelineContext& context, const RenderQueueRange& range,
                             const RenderStateBlock* state) {
  if (!context.optimize().useForwardMidLod) return;
  DrawingSettings d = RenderPipelineUtil::CreateDrawingSettings(
      context, {ShaderTagIds::Forward_Mid()}, kSortCommonOpaque);
  RenderPipelineUtil::Draw(context, d,
                           RenderPipelineUtil::CreateFilteringSettings(
                               context, range, context.camera->cullingMask, kLayerDefaultMidLod),
                           state);
}

// The short form for UI scene cameras: one draw over the whole opaque range and both layers, with
// no pre-draw state. It raises AfterRenderingOpaques itself, because Execute returns before its
// own call for that camera.
void DrawPass::DrawOpaque(PipelineContext& context) {
  DrawingSettings d = RenderPipelineUtil::CreateDrawingSettings(
      context, {ShaderTagIds::Forward(), ShaderTagIds::RAZDefaultUnlit()}, kSortCommonOpaque);
  RenderPipelineUtil::Draw(context, d,
                           RenderPipelineUtil::CreateFilteringSettings(
                               context, RenderQueueRange::Opaque(), context.camera->cullingMask,
                               kLayerDefault | kLayerDefaultMidLod));
  Features::Instance().Execute(PassEvent::AfterRenderingOpaques, context);
}

// A feature's override replaces the built-in sky when the camera clears to a skybox. With other
// clear flags the override is still drawn, but for the main camera alone, and the built-in sky is
// not.
void DrawPass::DrawSkybox(PipelineContext& context) {
  ISkybox* o = Features::Instance().GetOVerrideSkybox();
  if (context.camera->clearFlags == CameraClearFlags::Skybox) {
    if (o)
      o->Draw(context);
    else
      context.context->DrawSkybox(*context.camera);
  } else if (o && context.isMainCamera) {
    o->Draw(context);
  }
}

void DrawPass::DrawTransparent(PipelineContext& context) {
  Features::Instance().Execute(PassEvent::BeforeRenderingTransparents, context);
  // A false result means nothing was drawn or bound yet, so the full-size draw can take over.
  if (!TryDrawTransparentyInLowfResolution(context)) {
    DrawingSettings d = RenderPipelineUtil::CreateDrawingSettings(
        context, {ShaderTagIds::Forward(), ShaderTagIds::RAZDefaultUnlit()},
        kSortCommonTransparent);
    RenderPipelineUtil::Draw(context, d,
                             RenderPipelineUtil::CreateFilteringSettings(
                                 context, RenderQueueRange::Transparent(),
                                 context.camera->cullingMask, kLayerDefault | kLayerDefaultMidLod));
  }
  depthMap->DrawTransparentDepth(context);
  Culling::Cullings::Instance().TryGenerateHizMap(context);
  Features::Instance().Execute(PassEvent::AfterRenderingTransparents, context);
}

// All the refusals come before the first command is recorded, which lets the caller fall back
// without undoing anything.
bool DrawPass::TryDrawTransparentyInLowfResolution(PipelineContext& context) {
  if (!IsApplyDiffMainTransparentResolution(context)) return false;
  RenderTarget& rt = RenderTarget::Instance();
  RenderTexture* source = rt.GetIntermediateDepthRT();
  if (!source) return false;
  const BuiltinShaders& shaders = context.resources().builtinShaders;
  Material* blend =
      context.TryGetSharedMaterial(PipelineResources::Require(shaders.blendBlit, "blendBlit"));
  Material* copy =
      context.TryGetSharedMaterial(PipelineResources::Require(shaders.copyDepth, "copyDepth"));
  const RtDimensionSize size = context.quality().mainCameraTransparentResolution;
  Ref<CommandBuffer> cmd = CommandBufferPool::Get("BlitDepthToTransprent");
  cmd->GetTemporaryRT(rtColorHandle.id,
                      RenderTextures::GetHDRColorRtDescriptor(context, size, true));
  RenderTextureDescriptor depth =
      RenderTextures::GetDepthRtDescriptor(context, size, source->Descriptor().depthBufferBits);
  // The small depth target takes the bit depth and filter of its source, so the two differ in size
  // but not in kind.
  depth.filter = source->Descriptor().filter;
  cmd->GetTemporaryRT(rtDepthHandle.id, depth);
  cmd->Blit(RenderTargetIdentifier::Of(source), rtDepthHandle.Identifier(), copy, -1);
  // Submitted before the push below, since the temporary targets have to exist by the time they
  // are bound.
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
  // Colour starts out cleared, so that the small target holds the transparent layer alone and can
  // be blended over the full-size image.
  rt.PushColorAndDepthRt(context, rtColorHandle.Identifier(), rtDepthHandle.Identifier(),
                         RenderBufferAction::ColorOnlyStoreClearColor(),
                         RenderBufferAction::DepthNoLoadNoStore());
  DrawingSettings d = RenderPipelineUtil::CreateDrawingSettings(
      context, {ShaderTagIds::Forward(), ShaderTagIds::RAZDefaultUnlit()}, kSortCommonTransparent);
  RenderPipelineUtil::Draw(context, d,
                           RenderPipelineUtil::CreateFilteringSettings(
                               context, RenderQueueRange::Transparent(),
                               context.camera->cullingMask, kLayerDefault | kLayerDefaultMidLod));
  // The small pair must be unbound before its colour is read as the source of the blend.
  rt.Pop(context, false);
  cmd = CommandBufferPool::Get("BlitBackFromTransprent");
  cmd->Blit(rtColorHandle.Identifier(), RenderTargetIdentifier::Of(rt.GetIntermediateColorRT()),
            blend, 0);
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
  // The blit bound the colour target alone: later draws need the camera's depth again.
  rt.RevertRenderTarget(context);
  return true;
}

// Reached through the IBlit registration that Execute makes for each camera it draws, so the last
// such camera leaves this pass set as the final blit.
void DrawPass::BlitToBackBuffer(PipelineContext& context, const RenderTargetIdentifier& colorRT) {
  Ref<CommandBuffer> cmd = CommandBufferPool::Get("FinalBlit");
  Material* m = context.TryGetSharedMaterial(
      PipelineResources::Require(context.resources().builtinShaders.finalBlit, "finalBlit"));
  RenderPipelineUtil::BlitToBackBuffer(context, *cmd, colorRT, m);
  CommandBufferPool::Release(std::move(cmd));
}

}  // namespace RazEngine
