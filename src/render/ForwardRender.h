// Runs the pipeline's fixed step list at each step of a frame and of each camera, over one
// context, and keeps each camera's attribute flags for the frame.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "kesto/gfx/pipeline/Camera.h"
#include "render/PipelineContext.h"
#include "render/passes/DepthMap.h"
#include "render/passes/DrawPass.h"
#include "render/passes/EarlyDrawPass.h"
#include "render/passes/ForwardLight.h"
#include "render/passes/MainShadowmap.h"
#include "render/passes/ShaderConstants.h"
#include "render/targets/RenderTarget.h"

namespace RazEngine {

class ForwardRender {
 public:
  explicit ForwardRender(QelRenderPipelineAsset* asset);
  ~ForwardRender();

  void MonitorRenderBegin(KestoEngine::RenderContext& context,
                          std::span<KestoEngine::Camera* const> cameras);
  void CameraRenderBegin(KestoEngine::Camera* camera);
  // False when the camera could not be culled (no usable viewport): it draws nothing.
  void CameraRender(KestoEngine::Camera* camera);
  void CameraRenderEnd(KestoEngine::Camera* camera);
  void MonitorRenderEnd();
  void Dispose();

  PipelineContext& pipelineContext() noexcept { return pipelineContext_; }
  const std::vector<int32_t>& attributeFlags() const noexcept { return attributeFlags_; }

 private:
  struct PipelineExecuteItem {
    IExecute* execute;
    std::string name;
  };
  void Run(ProcessStep step);
  void SetCamera(KestoEngine::Camera* camera);

  std::vector<int32_t> attributeFlags_;
  PipelineContext pipelineContext_;
  ShaderConstants shaderConstants;
  RenderTarget renderTarget;
  ForwardLight forwardLight;
  MainShadowmap mainShadowmap;
  EarlyDrawPass earlyDrawPass;
  DepthMap depthMap;
  DrawPass drawPass{&depthMap};
  std::vector<PipelineExecuteItem> executeList;
};

}  // namespace RazEngine
