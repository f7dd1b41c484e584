// The forward pipeline the engine renders every frame with. It initialises on the first frame
// while the engine facade runs, and while the facade is stopped it only clears the screen.
#pragma once

#include <memory>

#include "kesto/gfx/pipeline/RenderPipeline.h"
#include "render/ForwardRender.h"

namespace RazEngine {

class QelRenderPipelineAsset;

class QelRenderPipeline : public KestoEngine::RenderPipeline {
 public:
  explicit QelRenderPipeline(QelRenderPipelineAsset* asset);
  ~QelRenderPipeline() override;

  bool TryInitialize();
  void Render(KestoEngine::RenderContext& context,
              std::span<KestoEngine::Camera* const> cameras) override;
  void Dispose() override;

  // Clears colour and depth of the camera target to opaque black, with a pooled command buffer
  // "ClearColor": what a frame shows while the engine facade is stopped.
  static void ClearColor();

  bool IsInitialized() const noexcept { return isInitialized; }
  ForwardRender* forwardRender() const noexcept { return forwardRender_.get(); }
  QelRenderPipelineAsset* pipelineAsset() const noexcept { return pipelineAsset_.get(); }

 private:
  KestoEngine::Ref<QelRenderPipelineAsset> pipelineAsset_;
  std::unique_ptr<ForwardRender> forwardRender_;
  bool isInitialized = false;
};

}  // namespace RazEngine
