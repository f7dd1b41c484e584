// The render context a pipeline draws a frame with: it culls, draws culled renderers by filter
// and sort settings, draws the sky, shadow casters and command buffers, and binds cameras.
// Work is done on the GPU as it is asked for; Submit ends the camera's work.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "kesto/gfx/pipeline/Culling.h"
#include "kesto/gfx/pipeline/DrawSettings.h"
#include "kesto/gfx/shaders/RenderState.h"
#include "kesto/gfx/shaders/ShaderProperties.h"

namespace KestoEngine {

class Camera;
class CommandBuffer;
class Shader;
struct ShadowDrawingSettings;

class RenderContext {
 public:
  RenderContext();
  ~RenderContext();

  // Binds the camera's target and viewport and sets its view and projection for the draws
  // that follow, and the scene's fog values.
  void SetupCameraProperties(const Camera& camera);
  static void SetFogGlobals();
  // Culls for the parameters; false when the camera cannot be culled (empty viewport).
  bool Cull(const CullingParameters& params, CullingResults& out);
  // Draws the culled renderers that pass the filter, with the passes the settings name, in
  // their sort order. `state` overrides parts of each pass's state.
  void DrawRenderers(const CullingResults& culling, const DrawingSettings& drawing,
                     const FilteringSettings& filtering, const RenderStateBlock* state = nullptr);
  // Draws the sky material of the render settings behind everything (nothing without one).
  void DrawSkybox(const Camera& camera);
  // Runs the buffer's commands now; the buffer keeps them.
  void ExecuteCommandBuffer(CommandBuffer& buffer);
  // Draws the shadow casters that the light reaches inside the split's culling planes, with
  // their "ShadowCaster" passes, under the view and projection set last.
  void DrawShadows(const ShadowDrawingSettings& settings);
  // Ends the camera's work: its named temporary targets are released.
  void Submit();

  // Draw calls made through this context, for tests and profiling.
  int64_t DrawCount() const noexcept { return draws_; }

 private:
  // A draw and its sort keys, copied from the renderer and the material when collected so that
  // sorting reads nothing else.
  struct Item {
    const VisibleRenderer* visible;
    Material* material;
    int subMesh;
    int pass;
    int queue;
    int tagOrder;    // index of the pass name that picked the pass
    uint32_t order;  // position when collected: the last tie-breaker
    const Shader* shader;
    float distance;  // along the camera's view
    int quantized;   // the distance in front-to-back steps
    int32_t sortingLayer, priority, sortingOrder;
  };
  void Collect(const CullingResults& culling, const DrawingSettings& drawing,
               const FilteringSettings& filtering);
  void Sort(const DrawingSettings& drawing);
  const PropertySheet* PerObject(const VisibleRenderer& v, const CullingResults& culling,
                                 uint32_t perObjectData);

  std::vector<Item> items_;
  PropertySheet scratch_;
  bool scratchHasOwn_ = false;  // scratch_ holds a copy of a renderer's own property block
  int64_t draws_ = 0;
};

}  // namespace KestoEngine
