// What the engine facade needs of the render layer, which sits above it in the layer order: the
// modules it starts and stops, the pipeline asset it keeps and restores, and the screen clear it
// stands in with while the engine is stopped. app/ fills the hooks once at start-up
// (RAZEngine::SetRenderHooks); an empty hook does nothing, or answers null.
#pragma once

#include <functional>

#include "kesto/assets/Asset.h"

namespace RazEngine {

// One module's start and stop. The module guards both with its own initialised flag, so the
// facade may call either again.
struct ModuleHooks {
  std::function<void()> Initialize;
  std::function<void()> Dispose;
};

// The facade calls these in its own fixed order (see RAZEngine::StartUpEngine and DisposeEngine).
struct RenderHooks {
  ModuleHooks Executers;             // the executer registry
  ModuleHooks Features;              // the feature registry
  ModuleHooks Effects;               // the effect budget
  ModuleHooks WebGLBoundsCullings;   // bounds culling
  ModuleHooks AdaptivePerformances;  // adaptive performance; holds a facade frame listener
  ModuleHooks WebGLJobs;             // frame jobs; holds a facade frame listener
  // Clears the instanced-drawing module's initialised flag; it makes itself on first use.
  std::function<void()> ResetGPUInstances;

  // The graphics settings' current render pipeline asset when it is the system's own pipeline
  // asset (or derives from one), else null.
  std::function<KestoEngine::Ref<KestoEngine::Asset>()> CurrentPipelineAsset;
  // When the running pipeline is the system's and not yet disposed, sets the graphics settings'
  // pipeline asset to none, so that the engine disposes the pipeline.
  std::function<void()> DropPipeline;
  // Makes the asset the current quality level's render pipeline and the graphics settings'
  // pipeline asset.
  std::function<void(KestoEngine::Asset*)> RestorePipelineAsset;
  // Clears colour and depth of the camera target to (0, 0, 0, 1) with a pooled command buffer
  // named "ClearColor", executed at once.
  std::function<void()> ClearColor;
};

}  // namespace RazEngine
