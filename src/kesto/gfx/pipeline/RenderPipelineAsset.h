// Render pipeline assets and the graphics settings that hold the active one. An asset makes the
// pipeline that renders every frame; the graphics settings keep a default asset and the current
// quality level's asset, and whichever is set (the quality level's first) is installed.
#pragma once

#include "kesto/assets/Content.h"
#include "kesto/gfx/pipeline/RenderPipeline.h"

namespace KestoEngine {

class RenderPipelineAsset : public DataAsset {
  KESTO_TYPE(RenderPipelineAsset, DataAsset)

 public:
  // Makes a new pipeline for this asset; called each time the asset becomes active.
  virtual Ref<RenderPipeline> CreatePipeline() = 0;

 protected:
  RenderPipelineAsset() = default;
};

class GraphicsSettings {
 public:
  // The asset whose pipeline renders: the quality level's when set, else the default one.
  static RenderPipelineAsset* CurrentRenderPipeline() noexcept;
  // Each installs a new pipeline when the current asset changes (none: the screen is cleared).
  static void SetDefaultRenderPipeline(Ref<RenderPipelineAsset> asset);
  static void SetQualityRenderPipeline(Ref<RenderPipelineAsset> asset);
};

}  // namespace KestoEngine
