// Opens a camera's drawing: raises BeforeEarlyDrawPass, then binds the target the camera draws
// into (the intermediate target when it or a later camera of the frame needs it, else the
// camera's own). The frame driver pops that binding once the camera's steps are done.
#pragma once

#include "render/PipelineTypes.h"

namespace RazEngine {

class EarlyDrawPass : public IExecute {
 public:
  void Execute(ProcessStep processStep, PipelineContext& pipelineContext) override;
  static void OnCameraRenderExecuteComplete(PipelineContext& pipelineContext);
};

}  // namespace RazEngine
