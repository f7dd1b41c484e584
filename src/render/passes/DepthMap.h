// The camera depth texture "_CameraDepthTexture", made per camera either by a depth-only
// pre-draw of the opaque geometry or by a delayed copy of the intermediate depth after the
// opaque part (by blit, or with GPU-driven depth by a compute copy into a lasting texture). On
// request the transparent depth is laid down too and copied to "_CameraDepthTexture2".
#pragma once

#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "render/PipelineTypes.h"
#include "render/targets/RenderTarget.h"

namespace RazEngine {

class DepthMap : public IExecute {
 public:
  enum class DrawMode : int32_t { None = 0, PreDraw = 1, DelayBlit = 2 };

  DepthMap();
  ~DepthMap() override;
  static DepthMap* impl;

  void Execute(ProcessStep processStep, PipelineContext& pipelineContext) override;
  static int32_t GetAttributeFlag(PipelineContext& pipelineContext);
  void CalcDepthDrawMode(PipelineContext& pipelineContext);
  bool PreDrawDepthMap(PipelineContext& pipelineContext);
  void CopyDepthMap(PipelineContext& pipelineContext);
  void DrawTransparentDepth(PipelineContext& pipelineContext);
  // The current depth texture: the compute copy's with GPU-driven depth, else the global one.
  static RenderTargetIdentifier GetDepthmapIdentifier(PipelineContext& pipelineContext);
  static bool IsGpuDriven(PipelineContext& pipelineContext);

  DrawMode drawMode = DrawMode::DelayBlit;
  KestoEngine::RenderTexture* gpuDepthMap() const noexcept { return gpuDepthMap_.get(); }

 private:
  void CopyDepthMapInGPU(PipelineContext& context, KestoEngine::RenderTexture& source);
  void CopyDepthMapInCPU(PipelineContext& context, KestoEngine::RenderTexture& source);
  void TryCreateGPUDepthMap(PipelineContext& context);
  void ReleaseGPUDepthMap();

  RenderTargetHandle rtHandle, rtHandle2;
  KestoEngine::Ref<KestoEngine::RenderTexture> gpuDepthMap_;
};

}  // namespace RazEngine
