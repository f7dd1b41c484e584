// The vocabulary every part of the render pipeline and every plug-in shares: the frame's steps,
// the feature pass events, camera roles and their flags, what a camera asks of the frame, and the
// plug-in interfaces.
#pragma once

#include <cstdint>

#include "kesto/base/objects/Fields.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"

namespace RazEngine {

class PipelineContext;

enum class ProcessStep : int32_t {
  MonitorRenderBegin = 0,
  CameraRenderBegin = 1,
  CamerRender = 2,
  CamerRenderEnd = 3,
  MonitorRenderEnd = 4,
  PipelineDispose = 5,
};

// Points inside a camera's drawing where features run. The two post-processing events are never
// raised.
enum class PassEvent : int32_t {
  BeforeEarlyDrawPass = 0,
  AfterRenderingOpaques = 1,
  BeforeRenderingTransparents = 2,
  AfterRenderingTransparents = 3,
  BeforeRenderingPostProcessing = 4,
  AfterRenderingPostProcessing = 5,
};

enum class CameraTag : int32_t {
  Untagged = 0,
  SceneCamera = 1,
  PreviewCamera = 2,
  MainCamera = 3,
  UICamera = 4,
  UISceneCamera = 5,
};

// 1 shifted by the CameraTag value.
enum CameraTagFlag : int32_t {
  kTagUntagged = 1,
  kTagSceneCamera = 2,
  kTagPreviewCamera = 4,
  kTagMainCamera = 8,
  kTagUICamera = 16,
  kTagUISceneCamera = 32,
};

// What a camera needs of the frame.
enum AttributeFlag : int32_t {
  kAttrNone = 0,
  kAttrIntermediate = 1,  // render off screen, copied to the back buffer at the end
  kAttrDepthMap = 2,
  kAttrSingleInPassEvent = 4,  // from a feature: one of its type runs per pass event
  kAttrIncludeTransparentDepthMap = 8,
  kAttrExpensivePreDepthMap = 16,
};

enum CameraCalcedFlag : int32_t {
  kCalcedNone = 0,
  kCalcedFrustumPlanes = 2,
  kCalcedFrustumCorners = 4,
  kCalcedFrustumBounds = 8,
  kCalcedGPUVpMatrix = 16,
  kCalcedCPUVpMatrix = 32,
};

enum GPUDrivenFlag : int32_t { kGpuGenDepthMap = 1, kGpuRevrse = 2 };

enum class DepthMapOption : int32_t { Auto = 0, PerDraw = 1, DelayBlit = 2 };

// Called at every step of every frame and camera; ignores the steps it has no work for.
class IExecute {
 public:
  virtual ~IExecute() = default;
  virtual void Execute(ProcessStep processStep, PipelineContext& pipelineContext) = 0;
};

class IFeature : public IExecute {
 public:
  using IExecute::Execute;
  virtual void Execute(PassEvent passEvent, PipelineContext& pipelineContext) = 0;
  // What the context's camera needs when the feature runs for it.
  virtual int32_t GetAttributeFlag(PipelineContext& pipelineContext) = 0;
};

class IFeatureTrigger {
 public:
  virtual ~IFeatureTrigger() = default;
  virtual bool OnCheckTrigger(PipelineContext& pipelineContext) = 0;
};

class ISkybox {
 public:
  virtual ~ISkybox() = default;
  virtual void Draw(PipelineContext& pipelineContext) = 0;
};

class IBlit {
 public:
  virtual ~IBlit() = default;
  virtual void BlitToBackBuffer(PipelineContext& pipelineContext,
                                const KestoEngine::RenderTargetIdentifier& colorRT) = 0;
};

}  // namespace RazEngine

KESTO_ENUM_NAMES(RazEngine::PassEvent, {"BeforeEarlyDrawPass", 0}, {"AfterRenderingOpaques", 1},
                 {"BeforeRenderingTransparents", 2}, {"AfterRenderingTransparents", 3},
                 {"BeforeRenderingPostProcessing", 4}, {"AfterRenderingPostProcessing", 5})
