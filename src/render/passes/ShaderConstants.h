// The pipeline step that sets the global shader constants: time and ambient values once a
// frame, the camera position and screen size once a camera.
#pragma once

#include "render/PipelineTypes.h"

namespace RazEngine {

class ShaderConstants : public IExecute {
 public:
  ShaderConstants();
  void Execute(ProcessStep processStep, PipelineContext& pipelineContext) override;
  void OnMonitorRender(PipelineContext& pipelineContext);
  void OnCameraRender(PipelineContext& pipelineContext);

  static int32_t timeId, glossyEnvironmentColorId, subtractiveShadowColorId, worldSpaceCameraPosId,
      screenParamsId;
};

}  // namespace RazEngine
