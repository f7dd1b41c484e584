// The pipeline step that turns a camera's visible lights into the global constants of
// single-pass forward shading: one main directional light and up to 32 additional lights, with
// the per-light index map rewritten to match. The light state is cleared once a frame.
#pragma once

#include <array>

#include "kesto/base/maths/Vector.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "kesto/gfx/pipeline/Culling.h"
#include "render/PipelineTypes.h"

namespace RazEngine {

class ForwardLight : public IExecute {
 public:
  static constexpr int maxAdditionalLightCount = 32;

  ForwardLight();
  void Execute(ProcessStep processStep, PipelineContext& pipelineContext) override;

  int additionalLightCount() const noexcept { return additionalLightCount_; }

  struct LightConstantBuffer {
    static int32_t MainLightDirection, MainLightColor, MainLightInstensity, AdditionalLightsCount,
        AdditionalLightsColor, AdditionalLightsPosition, AdditionalLightsAttenuation;
    static void Initialize();
  };

 private:
  void ReSetupLightIndices(PipelineContext& context);
  void SetupMainLightConstants(KestoEngine::CommandBuffer& cmd, PipelineContext& context);
  void SetupAdditionalLightConstants(KestoEngine::CommandBuffer& cmd, PipelineContext& context);

  std::array<glm::vec4, maxAdditionalLightCount> additionalLightPositions{},
      additionalLightColors{}, additionalLightAttenuations{};
  int additionalLightCount_ = 0;
};

}  // namespace RazEngine
