/*
 * Turns percentages of the current camera's dimensions into render-texture descriptors, chooses
 * formats the device can use and hands out pooled targets. The descriptor builders share one path:
 * percentage to pixels, a clamp to at least one pixel, then a choice of format or depth bits.
 * Formats taken from the quality settings go through a fallback chooser that consults a
 * process-wide cache of device probes. Sizes are read from static camera dimensions, so those must
 * already describe the camera being drawn when a descriptor is built.
 */
#include "render/targets/RenderTextures.h"

#include <algorithm>
#include <map>

#include "kesto/base/Shutdown.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "render/PipelineContext.h"
#include "render/passes/Cameras.h"

namespace RazEngine {

using KestoEngine::RenderTextureDescriptor;
using KestoEngine::RenderTextureFormat;
using F = KestoEngine::RenderTextureFormat;

namespace {
// The map and its shutdown hook are set up together on the first call, so the hook is registered
// once. It empties the map, and a lookup after that probes the device again.
std::map<RenderTextureFormat, bool>& FormatCache() {
  static std::map<RenderTextureFormat, bool>* cache = [] {
    static std::map<RenderTextureFormat, bool> m_RenderTextureFormatSupport;
    KestoEngine::Shutdown::Register([] { m_RenderTextureFormatSupport.clear(); });
    return &m_RenderTextureFormatSupport;
  }();
  return *cache;
}
// Truncates instead of rounding: 50 percent of 1081 pixels is 540.5 and gives 540.
int Percent(int percent, int pixels) {
  return static_cast<int>(static_cast<float>(percent) * 0.01f * static_cast<float>(pixels));
}
RenderTextureDescriptor Plain(int w, int h) {
  RenderTextureDescriptor d;
  // Never 0: a size truncated to nothing still makes a 1x1 target.
  d.width = std::max(1, w);
  d.height = std::max(1, h);
  return d;
}
// Rounds up to the next of 16, 24 or 32 bits, so 17 becomes 24; anything above 32 is cut to 32,
// and zero or less means no depth buffer.
int NormaliseDepthBits(int bits) {
  if (bits <= 0) return 0;
  if (bits <= 16) return 16;
  if (bits <= 24) return 24;
  return 32;
}
}  // namespace

void RenderTextures::GetRenderTextureSize(RtDimensionSize size, int& width, int& height) {
  width = Percent(static_cast<int>(size), Cameras::cameraWidth());
  height = Percent(static_cast<int>(size), Cameras::camerHeight());
}

RenderTextureDescriptor RenderTextures::GetColorRtDescriptor(PipelineContext& context,
                                                             RtDimensionSize size, bool needAlpha) {
  int w, h;
  GetRenderTextureSize(size, w, h);
  RenderTextureDescriptor d = Plain(w, h);
  d.colorFormat = GetRenderTextureFormat(context.quality().colorFormat, needAlpha);
  return d;
}

RenderTextureDescriptor RenderTextures::GetHDRColorRtDescriptor(PipelineContext& context,
                                                                RtDimensionSize size,
                                                                bool needAlpha) {
  RenderTextureDescriptor d = GetColorRtDescriptor(context, size, needAlpha);
  const PipelineQualitySetting& q = context.quality();
  // Replaces the format chosen by the plain colour descriptor but keeps its size; with HDR off
  // both choices are the same.
  d.colorFormat = GetRenderTextureFormat(q.isHDR ? q.hdrColorFormat : q.colorFormat, needAlpha);
  return d;
}

RenderTextureDescriptor RenderTextures::GetDepthRtDescriptor(PipelineContext& context, int bits) {
  return GetDepthRtDescriptor(context, Cameras::cameraWidth(), Cameras::camerHeight(), bits);
}

RenderTextureDescriptor RenderTextures::GetDepthRtDescriptor(PipelineContext& context,
                                                             RtDimensionSize size, int bits) {
  int w, h;
  GetRenderTextureSize(size, w, h);
  return GetDepthRtDescriptor(context, w, h, bits);
}

RenderTextureDescriptor RenderTextures::GetDepthRtDescriptor(PipelineContext&, int width,
                                                             int height, int bits) {
  RenderTextureDescriptor d = Plain(width, height);
  d.colorFormat = F::Depth;
  d.depthBufferBits = NormaliseDepthBits(bits);
  return d;
}

RenderTextureDescriptor RenderTextures::GetGPUDepthRtDescriptor(PipelineContext& context,
                                                                RtDimensionSize size, int bits) {
  RenderTextureDescriptor d = GetDepthRtDescriptor(context, size, bits);
  // Only the size survives from the depth descriptor: the result is a single-channel float colour
  // target open to random writes, with no depth buffer of its own.
  d.colorFormat = F::RFloat;
  d.depthBufferBits = 0;
  d.enableRandomWrite = true;
  return d;
}

RenderTextureFormat RenderTextures::GetRenderTextureFormat(ColorRtForamt colorFormat,
                                                           bool isNeedAlpha) {
  // Converts by number, so the two enums must keep matching values.
  auto f = static_cast<RenderTextureFormat>(static_cast<int>(colorFormat));
  // The alpha swap comes before the support test so that the replacement is tested too:
  // RGB111110Float with alpha becomes ARGBHalf, and on a device without that the result is
  // Default.
  if (isNeedAlpha) {
    if (f == F::RGB565) f = F::Default;
    if (f == F::DefaultHDR || f == F::RGB111110Float) f = F::ARGBHalf;
  }
  if (SupportsRenderTextureFormat(f)) return f;
  switch (f) {
    case F::ARGBHalf:
    case F::RGB565:
      return F::Default;
    case F::RGB111110Float:
      return F::DefaultHDR;
    case F::RHalf:
      return F::RFloat;
    default:
      return f;
  }
}

bool RenderTextures::SupportsRenderTextureFormat(RenderTextureFormat format) {
  // The false is a placeholder: only a newly added format is probed, and a stored answer is left
  // as it is.
  auto [it, added] = FormatCache().try_emplace(format, false);
  if (added) it->second = KestoEngine::SupportsRenderTextureFormat(format);
  return it->second;
}

KestoEngine::Ref<KestoEngine::RenderTexture> RenderTextures::GetTemporary(
    RtDimensionSize size, int depthBufferBits, ColorRtForamt colorFormat) {
  int w, h;
  GetRenderTextureSize(size, w, h);
  RenderTextureDescriptor d = Plain(w, h);
  // Uses the requested format as given, without the alpha swap or fallback of the descriptor
  // builders.
  d.colorFormat = static_cast<RenderTextureFormat>(static_cast<int>(colorFormat));
  d.depthBufferBits = NormaliseDepthBits(depthBufferBits);
  return KestoEngine::RenderTargets::GetPooled(d);
}

void RenderTextures::ReleaseTemporary(KestoEngine::Ref<KestoEngine::RenderTexture> rt) {
  if (rt) KestoEngine::RenderTargets::ReleasePooled(std::move(rt));
}

int RenderTextures::GetDepthBit(PipelineContext& context) {
  int bits = 32;
  if (context.isMainCamera)
    bits = static_cast<int>(context.quality().mainCameraDepthBit);
  else if (context.isUIcamera)
    bits = static_cast<int>(context.quality().uiCameraDepthBit);
  // Must precede the normalising, which would keep 0 as no depth buffer.
  if (bits == 0) bits = 32;
  return NormaliseDepthBits(bits);
}

}  // namespace RazEngine
