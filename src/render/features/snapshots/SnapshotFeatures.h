// The two features behind scene snapshots, run for the main camera after its transparent part:
// a pyramid blur of the camera's colour target into a texture, and a plain copy of it. Named
// after the camera's tag t: the fallback target t + "_GrabJ7Cache", the blur levels
// t + "_BlurMipV" / "_BlurMipH" + level, the buffers t + "BlurNewFeature" / "GrabJ7Feature".
#pragma once

#include <array>
#include <string>

#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "render/PipelineTypes.h"
#include "render/settings/PipelineSettings.h"
#include "render/targets/RenderTarget.h"

namespace RazEngine {

class BlurNewJ7 : public IFeature {
 public:
  static constexpr int kMaxLevels = 10;
  explicit BlurNewJ7(std::string tag);

  void SetOverrideDestRt(RenderTargetIdentifier dest) { overrideDestRt = dest; }
  // Levels outside 0..10 are clamped: the pyramid has ten.
  void SetValueAll(float radius, int32_t iteration);
  void Execute(PassEvent passEvent, PipelineContext& context) override;
  void Execute(ProcessStep, PipelineContext&) override {}
  int32_t GetAttributeFlag(PipelineContext&) override {
    return kAttrIntermediate | kAttrSingleInPassEvent;
  }

  std::string tag;
  int32_t offsetsID;
  float gaussianMaxRadius = 1.5f;
  int32_t count = 1;
  struct Level {
    int32_t ver, hor;
  };
  std::array<Level, kMaxLevels> m_Pyramid{};
  RenderTargetIdentifier overrideDestRt;
  RenderTargetHandle rtHandle;

 private:
  std::string cmdName_;
};

class GrabJ7 : public IFeature {
 public:
  explicit GrabJ7(std::string tag);
  void SetOverrideDestRt(RenderTargetIdentifier dest) { overrideDestRt = dest; }
  void Execute(PassEvent passEvent, PipelineContext& context) override;
  void Execute(ProcessStep, PipelineContext&) override {}
  int32_t GetAttributeFlag(PipelineContext&) override {
    return overrideDestRt.kind != RenderTargetIdentifier::Kind::None
               ? kAttrIntermediate
               : kAttrIntermediate | kAttrSingleInPassEvent;
  }

  std::string tag;
  RenderTargetHandle rtHandle;
  RenderTargetIdentifier overrideDestRt;
  RtDimensionSize rtDimensionSize = RtDimensionSize::Full;

 private:
  std::string cmdName_;
};

}  // namespace RazEngine
