// The engine's side of a scriptable render pipeline: the pipeline the game installs gets a
// render context and the frame's cameras (enabled, by depth) once a frame; without one, the
// screen is cleared to black. Its Dispose runs when it is replaced or the engine shuts down.
#pragma once

#include <span>
#include <vector>

#include "kesto/base/Callback.h"
#include "kesto/base/objects/Ref.h"
#include "kesto/gfx/pipeline/RenderContext.h"

namespace KestoEngine {

class Camera;

class RenderPipeline : public RefCounted {
 public:
  ~RenderPipeline() override = default;
  virtual void Render(RenderContext& context, std::span<Camera* const> cameras) = 0;
  // Frees what the pipeline made; called once, before it is let go.
  virtual void Dispose() {}
};

class RenderPipelineManager {
 public:
  // Raised by the pipeline around each camera it renders: at the start, and once the camera's
  // picture is complete (in whichever target holds it then).
  struct CameraNoticeTag {};
  using CameraNotice = Callback<CameraNoticeTag, void(RenderContext&, Camera*)>;
  static CameraNotice beginCameraRendering;
  static CameraNotice endCameraRendering;
  static void BeginCameraRendering(RenderContext& context, Camera* camera);
  static void EndCameraRendering(RenderContext& context, Camera* camera);

  // Installs a pipeline (null for none); the previous one is disposed first.
  static void SetPipeline(Ref<RenderPipeline> pipeline);
  static RenderPipeline* Current() noexcept;
  // Renders one frame into the open device: frame begin, the pipeline, frame end.
  static void RenderFrame();
  // Adds RenderFrame to the frame loop's render phase (once).
  static void Install();
  // Frames rendered since start, for tests.
  static int64_t FramesRendered() noexcept;
  // Drawn onto the screen after the pipeline's cameras, every frame (the UI's overlays); null
  // for none.
  static void SetOverlayPass(void (*pass)());
};

}  // namespace KestoEngine
