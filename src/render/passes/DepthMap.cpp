/*
 * Provides the camera depth texture, either by drawing the opaque objects into it beforehand or by
 * copying the intermediate depth target later. CalcDepthDrawMode chooses the way and has to run
 * for a camera before Execute and CopyDepthMap, which each act on one mode only. A copy goes
 * through a material into a temporary texture or, when GPU-driven, through a compute shader into a
 * pooled texture that this object keeps between frames. DrawTransparentDepth is separate from the
 * mode and fills a second texture.
 */
#include "render/passes/DepthMap.h"

#include "kesto/gfx/shaders/ComputeShader.h"
#include "kesto/gfx/shaders/Shader.h"
#include "render/PipelineContent.h"
#include "render/PipelineContext.h"
#include "render/passes/Cameras.h"
#include "render/passes/RenderPipelineUtil.h"
#include "render/targets/RenderTextures.h"

namespace RazEngine {

using namespace KestoEngine;

DepthMap* DepthMap::impl = nullptr;

namespace {
ComputeShader* CopyDepthCompute(PipelineContext& context);
}

DepthMap::DepthMap() {
  // The static GetDepthmapIdentifier finds the GPU texture through this pointer, so the object
  // made last is the one it sees.
  impl = this;
  rtHandle.Init("_CameraDepthTexture");
  rtHandle2.Init("_CameraDepthTexture2");
}

DepthMap::~DepthMap() {
  ReleaseGPUDepthMap();
  // An older object destroyed after a newer one was made must not clear the newer one's pointer.
  if (impl == this) impl = nullptr;
}

// The flag alone is not enough: without compute support the material copy is used.
bool DepthMap::IsGpuDriven(PipelineContext& context) {
  return SystemInfos::IsSupportComputeShader() && (context.gpuDrivenFlag & kGpuGenDepthMap);
}

int32_t DepthMap::GetAttributeFlag(PipelineContext& context) {
  // Only an explicit DelayBlit asks for the intermediate target and the depth map. Auto merely
  // follows the camera's flags in CalcDepthDrawMode, and PerDraw renders into its own texture.
  if (context.isUIcamera || context.depthMapOption != DepthMapOption::DelayBlit) return 0;
  return kAttrIntermediate | kAttrDepthMap;
}

void DepthMap::CalcDepthDrawMode(PipelineContext& context) {
  switch (context.depthMapOption) {
    case DepthMapOption::Auto:
      // Tested first, so a camera with both flags gets the pre-draw and no later copy.
      if (context.curCameraAtrributeFlag & kAttrExpensivePreDepthMap)
        drawMode = DrawMode::PreDraw;
      else if (context.curCameraAtrributeFlag & kAttrDepthMap)
        drawMode = DrawMode::DelayBlit;
      else
        drawMode = DrawMode::None;
      break;
    case DepthMapOption::PerDraw:
      drawMode = DrawMode::PreDraw;
      break;
    case DepthMapOption::DelayBlit:
      drawMode = DrawMode::DelayBlit;
      break;
  }
}

void DepthMap::Execute(ProcessStep step, PipelineContext& context) {
  if (step == ProcessStep::PipelineDispose) ReleaseGPUDepthMap();
  if (step == ProcessStep::CamerRender && (context.isMainCamera || context.isEditModeCamera))
    PreDrawDepthMap(context);
}

bool DepthMap::PreDrawDepthMap(PipelineContext& context) {
  if (drawMode != DrawMode::PreDraw || !context.isMainCamera) return false;
  Ref<CommandBuffer> cmd = CommandBufferPool::Get("PerDrawDepthmap");
  RenderTextureDescriptor desc = RenderTextures::GetDepthRtDescriptor(context, 16);
  // Filtering would blend depths across an edge: 0.2 and 0.8 would give 0.5, where neither surface
  // lies.
  desc.filter = FilterMode::Point;
  cmd->GetTemporaryRT(rtHandle.id, desc);
  // Submitted on its own because the texture has to exist before it is pushed as the target below.
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
  RenderTarget& rt = RenderTarget::Instance();
  rt.PushColorRt(context, rtHandle.Identifier(), RenderBufferAction::ColorOnlyStoreClearAll());
  DrawingSettings drawing = RenderPipelineUtil::CreateDrawingSettings(
      context, {ShaderTagIds::DepthOnly()}, kSortCommonOpaque);
  // All layer bits are set, so the camera's culling mask does not narrow this draw, unlike the one
  // in DrawTransparentDepth.
  FilteringSettings filtering = RenderPipelineUtil::CreateFilteringSettings(
      context, RenderQueueRange::Opaque(), 0xffffffffu, kLayerDefault | kLayerDefaultMidLod);
  RenderPipelineUtil::Draw(context, drawing, filtering);
  // Matches the push above, so the passes that follow find the earlier target again.
  rt.Pop(context, false);
  return true;
}

void DepthMap::CopyDepthMap(PipelineContext& context) {
  RenderTexture* source = RenderTarget::Instance().GetIntermediateDepthRT();
  // A camera may render without an intermediate depth target, and then there is nothing to copy
  // from.
  if (drawMode != DrawMode::DelayBlit || !source) return;
  if (IsGpuDriven(context))
    CopyDepthMapInGPU(context, *source);
  else
    CopyDepthMapInCPU(context, *source);
}

void DepthMap::CopyDepthMapInGPU(PipelineContext& context, RenderTexture& source) {
  // Has to come first: it makes the destination, or replaces one whose size no longer fits the
  // camera.
  TryCreateGPUDepthMap(context);
  const int w = gpuDepthMap_->Width(), h = gpuDepthMap_->Height();
  ComputeShader* cs = CopyDepthCompute(context);
  const int kernel = cs->FindKernel("CopyDepth");
  Ref<CommandBuffer> cmd = CommandBufferPool::Get("CopyDetphMap(GPUDriven)");
  static const int32_t dest = PropertyIds::Get(ComputeParamNames::DestTex);
  static const int32_t src = PropertyIds::Get(ComputeParamNames::SourceTex);
  cmd->SetComputeTextureParam(cs, kernel, dest, RenderTargetIdentifier::Of(gpuDepthMap_.get()));
  cmd->SetComputeTextureParam(cs, kernel, src, RenderTargetIdentifier::Of(&source));
  cmd->DispatchCompute(cs, kernel, w / 32, h / 16, 1);
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
}

void DepthMap::CopyDepthMapInCPU(PipelineContext& context, RenderTexture& source) {
  // The pooled texture is not used on this path, so a switch away from the GPU copy gives it back.
  ReleaseGPUDepthMap();
  Ref<CommandBuffer> cmd = CommandBufferPool::Get("CopyDetphMap");
  RenderTextureDescriptor desc = RenderTextures::GetDepthRtDescriptor(context, 16);
  desc.filter = FilterMode::Point;
  cmd->GetTemporaryRT(rtHandle.id, desc);
  Material* copy = context.TryGetSharedMaterial(
      PipelineResources::Require(context.resources().builtinShaders.copyDepth, "copyDepth"));
  cmd->Blit(RenderTargetIdentifier::Of(&source), rtHandle.Identifier(), copy, -1);
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
  // The blit left another target bound, so the camera's target is bound again with its colour
  // kept. Depth has to be stored as well when DrawTransparentDepth will add to it and copy it;
  // otherwise loading it is enough.
  RenderTarget::Instance().RevertRenderTarget(
      context, RenderBufferAction::ColorLoadStore(),
      (context.curCameraAtrributeFlag & kAttrIncludeTransparentDepthMap)
          ? RenderBufferAction::DepthLoadStore()
          : RenderBufferAction::DepthOnlyLoad());
}

void DepthMap::DrawTransparentDepth(PipelineContext& context) {
  RenderTexture* depth = RenderTarget::Instance().GetIntermediateDepthRT();
  if (!(context.curCameraAtrributeFlag & kAttrIncludeTransparentDepthMap) || !depth) return;
  DrawingSettings drawing = RenderPipelineUtil::CreateDrawingSettings(
      context, {ShaderTagIds::DepthOnly()}, kSortCommonTransparent);
  // The pass writes only depth, so lighting data per object would be wasted.
  drawing.perObjectData = kPerObjectNone;
  FilteringSettings filtering = RenderPipelineUtil::CreateFilteringSettings(
      context, RenderQueueRange::Transparent(), context.camera->cullingMask,
      kLayerDefault | kLayerDefaultMidLod);
  // Drawn into the target in use, over the opaque depth already there, so the copy below holds
  // both. The draw has to precede the copy, and CopyDepthMap has to precede this method if the
  // first texture is to stay free of transparent objects.
  RenderPipelineUtil::Draw(context, drawing, filtering);
  Ref<CommandBuffer> cmd = CommandBufferPool::Get("CopyDetphMap2 (Include Transparent)");
  RenderTextureDescriptor desc = RenderTextures::GetDepthRtDescriptor(context, 16);
  desc.filter = FilterMode::Point;
  cmd->GetTemporaryRT(rtHandle2.id, desc);
  Material* copy = context.TryGetSharedMaterial(
      PipelineResources::Require(context.resources().builtinShaders.copyDepth, "copyDepth"));
  cmd->Blit(RenderTargetIdentifier::Of(depth), rtHandle2.Identifier(), copy, -1);
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
  // The blit changed the target here too, so later passes need it bound again.
  RenderTarget::Instance().RevertRenderTarget(context);
}

RenderTargetIdentifier DepthMap::GetDepthmapIdentifier(PipelineContext& context) {
  // Until the GPU texture has been created, even a GPU-driven camera gets the temporary texture's
  // name.
  if (IsGpuDriven(context) && impl && impl->gpuDepthMap_)
    return RenderTargetIdentifier::Of(impl->gpuDepthMap_.get());
  return RenderTargetIdentifier::Temporary("_CameraDepthTexture");
}

void DepthMap::TryCreateGPUDepthMap(PipelineContext& context) {
  // Compared with the size stored by SetCurrentCamera, which therefore has to run first. Going
  // from 1920 by 1080 to 960 by 540 releases the texture and makes a new one.
  if (gpuDepthMap_ && (gpuDepthMap_->Width() != Cameras::cameraWidth() ||
                       gpuDepthMap_->Height() != Cameras::camerHeight()))
    ReleaseGPUDepthMap();
  if (!gpuDepthMap_) {
    RenderTextureDescriptor desc =
        RenderTextures::GetGPUDepthRtDescriptor(context, RtDimensionSize::Full, 16);
    desc.filter = FilterMode::Point;
    gpuDepthMap_ = RenderTargets::GetPooled(desc);
    gpuDepthMap_->SetName("_CameraDepthTexture");
    gpuDepthMap_->SetWrapMode(WrapMode::Clamp);
    gpuDepthMap_->Create();
  }
}

// Does nothing without a texture, so the destructor can follow the dispose step.
void DepthMap::ReleaseGPUDepthMap() {
  if (gpuDepthMap_) RenderTextures::ReleaseTemporary(std::move(gpuDepthMap_));
  gpuDepthMap_ = nullptr;
}

namespace {
ComputeShader* CopyDepthCompute(PipelineContext& context) {
  const std::string& name = context.resources().builtinShaders.copyDepthCS;
  ComputeShader* cs = PipelineContent::FindComputeShader(name);
  // Fails with the shader's name here, where a null pointer would otherwise only show at
  // FindKernel.
  if (!cs)
    throw NullReferenceException("the render pipeline's copyDepthCS compute shader \"" + name +
                                 "\" is not loaded");
  return cs;
}
}  // namespace

}  // namespace RazEngine
