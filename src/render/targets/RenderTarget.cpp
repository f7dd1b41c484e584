/*
 * Keeps the stack of render targets a frame draws into: a push binds a target, and Pop binds the
 * one beneath again with its contents loaded. A camera draws either straight to the back buffer or
 * into a shared intermediate pair, made of one of two alternating colour textures and a single
 * depth texture. The intermediate picture reaches the back buffer through finalBlit_, either when
 * a direct camera follows or when the last camera's state is popped. State objects are recycled
 * through a pool, and cameraState_ points at the one belonging to the current camera without
 * owning it. Execute returns the textures and resets the bookkeeping when rendering ends or the
 * pipeline is disposed.
 */
#include "render/targets/RenderTarget.h"

#include <utility>

#include "kesto/base/Log.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/shaders/ShaderProperties.h"
#include "render/PipelineContext.h"
#include "render/passes/Cameras.h"
#include "render/targets/RenderTextures.h"

namespace RazEngine {

using KestoEngine::CommandBuffer;
using KestoEngine::CommandBufferPool;
using KestoEngine::Ref;
using KestoEngine::RenderTexture;
using Kind = RenderTargetIdentifier::Kind;

namespace {
// The most recently constructed stack; not owned here.
RenderTarget* g_impl = nullptr;
const char* const kIntermediateColorRTNames[2] = {"IntermediateColor1", "IntermediateColor2"};

bool IsCamera(const RenderTargetIdentifier& id) { return id.kind == Kind::CameraTarget; }

// Clears colour and depth from one action's flag. The callers here pass the colour action, so a
// depth clear must be in the colour action's flag too; a depth action's own flag affects only its
// load. Flag 2 clears depth and leaves colour alone.
void Clear(CommandBuffer& cmd, const RenderBufferAction& action) {
  int32_t f = action.GetClearFlag();
  if (f)
    cmd.ClearRenderTarget((f & kClearDepth) != 0, (f & kClearColor) != 0, action.GetClearColor());
}

// Takes over the command buffer. It goes back to the pool only after it has been executed, since
// the pool may hand it out again.
void Run(PipelineContext& context, Ref<CommandBuffer> cmd) {
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
}
}  // namespace

void RenderTargetHandle::Init(std::string_view name) { id = KestoEngine::PropertyIds::Get(name); }

RenderTargetIdentifier RenderTargetHandle::Identifier() const {
  // An id of -1 stands for the camera's own target.
  return id == -1 ? RenderTargetIdentifier::CameraTarget() : RenderTargetIdentifier::Temporary(id);
}

RenderTarget::RenderTarget() { g_impl = this; }

RenderTarget::~RenderTarget() {
  ReleaseAll();
  // A state sits either on the stack or in the pool, never in both, so the two loops delete each
  // one once. cameraState_ needs no delete, as it only points at one of them.
  for (RenderTargetState* s : stateStack_) delete s;
  for (RenderTargetState* s : pool_) delete s;
  // A newer instance may have registered itself since; its registration must survive this one's
  // destruction.
  if (g_impl == this) g_impl = nullptr;
}

RenderTarget& RenderTarget::Instance() {
  if (!g_impl) throw KestoEngine::NullReferenceException("there is no render-target stack");
  return *g_impl;
}
bool RenderTarget::HasInstance() noexcept { return g_impl != nullptr; }

// The caller owns the state until it puts it on the stack.
RenderTargetState* RenderTarget::TakeState() {
  if (pool_.empty()) return new RenderTargetState();
  RenderTargetState* s = pool_.back();
  pool_.pop_back();
  return s;
}

void RenderTarget::GiveBack(RenderTargetState* state) {
  // Cleared on return so that a reused state starts blank. PushColorRt counts on this: it does not
  // write depthRT.
  state->Clear();
  pool_.push_back(state);
}

void RenderTarget::Viewport(PipelineContext& context, CommandBuffer& cmd,
                            const RenderTargetIdentifier& colorRT) {
  // Needed for cameras that cover part of the back buffer; other targets get no viewport command
  // here.
  if (IsCamera(colorRT) && context.camera) cmd.SetViewport(context.camera->PixelRect());
}

int32_t RenderTarget::GetClearFlag(PipelineContext& context) const {
  switch (context.camera->clearFlags) {
    case KestoEngine::CameraClearFlags::Skybox:
    case KestoEngine::CameraClearFlags::SolidColor:
      return kClearAll;
    case KestoEngine::CameraClearFlags::Depth:
      // The first camera has no earlier picture to draw over, so it clears colour as well: index 0
      // gives kClearAll, index 1 gives kClearDepth and keeps the colour drawn before it.
      return context.cameraRenderIndex <= 0 ? kClearAll : kClearDepth;
    case KestoEngine::CameraClearFlags::Nothing:
      return kClearNone;
  }
  return kClearNone;
}

void RenderTarget::TryFinalBlit(PipelineContext& context) {
  // Nothing to do if no intermediate exists this frame, no blit is registered, or the picture has
  // already been copied.
  if (intermediateRTIndex_ == -1 || !finalBlit_ || intermediateBlitted_) return;
  IBlit* blit = finalBlit_;
  // Taken out of the member before the call, so the blit cannot be started a second time from
  // inside BlitToBackBuffer.
  finalBlit_ = nullptr;
  // One copy for the intermediate's cameras: a later direct camera must not paint it again
  // over what the direct cameras before it drew.
  intermediateBlitted_ = true;
  blit->BlitToBackBuffer(context, RenderTargetIdentifier::Of(GetIntermediateColorRT()));
}

// The stack takes ownership of the state here. The stored actions are copied into the bind, which
// leaves the state as it was pushed.
void RenderTarget::Push(PipelineContext& context, RenderTargetState* s) {
  stateStack_.push_back(s);
  SetRenderTarget(context, s->colorRT, s->depthRT, s->colorAction, s->depthAction);
}

void RenderTarget::PushCamera(PipelineContext& context, KestoEngine::Camera& camera) {
  int32_t flag = GetClearFlag(context);
  KestoEngine::Color color = camera.backgroundColor;
  // Must come before the push: the earlier cameras' picture has to be on the back buffer before
  // this camera clears or draws, or the copy would cover its output.
  TryFinalBlit(context);
  RenderTargetState* s = TakeState();
  s->colorRT = s->depthRT = RenderTargetIdentifier::CameraTarget();
  // Both actions carry the whole flag and the constructor drops the loads it makes needless. With
  // kClearDepth the colour action stays Load_Store and the depth action becomes NoLoad_Store.
  s->colorAction = {RenderBufferType::Color, RenderBufferActionType::Load_Store, flag, color};
  s->depthAction = {RenderBufferType::Depth, RenderBufferActionType::Load_Store, flag, color};
  cameraState_ = s;
  Push(context, s);
}

// Binds the intermediate pair for the current camera, reusing the textures of the camera before it
// where they fit. A new size replaces both colour and depth; a change of depth bits alone replaces
// only the depth texture.
void RenderTarget::PushIntermediate(PipelineContext& context) {
  const int w = Cameras::cameraWidth(), h = Cameras::camerHeight();
  const int depth = RenderTextures::GetDepthBit(context);
  const int32_t flag = GetClearFlag(context);
  const KestoEngine::Color color = context.camera->backgroundColor;
  if (intermediateRTIndex_ == -1) {
    intermediateRTIndex_ = 0;
    TryCreateIntermediateColorRT(context, 0, w, h);
    TryCreateIntermediateDepthRT(context, w, h, depth);
  } else if (curRtWidth_ != 0 && curRtHeight_ != 0 && (curRtWidth_ != w || curRtHeight_ != h)) {
    // Earlier contents are carried over only where this camera does not clear them. With
    // kClearDepth (2) the colour is copied and the depth is not.
    TryCreateNextIntermediateColorRT(context, w, h, !(flag & kClearColor));
    TryCreateNextIntermediatDepthRT(context, w, h, depth, !(flag & kClearDepth));
  } else if (depth != curRTDepth_) {
    TryCreateNextIntermediatDepthRT(context, w, h, depth, !(flag & kClearDepth));
  }
  // The camera is about to add to the intermediate picture, so a copy to the back buffer is due
  // again.
  intermediateBlitted_ = false;
  intermediateViewport_ = context.camera->PixelRect();
  RenderTargetState* s = TakeState();
  s->colorRT = RenderTargetIdentifier::Of(GetIntermediateColorRT());
  s->depthRT = RenderTargetIdentifier::Of(intermediateDepthRt_.get());
  s->colorAction = {RenderBufferType::Color, RenderBufferActionType::Load_Store, flag, color};
  s->depthAction = {RenderBufferType::Depth, RenderBufferActionType::Load_Store, flag, color};
  cameraState_ = s;
  Push(context, s);
}

void RenderTarget::PushColorRt(PipelineContext& context, RenderTargetIdentifier colorRt,
                               RenderBufferAction colorAction) {
  RenderTargetState* s = TakeState();
  s->colorRT = colorRt;
  s->colorAction = colorAction;
  // Recorded for completeness of the state; the bind below takes the colour action only.
  s->depthAction = RenderBufferAction::DepthLoadStore();
  stateStack_.push_back(s);
  SetRenderTarget(context, colorRt, colorAction);
}

void RenderTarget::PushColorRt(PipelineContext& context, RenderTargetIdentifier colorRt,
                               RenderBufferAction colorAction, RenderBufferAction depthAction) {
  RenderTargetState* s = TakeState();
  s->colorRT = colorRt;
  s->colorAction = colorAction;
  s->depthAction = depthAction;
  stateStack_.push_back(s);
  // This overload binds the colour target without naming a depth target, so depthAction shows up
  // only in the command name.
  SetRenderTarget(context, colorRt, colorAction, depthAction);
}

void RenderTarget::PushColorAndDepthRt(PipelineContext& context, RenderTargetIdentifier colorRt,
                                       RenderTargetIdentifier depthRt,
                                       RenderBufferAction colorAction,
                                       RenderBufferAction depthAction) {
  RenderTargetState* s = TakeState();
  s->colorRT = colorRt;
  s->depthRT = depthRt;
  s->colorAction = colorAction;
  s->depthAction = depthAction;
  Push(context, s);
}

// Ends the top target and makes the one beneath current again. The bool argument is ignored.
void RenderTarget::Pop(PipelineContext& context, bool) {
  if (stateStack_.empty()) {
    KestoEngine::Log::Error("[RenderTarget] Pop, the render-target stack is empty");
    return;
  }
  RenderTargetState* top = stateStack_.back();
  // Only the camera's own state reaches the back buffer: a target a feature pushed before the
  // camera's (at BeforeEarlyDrawPass) is not the camera's picture.
  if (context.cameraRenderIndex + 1 == Cameras::activeCameraCount() && stateStack_.size() == 1 &&
      top == cameraState_ && !IsCamera(top->colorRT) && finalBlit_) {
    IBlit* blit = finalBlit_;
    finalBlit_ = nullptr;
    intermediateBlitted_ = true;
    // Has to run before GiveBack, which clears the state that colorRT is read from.
    blit->BlitToBackBuffer(context, top->colorRT);
  }
  stateStack_.pop_back();
  // The pool may hand the same object out for another target, and a stale pointer would make that
  // target pass for the camera's.
  if (top == cameraState_) cameraState_ = nullptr;
  GiveBack(top);
  if (!stateStack_.empty()) RevertRenderTarget(context);
}

void RenderTarget::RevertRenderTarget(PipelineContext& context) {
  // Fresh actions are used rather than those stored with the state: repeating the stored ones
  // would clear again and wipe what was drawn before the nested target was pushed.
  RevertRenderTarget(context, RenderBufferAction::ColorLoadStore(),
                     RenderBufferAction::DepthLoadStore());
}

void RenderTarget::RevertRenderTarget(PipelineContext& context, RenderBufferAction colorAction,
                                      RenderBufferAction depthAction) {
  if (stateStack_.empty()) {
    KestoEngine::Log::Error("[RenderTarget] RevertRenderTarget, the render-target stack is empty");
    return;
  }
  const RenderTargetState& top = *stateStack_.back();
  SetRenderTarget(context, top.colorRT, top.depthRT, colorAction, depthAction);
}

// Switches to the other colour texture at the current size and returns it, for a pass that reads
// one and writes the other. The previous picture is not copied across, as the copy is made only
// when sizes differ. A caller that needs the old texture must fetch it with GetIntermediateColorRT
// before this call.
RenderTexture* RenderTarget::NextIntermediateColorRT(PipelineContext& context,
                                                     RenderBufferAction colorAction) {
  RenderTexture* current = GetIntermediateColorRT();
  // If the current intermediate is what was last bound, its state is replaced instead of buried,
  // so the stack does not grow with each switch and one Pop still ends the camera.
  if (intermediateRTIndex_ != -1 && current && activeState_.colorRT.kind == Kind::Texture &&
      activeState_.colorRT.texture == current && !stateStack_.empty()) {
    RenderTargetState* top = stateStack_.back();
    stateStack_.pop_back();
    if (top == cameraState_) cameraState_ = nullptr;
    GiveBack(top);
  }
  TryCreateNextIntermediateColorRT(context, curRtWidth_, curRtHeight_, true);
  TryCreateNextIntermediatDepthRT(context, curRtWidth_, curRtHeight_, curRTDepth_, true);
  RenderTargetState* s = TakeState();
  s->colorRT = RenderTargetIdentifier::Of(GetIntermediateColorRT());
  s->depthRT = RenderTargetIdentifier::Of(intermediateDepthRt_.get());
  s->colorAction = colorAction;
  s->depthAction = {RenderBufferType::Depth, RenderBufferActionType::NoLoad_Store};
  // The fresh target carries the camera's picture from here on.
  if (stateStack_.empty()) cameraState_ = s;
  Push(context, s);
  return GetIntermediateColorRT();
}

RenderTexture* RenderTarget::GetIntermediateColorRT() const {
  // Null until an intermediate has been chosen, and again after Execute has reset the index.
  return intermediateRTIndex_ < 0 ? nullptr : intermediateColorRTs_[intermediateRTIndex_].get();
}

void RenderTarget::SetRenderTarget(PipelineContext& context, RenderTargetIdentifier colorRT,
                                   RenderTargetIdentifier depthRT, RenderBufferAction colorAction,
                                   RenderBufferAction depthAction) {
  // Of the SetRenderTarget overloads only this one records the active state, which
  // NextIntermediateColorRT compares with the current intermediate.
  activeState_.colorRT = colorRT;
  activeState_.depthRT = depthRT;
  // The actions are by-value copies, so the reductions do not reach the states on the stack. They
  // come before GetCmdName so that the name matches the actions bound.
  colorAction.OptimizeAction(context);
  depthAction.OptimizeAction(context);
  Ref<CommandBuffer> cmd =
      CommandBufferPool::Get(RenderBufferAction::GetCmdName(colorAction, depthAction));
  // A target pushed without a depth texture is bound by colour alone.
  if (depthRT.kind == Kind::None)
    cmd->SetRenderTarget(colorRT, colorAction.GetLoadAction(), colorAction.GetStoreAction());
  else
    cmd->SetRenderTarget(colorRT, colorAction.GetLoadAction(), colorAction.GetStoreAction(),
                         depthRT, depthAction.GetLoadAction(), depthAction.GetStoreAction());
  Viewport(context, *cmd, colorRT);
  // Recorded after the bind, because a clear applies to the target bound at that moment.
  Clear(*cmd, colorAction);
  Run(context, std::move(cmd));
}

void RenderTarget::SetRenderTarget(PipelineContext& context, RenderTargetIdentifier colorRT,
                                   RenderBufferAction colorAction) {
  colorAction.OptimizeAction(context);
  Ref<CommandBuffer> cmd = CommandBufferPool::Get(RenderBufferAction::GetCmdName(colorAction));
  cmd->SetRenderTarget(colorRT, colorAction.GetLoadAction(), colorAction.GetStoreAction());
  Viewport(context, *cmd, colorRT);
  Clear(*cmd, colorAction);
  Run(context, std::move(cmd));
}

void RenderTarget::SetRenderTarget(PipelineContext& context, RenderTargetIdentifier colorRT,
                                   RenderBufferAction colorAction, RenderBufferAction depthAction) {
  colorAction.OptimizeAction(context);
  depthAction.OptimizeAction(context);
  Ref<CommandBuffer> cmd =
      CommandBufferPool::Get(RenderBufferAction::GetCmdName(colorAction, depthAction));
  // The target's own depth buffer goes with it.
  cmd->SetRenderTarget(colorRT, colorAction.GetLoadAction(), colorAction.GetStoreAction());
  Viewport(context, *cmd, colorRT);
  Clear(*cmd, colorAction);
  Run(context, std::move(cmd));
}

// Records the bind and clear into the caller's command buffer and leaves executing it to the
// caller. The stack does not change, so RevertRenderTarget afterwards goes back to the target on
// top. The action is used as given, with no call to OptimizeAction and no viewport set.
RenderTargetIdentifier RenderTarget::WrapperTarget(CommandBuffer& cmd,
                                                   RenderTargetIdentifier colorRT,
                                                   const RenderBufferAction& colorAction) {
  cmd.SetRenderTarget(colorRT, colorAction.GetLoadAction(), colorAction.GetStoreAction());
  Clear(cmd, colorAction);
  return colorRT;
}

RenderTargetIdentifier RenderTarget::WrapperTarget(CommandBuffer& cmd,
                                                   RenderTargetIdentifier colorRT,
                                                   const RenderBufferAction& colorAction,
                                                   RenderTargetIdentifier depthRT,
                                                   const RenderBufferAction& depthAction) {
  cmd.SetRenderTarget(colorRT, colorAction.GetLoadAction(), colorAction.GetStoreAction(), depthRT,
                      depthAction.GetLoadAction(), depthAction.GetStoreAction());
  // The depth clear too is taken from the colour action's flag; depthAction supplies only load and
  // store.
  Clear(cmd, colorAction);
  return colorRT;
}

void RenderTarget::TryCreateIntermediateColorRT(PipelineContext& context, int index, int width,
                                                int height) {
  if (index < 0 || index > 1) return;
  // A zero in either dimension means the camera's size for both.
  if (width == 0 || height == 0) {
    width = Cameras::cameraWidth();
    height = Cameras::camerHeight();
  }
  Ref<RenderTexture>& slot = intermediateColorRTs_[index];
  // A texture of the right size is kept for reuse. Otherwise exchange leaves the slot null, which
  // makes the block below fetch a new one.
  if (slot && (slot->Width() != width || slot->Height() != height))
    RenderTextures::ReleaseTemporary(std::exchange(slot, nullptr));
  if (!slot) {
    slot = KestoEngine::RenderTargets::GetPooled(
        RenderTextures::GetHDRColorRtDescriptor(context, RtDimensionSize::Full, false));
    if (slot->GetName() != kIntermediateColorRTNames[index])
      slot->SetName(kIntermediateColorRTNames[index]);
  }
  curRtWidth_ = width;
  curRtHeight_ = height;
}

void RenderTarget::TryCreateIntermediateDepthRT(PipelineContext& context, int width, int height,
                                                int depth) {
  if (width == 0 || height == 0) {
    width = Cameras::cameraWidth();
    height = Cameras::camerHeight();
  }
  KestoEngine::RenderTextureDescriptor desc = RenderTextures::GetDepthRtDescriptor(context, depth);
  if (intermediateDepthRt_ &&
      (intermediateDepthRt_->Width() != width || intermediateDepthRt_->Height() != height ||
       intermediateDepthRt_->Descriptor().depthBufferBits != desc.depthBufferBits))
    RenderTextures::ReleaseTemporary(std::move(intermediateDepthRt_));
  if (!intermediateDepthRt_) {
    intermediateDepthRt_ = KestoEngine::RenderTargets::GetPooled(desc);
    if (intermediateDepthRt_->GetName() != "IntermediateDepth")
      intermediateDepthRt_->SetName("IntermediateDepth");
  }
  // Read back from the texture, so PushIntermediate later compares against the bits really
  // allocated.
  curRTDepth_ = intermediateDepthRt_->Descriptor().depthBufferBits;
}

// Advances to the other colour slot, giving it the requested size. With isBlitColor the old
// picture is scaled into it, but only if the size changed. The texture left behind stays in its
// slot until that slot needs another size or ReleaseAll runs.
RenderTexture* RenderTarget::TryCreateNextIntermediateColorRT(PipelineContext& context, int width,
                                                              int height, bool isBlitColor) {
  Ref<RenderTexture> source;
  RenderTexture* current = GetIntermediateColorRT();
  // Must be taken before the index moves, because GetIntermediateColorRT follows the index.
  if (current && (current->Width() != width || current->Height() != height)) source = current;
  // Goes from -1 to 0, then alternates 1, 0, 1.
  intermediateRTIndex_ = (intermediateRTIndex_ + 1) % 2;
  TryCreateIntermediateColorRT(context, intermediateRTIndex_, width, height);
  if (source && isBlitColor) {
    Ref<CommandBuffer> cmd = CommandBufferPool::Get("BlitInDiffIntermediateColorRT");
    KestoEngine::Material* blit = context.TryGetSharedMaterial(
        PipelineResources::Require(context.resources().builtinShaders.blit, "blit"));
    cmd->Blit(RenderTargetIdentifier::Of(source.get()),
              RenderTargetIdentifier::Of(GetIntermediateColorRT()), blit, -1);
    Run(context, std::move(cmd));
  }
  return GetIntermediateColorRT();
}

void RenderTarget::TryCreateNextIntermediatDepthRT(PipelineContext& context, int width, int height,
                                                   int depth, bool isBlitDepth) {
  KestoEngine::RenderTextureDescriptor desc =
      RenderTextures::GetDepthRtDescriptor(context, width, height, depth);
  // There is only one depth slot, so this reference keeps the old texture at hand as the copy's
  // source while the member is replaced.
  Ref<RenderTexture> old = intermediateDepthRt_;
  // Same size and bits: the texture stays in use with its contents, and no copy is needed.
  if (old && old->Width() == desc.width && old->Height() == desc.height &&
      old->Descriptor().depthBufferBits == desc.depthBufferBits) {
    curRTDepth_ = desc.depthBufferBits;
    return;
  }
  intermediateDepthRt_ = KestoEngine::RenderTargets::GetPooled(desc);
  intermediateDepthRt_->SetName("IntermediateDepth");
  if (old && isBlitDepth) {
    Ref<CommandBuffer> cmd = CommandBufferPool::Get("BlitInDiffIntermediateDepthRT");
    KestoEngine::Material* copy = context.TryGetSharedMaterial(
        PipelineResources::Require(context.resources().builtinShaders.copyDepth, "copyDepth"));
    cmd->Blit(RenderTargetIdentifier::Of(old.get()),
              RenderTargetIdentifier::Of(intermediateDepthRt_.get()), copy, -1);
    Run(context, std::move(cmd));
  }
  // Released only after the copy has been executed, since the copy reads from it.
  if (old) RenderTextures::ReleaseTemporary(std::move(old));
  curRTDepth_ = desc.depthBufferBits;
}

// Leaves intermediateRTIndex_ and the recorded sizes alone; a caller that goes on using the stack
// must reset them, as Execute does. Empty slots are passed on as well, so ReleaseTemporary has to
// accept null.
void RenderTarget::ReleaseAll() {
  for (Ref<RenderTexture>& rt : intermediateColorRTs_)
    RenderTextures::ReleaseTemporary(std::move(rt));
  RenderTextures::ReleaseTemporary(std::move(intermediateDepthRt_));
  intermediateColorRTs_[0] = intermediateColorRTs_[1] = nullptr;
  intermediateDepthRt_ = nullptr;
}

void RenderTarget::Execute(ProcessStep step, PipelineContext&) {
  if (step != ProcessStep::MonitorRenderEnd && step != ProcessStep::PipelineDispose) return;
  ReleaseAll();
  // Sends the next PushIntermediate down its first-camera branch, which allocates without copying.
  intermediateRTIndex_ = -1;
  // States still on the stack go back to the pool, and the stack is emptied straight after so that
  // no state is owned twice.
  for (RenderTargetState* s : stateStack_) GiveBack(s);
  stateStack_.clear();
  cameraState_ = nullptr;
  activeState_.Clear();
  // A blit that has not run by now is dropped, not carried into the next frame.
  finalBlit_ = nullptr;
  intermediateBlitted_ = false;
  curRtWidth_ = curRtHeight_ = curRTDepth_ = 0;
}

}  // namespace RazEngine
