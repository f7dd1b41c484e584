// The render-target stack of a frame: a camera draws straight into its own target or into an
// off-screen intermediate target (two ping-pong colour targets and one depth target, shared by
// all cameras of the frame) that is copied to the back buffer at the end; passes push other
// targets and pop back. Every binding goes through a pooled command buffer named after its
// load and store actions.
#pragma once

#include <vector>

#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "render/PipelineTypes.h"
#include "render/targets/RenderBufferAction.h"

namespace RazEngine {

using KestoEngine::RenderTargetIdentifier;

struct RenderTargetState {
  RenderTargetIdentifier colorRT, depthRT;  // Kind::None for no target
  RenderBufferAction colorAction = RenderBufferAction::ColorLoadStore();
  RenderBufferAction depthAction = RenderBufferAction::DepthLoadStore();
  void Clear() { *this = RenderTargetState{}; }
};

// A render target named by a shader property, or the camera target (id -1).
struct RenderTargetHandle {
  int32_t id = -1;
  static RenderTargetHandle CameraTarget() { return {}; }
  void Init(std::string_view shaderProperty);
  RenderTargetIdentifier Identifier() const;
  bool operator==(const RenderTargetHandle&) const = default;
};

class RenderTarget : public IExecute {
 public:
  // Becomes the process-wide instance.
  RenderTarget();
  ~RenderTarget() override;
  // The most recently constructed instance.
  static RenderTarget& Instance();
  static bool HasInstance() noexcept;

  void PushCamera(PipelineContext& context, KestoEngine::Camera& camera);
  void PushIntermediate(PipelineContext& context);
  void PushColorRt(PipelineContext& context, RenderTargetIdentifier colorRt,
                   RenderBufferAction colorAction);
  void PushColorRt(PipelineContext& context, RenderTargetIdentifier colorRt,
                   RenderBufferAction colorAction, RenderBufferAction depthAction);
  void PushColorAndDepthRt(PipelineContext& context, RenderTargetIdentifier colorRt,
                           RenderTargetIdentifier depthRt, RenderBufferAction colorAction,
                           RenderBufferAction depthAction);
  // Pops the top state and re-binds the new top. On the frame's last camera, the camera's own
  // state (the only one left) goes to the back buffer first through the final blit. An empty
  // stack logs an error and changes nothing.
  void Pop(PipelineContext& context, bool isReloadDepth);
  void RevertRenderTarget(PipelineContext& context);
  void RevertRenderTarget(PipelineContext& context, RenderBufferAction colorBufferAction,
                          RenderBufferAction depthBufferAction);
  KestoEngine::RenderTexture* NextIntermediateColorRT(PipelineContext& context,
                                                      RenderBufferAction colorAction);
  RenderTargetIdentifier GetActiveColorRT() const { return activeState_.colorRT; }
  KestoEngine::RenderTexture* GetIntermediateColorRT() const;
  // Whether the frame's picture is still in the intermediate target (not yet blitted to the
  // back buffer).
  bool PictureInIntermediate() const noexcept {
    return intermediateRTIndex_ != -1 && !intermediateBlitted_;
  }
  KestoEngine::RenderTexture* GetIntermediateDepthRT() const { return intermediateDepthRt_.get(); }
  int32_t GetClearFlag(PipelineContext& context) const;
  void SetFinalBlit(IBlit* finalBlit) { finalBlit_ = finalBlit; }
  IBlit* FinalBlit() const noexcept { return finalBlit_; }
  void TryFinalBlit(PipelineContext& context);

  void SetRenderTarget(PipelineContext& context, RenderTargetIdentifier colorRT,
                       RenderTargetIdentifier depthRT, RenderBufferAction colorAction,
                       RenderBufferAction depthAction);
  void SetRenderTarget(PipelineContext& context, RenderTargetIdentifier colorRT,
                       RenderBufferAction colorAction);
  void SetRenderTarget(PipelineContext& context, RenderTargetIdentifier colorRT,
                       RenderBufferAction colorAction, RenderBufferAction depthAction);

  void TryCreateIntermediateColorRT(PipelineContext& context, int index, int width, int height);
  void TryCreateIntermediateDepthRT(PipelineContext& context, int width, int height, int depth);
  KestoEngine::RenderTexture* TryCreateNextIntermediateColorRT(PipelineContext& context, int width,
                                                               int height, bool isBlitColor);
  void TryCreateNextIntermediatDepthRT(PipelineContext& context, int width, int height, int depth,
                                       bool isBlitDepth);

  // Records a binding and its clear into the caller's buffer; returns colorRT.
  static RenderTargetIdentifier WrapperTarget(KestoEngine::CommandBuffer& cmd,
                                              RenderTargetIdentifier colorRT,
                                              const RenderBufferAction& colorAction);
  static RenderTargetIdentifier WrapperTarget(KestoEngine::CommandBuffer& cmd,
                                              RenderTargetIdentifier colorRT,
                                              const RenderBufferAction& colorAction,
                                              RenderTargetIdentifier depthRT,
                                              const RenderBufferAction& depthAction);

  // At MonitorRenderEnd: releases the intermediate targets and empties the stack.
  void Execute(ProcessStep step, PipelineContext& context) override;

  size_t StackDepth() const noexcept { return stateStack_.size(); }
  // Where the intermediate's picture goes on the back buffer.
  const KestoEngine::ViewRect& IntermediateViewport() const noexcept {
    return intermediateViewport_;
  }
  int32_t IntermediateRTIndex() const noexcept { return intermediateRTIndex_; }
  int32_t curRtWidth() const noexcept { return curRtWidth_; }
  int32_t curRtHeight() const noexcept { return curRtHeight_; }
  int32_t curRTDepth() const noexcept { return curRTDepth_; }

 private:
  RenderTargetState* TakeState();
  void GiveBack(RenderTargetState* state);
  void Push(PipelineContext& context, RenderTargetState* state);
  void ReleaseAll();
  // Binds the camera's viewport when the colour target is the camera target.
  static void Viewport(PipelineContext& context, KestoEngine::CommandBuffer& cmd,
                       const RenderTargetIdentifier& colorRT);

  std::vector<RenderTargetState*> pool_, stateStack_;
  IBlit* finalBlit_ = nullptr;
  RenderTargetState* cameraState_ = nullptr;    // the state the camera itself pushed
  bool intermediateBlitted_ = false;            // the intermediate reached the back buffer
  KestoEngine::ViewRect intermediateViewport_;  // pixels of the last camera drawn into it
  RenderTargetState activeState_;
  int32_t intermediateRTIndex_ = -1;
  KestoEngine::Ref<KestoEngine::RenderTexture> intermediateColorRTs_[2];
  KestoEngine::Ref<KestoEngine::RenderTexture> intermediateDepthRt_;
  int32_t curRtWidth_ = 0, curRtHeight_ = 0, curRTDepth_ = 0;
};

}  // namespace RazEngine
