/*
 * Pushes the target a camera draws into and later pops it, so every push made here needs one
 * matching OnCameraRenderExecuteComplete.
 */
#include "render/passes/EarlyDrawPass.h"

#include "render/PipelineContext.h"
#include "render/features/Features.h"
#include "render/targets/RenderTarget.h"

namespace RazEngine {

void EarlyDrawPass::Execute(ProcessStep step, PipelineContext& context) {
  if (step != ProcessStep::CamerRender) return;
  // Raised ahead of the push, so features run here with the previously bound target.
  Features::Instance().Execute(PassEvent::BeforeEarlyDrawPass, context);
  if (context.camerasAttributeFlag & kAttrIntermediate)
    RenderTarget::Instance().PushIntermediate(context);
  else
    RenderTarget::Instance().PushCamera(context, *context.camera);
}

void EarlyDrawPass::OnCameraRenderExecuteComplete(PipelineContext& context) {
  RenderTarget::Instance().Pop(context, false);
}

}  // namespace RazEngine
