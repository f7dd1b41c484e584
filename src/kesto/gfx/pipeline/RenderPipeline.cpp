/*
 * Runs one frame at a time over a single shared manager: the frame loop calls RenderFrame, which
 * collects the cameras, hands them to the installed pipeline or clears the screen, then runs the
 * overlay pass. SetPipeline may be called at any moment, even from inside Render, so the rendering
 * flag decides whether the replaced pipeline is disposed at once or after Render returns.
 */
#include "kesto/gfx/pipeline/RenderPipeline.h"

#include <epoxy/gl.h>

#include "kesto/base/Shutdown.h"
#include "kesto/gfx/device/DrawCounts.h"
#include "kesto/gfx/device/GpuDraw.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace KestoEngine {

namespace {
struct Manager {
  Ref<RenderPipeline> pipeline;
  RenderContext context;
  std::vector<Camera*> cameras;
  // -1 while no work is registered with the frame loop; Install and the shutdown handler both test
  // it.
  int workId = -1;
  void (*overlay)() = nullptr;
  int64_t frames = 0;
  bool rendering = false;
  Ref<RenderPipeline> pendingDispose;  // replaced while it was rendering
};

Manager& M() {
  // Built on first use, and the shutdown handler is registered in the same step, so it is
  // registered exactly once.
  static Manager* m = [] {
    static Manager manager;
    Shutdown::Register([] {
      RenderPipelineManager::SetPipeline(nullptr);
      if (M().workId >= 0) FrameLoop::RemoveWork(M().workId);
      M().workId = -1;
      M().frames = 0;
      RenderPipelineManager::beginCameraRendering = {};
      RenderPipelineManager::endCameraRendering = {};
    });
    return &manager;
  }();
  return *m;
}
}  // namespace

RenderPipelineManager::CameraNotice RenderPipelineManager::beginCameraRendering;
RenderPipelineManager::CameraNotice RenderPipelineManager::endCameraRendering;

void RenderPipelineManager::BeginCameraRendering(RenderContext& context, Camera* camera) {
  // Calls a local copy, so a handler that reassigns the notice during the call does not replace
  // the one that is running.
  if (const CameraNotice notice = beginCameraRendering) notice(context, camera);
}

void RenderPipelineManager::EndCameraRendering(RenderContext& context, Camera* camera) {
  if (const CameraNotice notice = endCameraRendering) notice(context, camera);
}

void RenderPipelineManager::SetPipeline(Ref<RenderPipeline> pipeline) {
  Manager& m = M();
  if (m.pipeline == pipeline) return;
  Ref<RenderPipeline> old = std::move(m.pipeline);
  // The new pipeline is in place before the old one's Dispose runs, so Current() called from there
  // already gives the new one.
  m.pipeline = std::move(pipeline);
  // A pipeline replaced from inside its own Render is disposed once that Render has returned.
  if (old && m.rendering)
    m.pendingDispose = old;
  else if (old)
    old->Dispose();
}

RenderPipeline* RenderPipelineManager::Current() noexcept { return M().pipeline.get(); }

void RenderPipelineManager::RenderFrame() {
  Manager& m = M();
  Graphics::BeginFrame();
  DrawCounts::BeginFrame();
  GpuDraw::InvalidateState();
  Camera::GetAllCameras(m.cameras);
  if (m.pipeline) {
    // This extra reference keeps the pipeline alive until Render returns, even if SetPipeline
    // drops the manager's own.
    Ref<RenderPipeline> running = m.pipeline;
    m.rendering = true;
    try {
      running->Render(m.context, m.cameras);
    } catch (...) {
      m.rendering = false;
      // The exchange empties the slot before Dispose runs, so the same pipeline cannot be disposed
      // twice from here.
      if (m.pendingDispose) std::exchange(m.pendingDispose, nullptr)->Dispose();
      Graphics::EndFrame();
      throw;
    }
    m.rendering = false;
    if (m.pendingDispose) std::exchange(m.pendingDispose, nullptr)->Dispose();
  } else {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  if (m.overlay) {
    DrawCounts::Scope ui(DrawCounts::UI);
    // The pipeline or the clear above may have left other GL state bound, so the overlay starts
    // without relying on cached state.
    GpuDraw::InvalidateState();
    m.overlay();
  }
  Graphics::EndFrame();
  RenderTargets::EndFrame();
  ++m.frames;
}

void RenderPipelineManager::Install() {
  Manager& m = M();
  if (m.workId >= 0) return;
  m.workId = FrameLoop::AddWork(FramePhase::Render, 0, [] {
    // The work stays registered while no device is open; such frames are skipped and not counted.
    if (Graphics::IsOpen()) RenderFrame();
  });
}

int64_t RenderPipelineManager::FramesRendered() noexcept { return M().frames; }

void RenderPipelineManager::SetOverlayPass(void (*pass)()) { M().overlay = pass; }

}  // namespace KestoEngine
