// Render-texture descriptors sized from the current camera's render size, target formats with
// their fallbacks where the device lacks one, and temporaries.
#pragma once

#include "kesto/gfx/textures/Texture.h"
#include "render/settings/PipelineSettings.h"

namespace RazEngine {

class PipelineContext;

class RenderTextures {
 public:
  // Percent of the current camera's render size, truncated in single precision.
  static void GetRenderTextureSize(RtDimensionSize size, int& width, int& height);
  static KestoEngine::RenderTextureDescriptor GetColorRtDescriptor(PipelineContext& context,
                                                                   RtDimensionSize size,
                                                                   bool needAlpha);
  static KestoEngine::RenderTextureDescriptor GetHDRColorRtDescriptor(PipelineContext& context,
                                                                      RtDimensionSize size,
                                                                      bool needAlpha);
  static KestoEngine::RenderTextureDescriptor GetDepthRtDescriptor(PipelineContext& context,
                                                                   int depthBufferBits);
  static KestoEngine::RenderTextureDescriptor GetDepthRtDescriptor(PipelineContext& context,
                                                                   RtDimensionSize size,
                                                                   int depthBufferBits);
  static KestoEngine::RenderTextureDescriptor GetDepthRtDescriptor(PipelineContext& context,
                                                                   int width, int height,
                                                                   int depthBufferBits);
  static KestoEngine::RenderTextureDescriptor GetGPUDepthRtDescriptor(PipelineContext& context,
                                                                      RtDimensionSize size,
                                                                      int depthBufferBits);
  static KestoEngine::RenderTextureFormat GetRenderTextureFormat(ColorRtForamt colorFormat,
                                                                 bool isNeedAlpha);
  // Probed once a format.
  static bool SupportsRenderTextureFormat(KestoEngine::RenderTextureFormat format);
  // A lasting target of the percentage size from the engine's pool.
  static KestoEngine::Ref<KestoEngine::RenderTexture> GetTemporary(RtDimensionSize size,
                                                                   int depthBufferBits,
                                                                   ColorRtForamt colorFormat);
  static void ReleaseTemporary(KestoEngine::Ref<KestoEngine::RenderTexture> renderTexture);
  // The role's depth bits (32 when unset), as descriptors take them.
  static int GetDepthBit(PipelineContext& context);
};

}  // namespace RazEngine
