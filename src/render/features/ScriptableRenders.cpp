/*
 * Implements two features set up from asset data. ScriptableRenderFeature draws one material full
 * screen, either into a named target of its own or from the camera's intermediate colour into the
 * next one. ScriptableRenderObjects draws the scene objects chosen by layer again, with optional
 * override materials, into the current target or its own. Both resolve names to pass indices and
 * target ids in TryUpdateData, which Execute calls before drawing and which does its work only
 * while isDirty is set.
 */
#include "render/features/ScriptableRenders.h"

#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "render/PipelineContext.h"
#include "render/features/Features.h"
#include "render/passes/RenderPipelineUtil.h"
#include "render/targets/RenderTextures.h"

namespace RazEngine {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(ScriptableRenderFeature)
KESTO_DEFINE_TYPE(ScriptableRenderObjects)

void ScriptableRenderFeature::Describe(Fields<ScriptableRenderFeature>& f) {
  using S = ScriptableRenderFeature;
  DescribeBase(f);
  f.Add("renderType", &S::renderType,
        "GenerateRT draws into a target of its own; else into the camera's")
      .Add("material", &S::material, "the material drawn full screen")
      .Add("passName", &S::passName, "the material's pass drawn")
      .Add("cmdName", &S::cmdName, "the command buffer's name, for profiling")
      .Add("renderTextureName", &S::renderTextureName, "the global texture name of its target")
      .Add("rtDimensionSize", &S::rtDimensionSize, "size of its target, percent of the camera's")
      .Add("colorRtForamt", &S::colorRtForamt, "colour format of its target");
}

void ScriptableRenderFeature::TryUpdateData() {
  // The lookups by name run once and are then reused, so code that changes the material, pass name
  // or texture name must set isDirty again or the old values stay in use.
  if (!isDirty) return;
  isDirty = false;
  rtHandle.Init(renderTextureName);
  passIndex = material->FindPass(passName);
}

void ScriptableRenderFeature::Execute(PassEvent, PipelineContext& context) {
  // Comes before TryUpdateData, which dereferences the material. A feature without one stays dirty
  // and is resolved on the first run after a material is assigned.
  if (!material) return;
  TryUpdateData();
  if (renderType == RenderType::GenerateRT)
    RenderForGenerateRT(context);
  else
    RenderForProcessIRT(context);
}

void ScriptableRenderFeature::RenderForGenerateRT(PipelineContext& context) {
  Ref<CommandBuffer> cmd = CommandBufferPool::Get(cmdName);
  RenderTextureDescriptor d = RenderTextures::GetColorRtDescriptor(context, rtDimensionSize, false);
  // Replaces the format chosen by the descriptor helper with the authored one; the size still
  // comes from rtDimensionSize.
  d.colorFormat = RenderTextures::GetRenderTextureFormat(colorRtForamt, false);
  cmd->GetTemporaryRT(rtHandle.id, d);
  cmd->Blit(RenderTarget::Instance().GetActiveColorRT(), rtHandle.Identifier(), material.get(),
            passIndex);
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
  // The blit drew into the feature's own target, so the camera's is restored for later passes.
  RenderTarget::Instance().RevertRenderTarget(context);
}

void ScriptableRenderFeature::RenderForProcessIRT(PipelineContext& context) {
  RenderTarget& rt = RenderTarget::Instance();
  RenderTexture* source = rt.GetIntermediateColorRT();
  // Without an intermediate target there is no image to process and nothing is drawn. A feature of
  // this kind can ask for one by setting kAttrIntermediate in attributeFlag.
  if (!source) return;
  // The source was fetched before this call, so the blit reads the image drawn so far and writes
  // to a different texture; a full-screen pass cannot sample the target it is writing.
  RenderTexture* next = rt.NextIntermediateColorRT(context, RenderBufferAction::ColorOnlyStore());
  Ref<CommandBuffer> cmd = CommandBufferPool::Get(cmdName);
  cmd->Blit(RenderTargetIdentifier::Of(source), RenderTargetIdentifier::Of(next), material.get(),
            passIndex);
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
}

void ScriptableRenderObjects::Describe(Fields<ScriptableRenderObjects>& f) {
  using S = ScriptableRenderObjects;
  DescribeBase(f);
  f.Add("layer", &S::layer, "the object layers drawn, one bit a layer")
      .Add("renderingLayerMask", &S::renderingLayerMask, "the rendering layers drawn")
      .Add("isDrawkybox", &S::isDrawkybox, "also draws the sky")
      .Add("overrideOpaqueMaterial", &S::overrideOpaqueMaterial,
           "opaque objects are drawn with this; none: their own")
      .Add("overrideOpaquePassName", &S::overrideOpaquePassName,
           "the override's opaque pass; empty: Forward")
      .Add("overrideTransparentMaterial", &S::overrideTransparentMaterial,
           "transparent objects are drawn with this; none: their own")
      .Add("overrideTransparentPassName", &S::overrideTransparentPassName,
           "the override's transparent pass; empty: Forward")
      .Add("cmdName", &S::cmdName, "the command buffer's name, for profiling")
      .Add("isOffPerObjectData", &S::isOffPerObjectData, "draws without per-object lighting data")
      .Add("isRenderToRT", &S::isRenderToRT, "draws into a target of its own")
      .Add("renderTextureName", &S::renderTextureName, "the global texture name of its target")
      .Add("rtDimensionSize", &S::rtDimensionSize, "size of its target, percent of the camera's")
      .Add("colorRtForamt", &S::colorRtForamt, "colour format of its target");
}

void ScriptableRenderObjects::TryUpdateData() {
  if (!isDirty) return;
  isDirty = false;
  const std::string opaque = overrideOpaquePassName.empty() ? "Forward" : overrideOpaquePassName;
  const std::string transparent =
      overrideTransparentPassName.empty() ? "Forward" : overrideTransparentPassName;
  // Holds one tag or two. With both names empty it is just "Forward"; with "Depth" for opaque and
  // an empty transparent name it is "Depth" and "Forward". Both draws use the whole list, so
  // objects keeping their own materials can match either tag in either queue range.
  shaderTagIdList = {ShaderTags::Get(opaque)};
  if (transparent != opaque) shaderTagIdList.push_back(ShaderTags::Get(transparent));
  rtHandle.Init(renderTextureName);
  // The index is looked up only for a material that is set; DrawRange ignores it when there is no
  // override.
  if (overrideOpaqueMaterial) opaquePassIndex = overrideOpaqueMaterial->FindPass(opaque);
  if (overrideTransparentMaterial)
    transparentPassIndex = overrideTransparentMaterial->FindPass(transparent);
}

void ScriptableRenderObjects::Execute(PassEvent, PipelineContext& context) {
  TryUpdateData();
  if (isRenderToRT)
    RenderToRT(context);
  else
    Render(context);
}

void ScriptableRenderObjects::RenderToRT(PipelineContext& context) {
  Ref<CommandBuffer> cmd = CommandBufferPool::Get(cmdName);
  RenderTextureDescriptor d = RenderTextures::GetColorRtDescriptor(context, rtDimensionSize, false);
  d.colorFormat = RenderTextures::GetRenderTextureFormat(colorRtForamt, false);
  // The target needs depth of its own so that the objects drawn into it hide one another
  // correctly.
  d.depthBufferBits = 16;
  cmd->GetTemporaryRT(rtHandle.id, d);
  // Executed before the push, because the temporary target has to exist by the time it is bound
  // and cleared.
  context.context->ExecuteCommandBuffer(*cmd);
  RenderTarget::Instance().PushColorRt(context, rtHandle.Identifier(),
                                       RenderBufferAction::ColorOnlyStoreClearAll());
  Render(context);
  // Pairs with the push above, so the target that was current before is back in place for the
  // passes that follow.
  RenderTarget::Instance().Pop(context, false);
  CommandBufferPool::Release(std::move(cmd));
}

void ScriptableRenderObjects::Render(PipelineContext& context) {
  // The sky goes after the opaque objects and before the transparent ones, which must blend over
  // it.
  DrawOpaque(context);
  if (isDrawkybox) DrawSkybox(context);
  DrawTransparent(context);
}

void ScriptableRenderObjects::DrawRange(PipelineContext& context, const RenderQueueRange& range,
                                        uint32_t sorting, Material* overrideMaterial, int pass) {
  // Takes the first tag here and the rest by index below. The list must not be empty, which
  // TryUpdateData ensures before any draw.
  DrawingSettings d =
      RenderPipelineUtil::CreateDrawingSettings(context, {shaderTagIdList.front()}, sorting);
  for (size_t i = 1; i < shaderTagIdList.size(); ++i)
    d.SetShaderPassName(static_cast<int>(i), shaderTagIdList[i]);
  if (isOffPerObjectData) d.perObjectData = kPerObjectNone;
  if (overrideMaterial) {
    d.overrideMaterial = overrideMaterial;
    // The index refers to a pass of the override material, so the two are set together; without an
    // override, objects draw with their own materials and the tags pick the pass.
    d.overrideMaterialPassIndex = pass;
  }
  RenderPipelineUtil::Draw(
      context, d,
      RenderPipelineUtil::CreateFilteringSettings(context, range, layer, renderingLayerMask));
}

void ScriptableRenderObjects::DrawOpaque(PipelineContext& context) {
  // Queue values 0 to 2500 count as opaque and 2501 to 5000 as transparent. The ranges meet
  // without overlapping, so an object at 2500 is drawn here and not again by DrawTransparent.
  DrawRange(context, {0, 2500}, kSortCommonOpaque, overrideOpaqueMaterial.get(), opaquePassIndex);
}

void ScriptableRenderObjects::DrawTransparent(PipelineContext& context) {
  DrawRange(context, {2501, 5000}, kSortCommonTransparent, overrideTransparentMaterial.get(),
            transparentPassIndex);
}

void ScriptableRenderObjects::DrawSkybox(PipelineContext& context) {
  // A registered override wins whatever the camera's clear flags say; the built-in sky is drawn
  // only for cameras that clear to a skybox.
  if (ISkybox* o = Features::Instance().GetOVerrideSkybox())
    o->Draw(context);
  else if (context.camera->clearFlags == CameraClearFlags::Skybox)
    context.context->DrawSkybox(*context.camera);
}

}  // namespace RazEngine
