// Draws a camera's scene by its role: the depth pre-pass, the opaque range (plain, then
// alpha-tested, each with an optional mid-detail variant), the sky, the delayed depth copy and
// the screen-space shadow resolve, then the transparent range (at a lower resolution when the
// quality asks), raising the feature events between them. It is also the final blit.
#pragma once

#include "kesto/gfx/pipeline/DrawSettings.h"
#include "kesto/gfx/shaders/RenderState.h"
#include "render/PipelineTypes.h"
#include "render/targets/RenderTarget.h"

namespace RazEngine {

class DepthMap;

class DrawPass : public IExecute, public IBlit {
 public:
  explicit DrawPass(DepthMap* depthMap);
  void Execute(ProcessStep processStep, PipelineContext& pipelineContext) override;
  void BlitToBackBuffer(PipelineContext& pipelineContext,
                        const RenderTargetIdentifier& colorRT) override;
  static int32_t GetAttributeFlag(PipelineContext& pipelineContext);
  static bool IsApplyDiffMainTransparentResolution(PipelineContext& pipelineContext);

  static constexpr KestoEngine::RenderQueueRange opaqueNoAlpahTestQueue{1000, 2449};
  static constexpr KestoEngine::RenderQueueRange alphaTestQueue{2450, 2500};

 private:
  void PreDrawOpaque(PipelineContext& context);
  void PreDrawOpaqueMid(PipelineContext& context);
  const KestoEngine::RenderStateBlock* GetRenderStateBlock(PipelineContext& context,
                                                           bool isAlphaTest);
  void DrawOpaque(PipelineContext& context, const KestoEngine::RenderQueueRange& range,
                  const KestoEngine::RenderStateBlock* state);
  void DrawOpaqueMid(PipelineContext& context, const KestoEngine::RenderQueueRange& range,
                     const KestoEngine::RenderStateBlock* state);
  void DrawOpaque(PipelineContext& context);
  void DrawSkybox(PipelineContext& context);
  void DrawTransparent(PipelineContext& context);
  bool TryDrawTransparentyInLowfResolution(PipelineContext& context);

  DepthMap* depthMap;
  RenderTargetHandle rtColorHandle, rtDepthHandle;
  KestoEngine::RenderStateBlock defaultRenderStateBlock, equalDepthBlock_;
};

}  // namespace RazEngine
