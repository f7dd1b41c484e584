/*
 * Drives a frame through one shared pipeline context. MonitorRenderBegin collects a flag word for
 * each camera, then each camera goes through begin, render and end, and MonitorRenderEnd closes
 * the frame. Run sends each of these steps to the whole list in its fixed order, and each item
 * picks the steps it acts on.
 */
#include "render/ForwardRender.h"

#include "render/Executers.h"
#include "render/features/Features.h"
#include "render/modules/Profilings.h"
#include "render/modules/culling/Cullings.h"
#include "render/modules/effects/Effects.h"
#include "render/passes/Cameras.h"
#include "render/passes/RenderPipelineUtil.h"

namespace RazEngine {

ForwardRender::ForwardRender(QelRenderPipelineAsset* asset) : pipelineContext_(asset) {
  // The fixed order of the frame's steps.
  executeList = {{&Executers::Instance(), "Executers"},
                 {&Features::Instance(), "Features"},
                 {&shaderConstants, "ShaderConstants"},
                 {&renderTarget, "RenderTarget"},
                 {&Culling::Cullings::Instance(), "Cullings"},
                 {&forwardLight, "ForwardLight"},
                 {&mainShadowmap, "MainShadowmap"},
                 {&earlyDrawPass, "EarlyDrawPass"},
                 {&depthMap, "DepthMap"},
                 {&drawPass, "DrawPass"}};
}

ForwardRender::~ForwardRender() = default;

void ForwardRender::Run(ProcessStep step) {
  using Analyze::ProfilingLevel;
  using Analyze::Profilings;
  for (const PipelineExecuteItem& item : executeList) {
    // Disposal takes the same path but without the profiling marks around each item.
    if (step == ProcessStep::PipelineDispose) {
      item.execute->Execute(step, pipelineContext_);
      continue;
    }
    Profilings::Begin(item.name, ProfilingLevel::Level2);
    item.execute->Execute(step, pipelineContext_);
    Profilings::End(item.name, ProfilingLevel::Level2);
  }
}

void ForwardRender::SetCamera(KestoEngine::Camera* camera) { pipelineContext_.SetCamera(camera); }

void ForwardRender::MonitorRenderBegin(KestoEngine::RenderContext& context,
                                       std::span<KestoEngine::Camera* const> cameras) {
  PipelineContext& c = pipelineContext_;
  Cameras::SetCameras(cameras);
  c.OnMonitorRenderBegin();
  c.AssemblySetting();
  // Only the address is kept, and CameraRender uses it later, so the render context must outlive
  // the camera calls of this frame.
  c.context = &context;
  Run(ProcessStep::MonitorRenderBegin);
  attributeFlags_.clear();
  for (KestoEngine::Camera* camera : cameras) {
    // The context has to point at this camera first, because the flag queries below take the
    // context and not the camera.
    SetCamera(camera);
    // A camera that is not a UI camera and uses DelayBlit starts with both the intermediate and
    // the depth map bits; others start at 0.
    int32_t flag = !c.isUIcamera && c.depthMapOption == DepthMapOption::DelayBlit
                       ? kAttrIntermediate | kAttrDepthMap
                       : 0;
    flag |= MainShadowmap::GetAttributeFlag(c);
    flag |= DrawPass::GetAttributeFlag(c);
    flag |= Features::Instance().GetAttributeFlag(c);
    flag |= Culling::Cullings::Instance().GetAttributeFlag(c);
    flag |= Modules::Effects::Instance().GetAttributeFlag(c);
    // Either depth map bit brings the intermediate target with it, whichever module asked. This
    // comes after all the queries so that none of their bits is missed.
    if (flag & (kAttrDepthMap | kAttrIncludeTransparentDepthMap)) flag |= kAttrIntermediate;
    if (c.quality().useIntermediate) flag |= kAttrIntermediate;
    attributeFlags_.push_back(flag);
  }
}

void ForwardRender::CameraRenderBegin(KestoEngine::Camera* camera) {
  PipelineContext& c = pipelineContext_;
  c.OnCameraRenderBegin();
  SetCamera(camera);
  // CameraRender uses this index to look up attributeFlags_, so cameras must begin once each and
  // in the order of the list given to MonitorRenderBegin.
  ++c.cameraRenderIndex;
  Cameras::SetCurrentCamera(c);
  Run(ProcessStep::CameraRenderBegin);
}

void ForwardRender::CameraRender(KestoEngine::Camera* camera) {
  PipelineContext& c = pipelineContext_;
  c.context->SetupCameraProperties(*camera);
  RenderPipelineUtil::GetCullingResults(c, false);
  const size_t index = static_cast<size_t>(c.cameraRenderIndex);
  c.curCameraAtrributeFlag = attributeFlags_[index];
  c.camerasAttributeFlag = 0;
  c.nextCamerasAttributeFlag = 0;
  // With flags F0, F1 and F2 and index 1, the first union is F1|F2 and the next-cameras union is
  // F2. For the last camera the next-cameras union stays 0.
  for (size_t i = index; i < attributeFlags_.size(); ++i) {
    c.camerasAttributeFlag |= attributeFlags_[i];
    if (i > index) c.nextCamerasAttributeFlag |= attributeFlags_[i];
  }
  depthMap.CalcDepthDrawMode(c);
  Run(ProcessStep::CamerRender);
  EarlyDrawPass::OnCameraRenderExecuteComplete(c);
}

void ForwardRender::CameraRenderEnd(KestoEngine::Camera*) { Run(ProcessStep::CamerRenderEnd); }

void ForwardRender::MonitorRenderEnd() { Run(ProcessStep::MonitorRenderEnd); }

void ForwardRender::Dispose() {
  // The items get their dispose step while the context is still whole; the context is torn down
  // after them.
  Run(ProcessStep::PipelineDispose);
  pipelineContext_.OnPipelineDispose();
}

}  // namespace RazEngine
