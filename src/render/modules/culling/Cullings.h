// The Hi-Z depth chain: after the main camera's transparent part, a mip-mapped single-channel
// texture whose level 0 is the camera depth texture resampled and whose every further level
// keeps the farthest depth of four texels of the one before. Built by compute kernels (the
// GPU-driven path) or by fragment passes through a ping-pong texture, and kept in the context
// for later use; the fragment path also publishes it as "_HizCameraDepthTexture".
#pragma once

#include "kesto/gfx/textures/Texture.h"
#include "render/PipelineTypes.h"
#include "render/modules/culling/CullingSetting.h"

namespace RazEngine::Culling {

class HizGenerator {
 public:
  static constexpr int kGroupX = 32, kGroupY = 16;  // the compute thread group

  bool IsNeedGenerateHiz(PipelineContext& context) const;
  static void GetResoultion(HizResolution resolution, int32_t& width, int32_t& height);
  void TryGenHizMipmap(PipelineContext& context);
  void ReleaseHizMipmap();

  KestoEngine::Ref<KestoEngine::RenderTexture> hizMipmap, hizMipmapPingPong;
  bool lastBuiltByCompute = false;

 private:
  // False when the build's shader is named but not loaded.
  bool GpuBuild(PipelineContext& context, int levels, int w, int h);
  bool FragmentBuild(PipelineContext& context, int levels);
};

class Cullings : public IExecute {
 public:
  static Cullings& Instance();
  int32_t GetAttributeFlag(PipelineContext& context);
  void Execute(ProcessStep processStep, PipelineContext& context) override;
  void TryGenerateHizMap(PipelineContext& context) { hizGenerator.TryGenHizMipmap(context); }
  HizGenerator hizGenerator;
};

}  // namespace RazEngine::Culling
