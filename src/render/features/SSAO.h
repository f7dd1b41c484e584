// Screen-space ambient occlusion, a configurable feature of the pipeline asset: four full-screen
// passes of the "ssao" feature shader (occlusion from the camera depth texture, two blurs and a
// resolve) into "_ScreenSpaceOcclusionTexture", which the lit shaders read under
// "_SCREEN_SPACE_OCCLUSION". Asks for a pre-drawn depth texture while on.
#pragma once

#include "kesto/base/color/Color.h"
#include "render/features/BaseScriptableRender.h"
#include "render/settings/PipelineSettings.h"
#include "render/targets/RenderTarget.h"

namespace RazEngine {

class SSAO : public BaseScriptableRender {
  KESTO_TYPE(SSAO, BaseScriptableRender)

 public:
  SSAO();
  static void Describe(KestoEngine::Fields<SSAO>& fields);

  bool useSSAO = false;
  float intensity = 1;
  float samleRadius = 0.5f;  // world units
  int32_t sampleCount = 12;
  KestoEngine::Color color{0, 0, 0, 1};
  RtDimensionSize rtSize = RtDimensionSize::Full;

  void Execute(PassEvent passEvent, PipelineContext& context) override;
  int32_t GetAttributeFlag(PipelineContext&) override {
    return useSSAO ? kAttrExpensivePreDepthMap : kAttrNone;
  }

  int32_t paramsId;
  RenderTargetHandle rtHandle1, rtHandle2;
};

}  // namespace RazEngine
