#include "render/features/ScriptableRenders.h"

#include "kesto/gfx/Camera.h"
#include "kesto/gfx/CommandBuffer.h"
#include "render/Features.h"
#include "render/PipelineContext.h"
#include "render/RenderPipelineUtil.h"
#include "render/RenderTextures.h"

namespace RazEngine {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(ScriptableRenderFeature)
KESTO_DEFINE_TYPE(ScriptableRenderObjects)

void ScriptableRenderFeature::Describe(Fields<ScriptableRenderFeature>& f) {
  using S = ScriptableRenderFeature;
  DescribeBase(f);
  f.Add("renderType", &S::renderType)
      .Add("material", &S::material)
      .Add("passName", &S::passName)
      .Add("cmdName", &S::cmdName)
      .Add("renderTextureName", &S::renderTextureName)
      .Add("rtDimensionSize", &S::rtDimensionSize)
      .Add("colorRtForamt", &S::colorRtForamt);
}

void ScriptableRenderFeature::TryUpdateData() {
  if (!isDirty) return;
  isDirty = false;
  rtHandle.Init(renderTextureName);
  passIndex = material->FindPass(passName);
}

void ScriptableRenderFeature::Execute(PassEvent, PipelineContext& context) {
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
  d.colorFormat = RenderTextures::GetRenderTextureFormat(colorRtForamt, false);
  cmd->GetTemporaryRT(rtHandle.id, d);
  cmd->Blit(RenderTarget::Instance().GetActiveColorRT(), rtHandle.Identifier(), material.get(),
            passIndex);
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
  RenderTarget::Instance().RevertRenderTarget(context);
}

void ScriptableRenderFeature::RenderForProcessIRT(PipelineContext& context) {
  RenderTarget& rt = RenderTarget::Instance();
  RenderTexture* source = rt.GetIntermediateColorRT();
  if (!source) return;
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
  f.Add("layer", &S::layer)
      .Add("renderingLayerMask", &S::renderingLayerMask)
      .Add("isDrawkybox", &S::isDrawkybox)
      .Add("overrideOpaqueMaterial", &S::overrideOpaqueMaterial)
      .Add("overrideOpaquePassName", &S::overrideOpaquePassName)
      .Add("overrideTransparentMaterial", &S::overrideTransparentMaterial)
      .Add("overrideTransparentPassName", &S::overrideTransparentPassName)
      .Add("cmdName", &S::cmdName)
      .Add("isOffPerObjectData", &S::isOffPerObjectData)
      .Add("isRenderToRT", &S::isRenderToRT)
      .Add("renderTextureName", &S::renderTextureName)
      .Add("rtDimensionSize", &S::rtDimensionSize)
      .Add("colorRtForamt", &S::colorRtForamt);
}

void ScriptableRenderObjects::TryUpdateData() {
  if (!isDirty) return;
  isDirty = false;
  const std::string opaque = overrideOpaquePassName.empty() ? "Forward" : overrideOpaquePassName;
  const std::string transparent =
      overrideTransparentPassName.empty() ? "Forward" : overrideTransparentPassName;
  shaderTagIdList = {ShaderTags::Get(opaque)};
  if (transparent != opaque) shaderTagIdList.push_back(ShaderTags::Get(transparent));
  rtHandle.Init(renderTextureName);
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
  d.depthBufferBits = 16;
  cmd->GetTemporaryRT(rtHandle.id, d);
  context.context->ExecuteCommandBuffer(*cmd);
  RenderTarget::Instance().PushColorRt(context, rtHandle.Identifier(),
                                       RenderBufferAction::ColorOnlyStoreClearAll());
  Render(context);
  RenderTarget::Instance().Pop(context, false);
  CommandBufferPool::Release(std::move(cmd));
}

void ScriptableRenderObjects::Render(PipelineContext& context) {
  DrawOpaque(context);
  if (isDrawkybox) DrawSkybox(context);
  DrawTransparent(context);
}

void ScriptableRenderObjects::DrawRange(PipelineContext& context, const RenderQueueRange& range,
                                        uint32_t sorting, Material* overrideMaterial, int pass) {
  DrawingSettings d =
      RenderPipelineUtil::CreateDrawingSettings(context, {shaderTagIdList.front()}, sorting);
  for (size_t i = 1; i < shaderTagIdList.size(); ++i)
    d.SetShaderPassName(static_cast<int>(i), shaderTagIdList[i]);
  if (isOffPerObjectData) d.perObjectData = kPerObjectNone;
  if (overrideMaterial) {
    d.overrideMaterial = overrideMaterial;
    d.overrideMaterialPassIndex = pass;
  }
  RenderPipelineUtil::Draw(
      context, d,
      RenderPipelineUtil::CreateFilteringSettings(context, range, layer, renderingLayerMask));
}

void ScriptableRenderObjects::DrawOpaque(PipelineContext& context) {
  DrawRange(context, {0, 2500}, kSortCommonOpaque, overrideOpaqueMaterial.get(), opaquePassIndex);
}

void ScriptableRenderObjects::DrawTransparent(PipelineContext& context) {
  DrawRange(context, {2501, 5000}, kSortCommonTransparent, overrideTransparentMaterial.get(),
            transparentPassIndex);
}

void ScriptableRenderObjects::DrawSkybox(PipelineContext& context) {
  if (ISkybox* o = Features::Instance().GetOVerrideSkybox())
    o->Draw(context);
  else if (context.camera->clearFlags == CameraClearFlags::Skybox)
    context.context->DrawSkybox(*context.camera);
}

}  // namespace RazEngine
