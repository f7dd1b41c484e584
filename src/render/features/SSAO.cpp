/*
 * Records the ambient occlusion passes into a pooled command buffer and publishes the result
 * through global shader state. Execute either switches the occlusion keyword off and leaves, or
 * fills two temporary targets in turn, sets the texture, colour and keyword, and hands the buffer
 * to the context. The lit shaders see the result only in draws executed after this feature, so its
 * pass event must come before them.
 */
#include "render/features/SSAO.h"

#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "render/PipelineContext.h"
#include "render/targets/RenderTextures.h"

namespace RazEngine {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(SSAO)

SSAO::SSAO() : paramsId(PropertyIds::Get("_SSAOParams")) {
  rtHandle1.Init("_SSAO_OcclusionTexture1");
  rtHandle2.Init("_SSAO_OcclusionTexture2");
}

void SSAO::Describe(Fields<SSAO>& f) {
  DescribeBase(f);
  f.Add("useSSAO", &SSAO::useSSAO, "ambient occlusion is on; the camera then draws its depth first")
      .Add("intensity", &SSAO::intensity, "strength of the darkening")
      .Add("samleRadius", &SSAO::samleRadius, "sampling radius in world units")
      .Add("sampleCount", &SSAO::sampleCount, "samples per pixel")
      .Add("color", &SSAO::color, "colour of the occlusion")
      .Add("rtSize", &SSAO::rtSize, "size of the occlusion target, percent of the camera's");
}

void SSAO::Execute(PassEvent, PipelineContext& context) {
  static const int32_t texture = PropertyIds::Get("_ScreenSpaceOcclusionTexture");
  static const int32_t occlusionColor = PropertyIds::Get("_ScreenSpaceOcclusionColor");
  static const int32_t projection = PropertyIds::Get("_SSAOProjection");
  Ref<CommandBuffer> cmd = CommandBufferPool::Get("SSAO");
  if (!useSSAO) {
    // The keyword is global and outlasts the frame, so it has to be switched off explicitly;
    // otherwise lit shaders would go on sampling the occlusion texture.
    cmd->DisableShaderKeyword("_SCREEN_SPACE_OCCLUSION");
    context.context->ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(std::move(cmd));
    return;
  }
  Material* m = FeatureMaterials::Require(context.resources().featureMaterials.ssao, "ssao");
  // The target size goes in as a fraction: 50 percent becomes 0.5.
  m->SetVector("_SSAOParams", {intensity, samleRadius, static_cast<float>(rtSize) / 100.0f,
                               static_cast<float>(sampleCount)});
  // The passes rebuild view-space positions from depth with the camera's projection.
  const glm::mat4 p = context.camera->ProjectionMatrix();
  // glm indexes by column first, so p[3][2] is column 3, row 2. The values are the x and y scales,
  // then the factor and offset that turn view depth into clip depth.
  cmd->SetGlobalVector(projection, {p[0][0], p[1][1], p[2][2], p[3][2]});
  const RenderTargetIdentifier source = RenderTarget::Instance().GetActiveColorRT();
  const RenderTextureDescriptor d = RenderTextures::GetColorRtDescriptor(context, rtSize, false);
  cmd->GetTemporaryRT(rtHandle1.id, d);
  cmd->Blit(source, rtHandle1.Identifier(), m, 0);
  cmd->GetTemporaryRT(rtHandle2.id, d);
  // A pass cannot read the target it writes, so the two handles swap roles: 1 to 2, 2 to 1, 1 to
  // 2. The final image is therefore in rtHandle2.
  cmd->Blit(rtHandle1.Identifier(), rtHandle2.Identifier(), m, 1);
  cmd->Blit(rtHandle2.Identifier(), rtHandle1.Identifier(), m, 2);
  cmd->Blit(rtHandle1.Identifier(), rtHandle2.Identifier(), m, 3);
  cmd->SetGlobalTexture(texture, rtHandle2.Identifier());
  cmd->SetGlobalColor(occlusionColor, color);
  cmd->EnableShaderKeyword("_SCREEN_SPACE_OCCLUSION");
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
  // The blits drew into the temporary targets, so the camera's own target is restored for whatever
  // draws next.
  RenderTarget::Instance().RevertRenderTarget(context);
}

}  // namespace RazEngine
