/*
 * Builds a depth pyramid from the main camera's depth map and publishes it in the pipeline context
 * together with the camera's view-projection matrix. TryGenHizMipmap settles size, level count and
 * format, keeps or replaces the pooled texture, and then fills it through GpuBuild or
 * FragmentBuild. Cullings owns the generator and requests the depth map under the same condition
 * that starts a build. The pooled textures persist between frames and go back when the feature is
 * off, the layout changes, the pipeline is disposed or the engine shuts down.
 */
#include "render/modules/culling/Cullings.h"

#include <algorithm>
#include <bit>

#include "kesto/base/Shutdown.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "kesto/gfx/shaders/ComputeShader.h"
#include "kesto/gfx/shaders/Shader.h"
#include "render/PipelineContent.h"
#include "render/PipelineContext.h"
#include "render/passes/Cameras.h"
#include "render/passes/DepthMap.h"
#include "render/targets/RenderTarget.h"

namespace RazEngine::Culling {

using namespace KestoEngine;

void HizSetting::Describe(Fields<HizSetting>& f) {
  f.Add("useHiz", &HizSetting::useHiz,
        "builds the depth pyramid for occlusion culling, where compute is supported")
      .Add("isGPUDriven", &HizSetting::isGPUDriven,
           "builds it with the compute shader rather than the fragment path")
      .Add("genHizMipmapCS", &HizSetting::genHizMipmapCS,
           "name of the compute shader that builds the pyramid")
      .Add("genHizMipmap", &HizSetting::genHizMipmap, "name of the shader of the fragment path")
      .Add("hizResolution", &HizSetting::hizResolution, "size of the pyramid's top level")
      .Add("maxMipmapCount", &HizSetting::maxMipmapCount, "most levels of the pyramid");
}

void SizeSetting::Describe(Fields<SizeSetting>& f) {
  f.Add("useSize", &SizeSetting::useSize, kInertField)
      .Add("cullingNear", &SizeSetting::cullingNear, kInertField)
      .Add("screenSizeCulling", &SizeSetting::screenSizeCulling, kInertField);
}

void CullingSetting::Describe(Fields<CullingSetting>& f) {
  f.Add("hiz", &CullingSetting::hiz, "occlusion culling by a depth pyramid")
      .Add("sizeCulling", &CullingSetting::sizeCulling, kInertField)
      .Add("useFrustum", &CullingSetting::useFrustum, kInertField);
}

namespace {
int32_t Id(const char* name) { return PropertyIds::Get(name); }
// Rounds down, and treats anything below 1 as 1: 256 has a bit width of 9 and gives 8, while 0
// gives 0.
int Log2(int v) {
  return static_cast<int>(std::bit_width(static_cast<unsigned>(std::max(v, 1)))) - 1;
}
}  // namespace

Cullings& Cullings::Instance() {
  static Cullings* impl = [] {
    static Cullings c;
    // Registered together with the object's creation, so the pooled textures are handed back once
    // at shutdown.
    Shutdown::Register([] { c.hizGenerator.ReleaseHizMipmap(); });
    return &c;
  }();
  return *impl;
}

// The depth map is needed as the source of level 0, so it is asked for exactly when
// TryGenHizMipmap would build.
int32_t Cullings::GetAttributeFlag(PipelineContext& context) {
  return context.isMainCamera && hizGenerator.IsNeedGenerateHiz(context) ? kAttrDepthMap
                                                                         : kAttrNone;
}

void Cullings::Execute(ProcessStep step, PipelineContext&) {
  if (step == ProcessStep::PipelineDispose) hizGenerator.ReleaseHizMipmap();
}

// Compute support is required for the fragment path too; isGPUDriven only chooses between the
// paths afterwards.
bool HizGenerator::IsNeedGenerateHiz(PipelineContext& context) const {
  const CullingSetting* s = context.cullingSettingRecord;
  return s && s->hiz.useHiz && SystemInfos::IsSupportComputeShader() &&
         SystemInfos::IsSupportComputeGroupSize(kGroupX, kGroupY, 1);
}

void HizGenerator::GetResoultion(HizResolution r, int32_t& w, int32_t& h) {
  switch (r) {
    case HizResolution::SIZE_512_256:
      w = 512, h = 256;
      return;
    case HizResolution::SIZE_256_128:
      w = 256, h = 128;
      return;
    // Covers SIZE_1024_512 as well as any value outside the enum.
    default:
      w = 1024, h = 512;
      return;
  }
}

void HizGenerator::ReleaseHizMipmap() {
  if (hizMipmap) RenderTargets::ReleasePooled(std::move(hizMipmap));
  if (hizMipmapPingPong) RenderTargets::ReleasePooled(std::move(hizMipmapPingPong));
  // Leaves both empty, so a repeated call releases nothing.
  hizMipmap = hizMipmapPingPong = nullptr;
}

void HizGenerator::TryGenHizMipmap(PipelineContext& context) {
  if (!context.isMainCamera) return;
  if (!IsNeedGenerateHiz(context)) {
    ReleaseHizMipmap();
    return;
  }
  const HizSetting& hiz = context.cullingSettingRecord->hiz;
  int w = 0, h = 0;
  GetResoultion(hiz.hizResolution, w, h);
  // The chain stops where its height is one group. If the group width were 8, a height of 256
  // would give 8 - 3 + 1 = 6 levels, the last 256 / 32 = 8 high. maxMipmapCount can shorten it,
  // but one level remains even for a setting of 0.
  const int levels = std::max(1, std::min(Log2(h) - Log2(kGroupX) + 1, hiz.maxMipmapCount));
  if (hizMipmap &&
      (hizMipmap->Width() != w || hizMipmap->Height() != h || hizMipmap->MipLevels() != levels))
    ReleaseHizMipmap();
  RenderTextureDescriptor d{.width = w, .height = h, .useMipMap = true, .mipCount = levels};
  d.filter = FilterMode::Point;
  bool compute = false;
  // The half format is tried first, then the full float one. When neither can be written at random
  // from a shader, compute stays false and the fragment path is used even though isGPUDriven is
  // set.
  if (hiz.isGPUDriven) {
    if (SupportsRandomWriteFormat(RenderTextureFormat::RHalf)) {
      d.colorFormat = RenderTextureFormat::RHalf;
      compute = true;
    } else if (SupportsRandomWriteFormat(RenderTextureFormat::RFloat)) {
      d.colorFormat = RenderTextureFormat::RFloat;
      compute = true;
    }
    d.enableRandomWrite = compute;
  }
  if (!compute)
    d.colorFormat = SupportsRenderTextureFormat(RenderTextureFormat::RHalf)
                        ? RenderTextureFormat::RHalf
                        : RenderTextureFormat::RFloat;
  if (hizMipmap && hizMipmap->Descriptor().colorFormat != d.colorFormat) ReleaseHizMipmap();
  if (!hizMipmap) {
    hizMipmap = RenderTargets::GetPooled(d);
    hizMipmap->SetName("hizMipmap");
    hizMipmap->SetWrapMode(WrapMode::Clamp);
    hizMipmap->Create();
  }
  lastBuiltByCompute = compute;
  bool built = false;
  if (compute) {
    built = GpuBuild(context, levels, w, h);
  } else {
    // Only the fragment path needs this second texture. It takes the same descriptor, so each
    // level has a counterpart of equal size.
    if (!hizMipmapPingPong) {
      hizMipmapPingPong = RenderTargets::GetPooled(d);
      hizMipmapPingPong->SetName("hizPingPong");
      hizMipmapPingPong->SetWrapMode(WrapMode::Clamp);
    }
    built = FragmentBuild(context, levels);
  }
  // A shader that is named but not loaded gives no chain, and no error.
  context.lastHizMipmap = built ? hizMipmap : nullptr;
  // Stored whether or not a chain was built, so it is a null lastHizMipmap that tells a reader
  // there is none.
  context.lastVpMatrix = CameraUtility::GetGpuVpMatrix(*context.camera, false);
}

bool HizGenerator::GpuBuild(PipelineContext& context, int levels, int w, int h) {
  ComputeShader* cs =
      PipelineContent::FindComputeShader(context.cullingSettingRecord->hiz.genHizMipmapCS);
  // Returns before a command buffer is taken from the pool, so there is nothing to give back.
  if (!cs) return false;
  Ref<CommandBuffer> cmd = CommandBufferPool::Get("Hiz-GenMipMap(GPUDriven)");
  const int first = cs->FindKernel("GenHizMipmap0"), next = cs->FindKernel("GenHizMipmap");
  const RenderTargetIdentifier chain = RenderTargetIdentifier::Of(hizMipmap.get());
  // The first kernel fills level 0 straight from the depth map; the other kernel makes each
  // further level from the one before.
  cmd->SetComputeTextureParam(cs, first, Id("_DestTex"), chain, 0);
  cmd->SetComputeTextureParam(cs, first, Id("_DepthMap"), DepthMap::GetDepthmapIdentifier(context));
  cmd->SetComputeVectorParam(cs, Id("_HizMipmapParams"),
                             {1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h),
                              static_cast<float>(w), static_cast<float>(h)});
  // The dispatch is truncated to whole groups, as the chain's sizes are multiples of them.
  cmd->DispatchCompute(cs, first, w / kGroupX, h / kGroupY, 1);
  // The size is halved before the dispatch because the groups must cover the level being written:
  // for a 512 by 256 chain, level 1 is dispatched for 256 by 128. The levels must go in order, as
  // level m reads level m - 1.
  for (int m = 1; m < levels; ++m) {
    w /= 2;
    h /= 2;
    cmd->SetComputeTextureParam(cs, next, Id("_SourceTex"), chain, m - 1);
    cmd->SetComputeTextureParam(cs, next, Id("_DestTex"), chain, m);
    cmd->DispatchCompute(cs, next, w / kGroupX, h / kGroupY, 1);
  }
  context.context->ExecuteCommandBuffer(*cmd);
  // The buffer goes back to the pool only after it has been executed, since another user may then
  // take it.
  CommandBufferPool::Release(std::move(cmd));
  return true;
}

bool HizGenerator::FragmentBuild(PipelineContext& context, int levels) {
  Shader* shader = Shader::Find(context.cullingSettingRecord->hiz.genHizMipmap);
  Material* m = shader ? context.TryGetSharedMaterial(shader) : nullptr;
  if (!m) return false;
  Ref<CommandBuffer> cmd = CommandBufferPool::Get("Hiz-GenMipMap");
  const RenderTargetIdentifier chain = RenderTargetIdentifier::Of(hizMipmap.get());
  const RenderTargetIdentifier pingPong = RenderTargetIdentifier::Of(hizMipmapPingPong.get());
  cmd->SetGlobalTexture(Id("_HizCameraDepthTexture"), chain);
  cmd->Blit(DepthMap::GetDepthmapIdentifier(context), chain, m, 0);
  float w = static_cast<float>(hizMipmap->Width()), h = static_cast<float>(hizMipmap->Height());
  // Each level takes two passes, so that no pass reads and writes the same texture: pass 1 goes
  // from the chain to the ping-pong texture, pass 2 from there back into the chain. The third
  // parameter is the level being read, so for level 1 it is 0 and then 1.
  for (int level = 1; level < levels; ++level) {
    cmd->SetGlobalTexture(Id("_MainTex"), chain);
    cmd->SetGlobalVector(Id("_MainTexParams"), {1 / w, 1 / h, static_cast<float>(level - 1), 0});
    cmd->Blit(chain, pingPong.Mip(level), m, 1);
    cmd->SetGlobalVector(Id("_MainTexParams"), {1 / w, 1 / h, static_cast<float>(level), 0});
    cmd->Blit(pingPong, chain.Mip(level), m, 2);
    // Halved only after both passes, so both get the texel size of the level above: 1/512 and
    // 1/256 for level 1 of a 512 by 256 chain.
    w /= 2;
    h /= 2;
  }
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
  // The blits above leave the render target on the chain, so the pipeline's own target is put
  // back. GpuBuild only dispatches and needs no such step.
  RenderTarget::Instance().RevertRenderTarget(context);
  return true;
}

}  // namespace RazEngine::Culling
