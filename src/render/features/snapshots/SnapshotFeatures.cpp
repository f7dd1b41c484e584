/*
 * Copies the active colour target into a texture, either blurred at half size by BlurNewJ7 or
 * plain at a chosen size by GrabJ7. Both write to the override destination if one is set and
 * otherwise to a temporary target named after the tag. Each records its blits into a pooled
 * command buffer, executes it, returns it and then reverts the render target.
 */
#include "render/features/snapshots/SnapshotFeatures.h"

#include <algorithm>

#include "render/PipelineContext.h"
#include "render/targets/RenderTextures.h"

namespace RazEngine {

using namespace KestoEngine;

namespace {
RenderTextureFormat Rgb565() {
  return RenderTextures::GetRenderTextureFormat(ColorRtForamt::RGB565, false);
}
// Binds the destination, or takes the fallback target of the descriptor.
RenderTargetIdentifier Destination(CommandBuffer& cmd, const RenderTargetIdentifier& override,
                                   const RenderTargetHandle& fallback,
                                   const RenderTextureDescriptor& desc) {
  if (override.kind != RenderTargetIdentifier::Kind::None) return override;
  cmd.GetTemporaryRT(fallback.id, desc);
  return fallback.Identifier();
}
}  // namespace

// The argument is moved into tag, so later names are built from tag, which must stay declared
// before cmdName_. Ids for all ten levels are made here, so count can change freely afterwards.
BlurNewJ7::BlurNewJ7(std::string t)
    : tag(std::move(t)), offsetsID(PropertyIds::Get("_Offsets")), cmdName_(tag + "BlurNewFeature") {
  rtHandle.Init(tag + "_GrabJ7Cache");
  for (int i = 0; i < kMaxLevels; ++i)
    m_Pyramid[static_cast<size_t>(i)] = {PropertyIds::Get(tag + "_BlurMipV" + std::to_string(i)),
                                         PropertyIds::Get(tag + "_BlurMipH" + std::to_string(i))};
}

void BlurNewJ7::SetValueAll(float radius, int32_t iteration) {
  gaussianMaxRadius = radius;
  // A count of 12 becomes 10 and -3 becomes 0. With 0 levels Execute makes a half-size copy
  // without blur.
  count = std::clamp(iteration, 0, kMaxLevels);
}

void BlurNewJ7::Execute(PassEvent, PipelineContext& context) {
  Material* blur = FeatureMaterials::Require(context.resources().featureMaterials.blur, "blur");
  const RenderTextureFormat f = Rgb565();
  Ref<CommandBuffer> cmd = CommandBufferPool::Get(cmdName_);
  RenderTargetIdentifier source = RenderTarget::Instance().GetActiveColorRT();
  RenderTextureDescriptor half =
      RenderTextures::GetColorRtDescriptor(context, RtDimensionSize::Percent50, false);
  half.colorFormat = f;
  RenderTargetIdentifier dest = Destination(*cmd, overrideDestRt, rtHandle, half);
  int w = 1, h = 1;
  RenderTextures::GetRenderTextureSize(RtDimensionSize::Percent50, w, h);
  const float aspect = static_cast<float>(w) / static_cast<float>(std::max(h, 1));
  const glm::vec4 vertical(0, gaussianMaxRadius * 0.001953125f, 0, 0);
  // Dividing by the aspect makes both steps equally long in pixels. At 960 x 540 with radius 1.5
  // they are about 0.00293 of the height and 0.00165 of the width, both near 1.58 pixels.
  const glm::vec4 horizontal(gaussianMaxRadius / aspect * 0.001953125f, 0, 0, 0);
  // Blurs source vertically into ver, then horizontally into hor, and makes hor the next source.
  // The offsets are recorded between the blits so that each blit gets its own.
  auto twoBlits = [&](const Level& level) {
    cmd->SetGlobalVector(offsetsID, vertical);
    cmd->Blit(source, RenderTargetIdentifier::Temporary(level.ver), blur, 0);
    cmd->SetGlobalVector(offsetsID, horizontal);
    cmd->Blit(RenderTargetIdentifier::Temporary(level.ver),
              RenderTargetIdentifier::Temporary(level.hor), blur, 0);
    source = RenderTargetIdentifier::Temporary(level.hor);
  };
  for (int i = 0; i < count; ++i) {
    RenderTextureDescriptor d{.width = w, .height = h, .colorFormat = f};
    const Level& level = m_Pyramid[static_cast<size_t>(i)];
    cmd->GetTemporaryRT(level.ver, d);
    cmd->GetTemporaryRT(level.hor, d);
    twoBlits(level);
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
  }
  // Climbs back to level 0, starting at count - 2 because the smallest level is already the source
  // and cannot also be the target. Three levels run 0, 1, 2, then 1, 0; a single level skips this
  // loop.
  for (int i = count - 2; i >= 0; --i) twoBlits(m_Pyramid[static_cast<size_t>(i)]);
  cmd->Blit(source, dest);
  for (int i = 0; i < count; ++i) {
    cmd->ReleaseTemporaryRT(m_Pyramid[static_cast<size_t>(i)].ver);
    cmd->ReleaseTemporaryRT(m_Pyramid[static_cast<size_t>(i)].hor);
  }
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
  RenderTarget::Instance().RevertRenderTarget(context);
}

GrabJ7::GrabJ7(std::string t) : tag(std::move(t)), cmdName_(tag + "GrabJ7Feature") {
  // The fallback name matches that of a BlurNewJ7 with the same tag, so a reader can use one name
  // for either result.
  rtHandle.Init(tag + "_GrabJ7Cache");
}

void GrabJ7::Execute(PassEvent, PipelineContext& context) {
  Ref<CommandBuffer> cmd = CommandBufferPool::Get(cmdName_);
  RenderTextureDescriptor d = RenderTextures::GetColorRtDescriptor(context, rtDimensionSize, false);
  d.colorFormat = Rgb565();
  RenderTargetIdentifier dest = Destination(*cmd, overrideDestRt, rtHandle, d);
  cmd->Blit(RenderTarget::Instance().GetActiveColorRT(), dest);
  // The buffer must be executed before it goes back to the pool, where it can be handed out again.
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
  RenderTarget::Instance().RevertRenderTarget(context);
}

}  // namespace RazEngine
