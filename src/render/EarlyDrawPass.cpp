/*
 * Chooses and pushes the target a camera draws into, after the features hooked before this pass
 * have run; the pop follows once the camera's whole step list is done.
 */
#include "render/EarlyDrawPass.h"

#include "render/Features.h"
#include "render/PipelineContext.h"
#include "render/RenderTarget.h"

namespace RazEngine {

void EarlyDrawPass::Execute(ProcessStep step, PipelineContext& context) {
  if (step != ProcessStep::CamerRender) return;
  Features::Instance().Execute(PassEvent::BeforeEarlyDrawPass, context);
  // The flags join this camera's with those of later cameras, so a later camera's need is enough.
  if (context.camerasAttributeFlag & kAttrIntermediate)
    RenderTarget::Instance().PushIntermediate(context);
  else
    RenderTarget::Instance().PushCamera(context, *context.camera);
}

void EarlyDrawPass::OnCameraRenderExecuteComplete(PipelineContext& context) {
  RenderTarget::Instance().Pop(context, false);
}

}  // namespace RazEngine
