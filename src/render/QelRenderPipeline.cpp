/*
 * Drives the forward renderer through a frame and ties its lifetime to the engine facade. Render
 * first calls TryInitialize, which builds the ForwardRender on demand; when that returns false the
 * frame is only cleared. Otherwise the cameras are drawn one after another between the monitor
 * begin and end steps. Dispose drops the renderer, and a later Render can build a new one.
 */
#include "render/QelRenderPipeline.h"

#include "engine/RAZEngine.h"
#include "kesto/base/Log.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "kesto/gfx/pipeline/QualitySettings.h"
#include "render/settings/QelRenderPipelineAsset.h"

namespace RazEngine {

QelRenderPipeline::QelRenderPipeline(QelRenderPipelineAsset* asset) : pipelineAsset_(asset) {}

QelRenderPipeline::~QelRenderPipeline() {
  if (isInitialized) Dispose();
}

bool QelRenderPipeline::TryInitialize() {
  // Tested before isInitialized, so a pipeline that is already set up also returns false once the
  // engine stops, and keeps its renderer.
  if (!RAZEngine::IsEngineRunning()) return false;
  if (isInitialized) return true;
  KestoEngine::Log::Info("[QelRenderPipeline] Initialize");
  isInitialized = true;
  forwardRender_ = std::make_unique<ForwardRender>(pipelineAsset_.get());
  using KestoEngine::QualitySettings;
  // The asset's batching switch and texture limit are copied into global settings only here, so a
  // later edit of the asset waits for Dispose and a new initialisation.
  QualitySettings::useScriptableRenderPipelineBatching = pipelineAsset_->useRAZBatch;
  QualitySettings::lightsUseLinearIntensity =
      QualitySettings::activeColorSpace == KestoEngine::ColorSpace::Linear;
  QualitySettings::Edit().masterTextureLimit =
      static_cast<int>(pipelineAsset_->quality.Get().masterTextureLimit);
  return true;
}

void QelRenderPipeline::Render(KestoEngine::RenderContext& context,
                               std::span<KestoEngine::Camera* const> cameras) {
  if (!TryInitialize()) {
    RAZEngine::ClearColor();
    return;
  }
  ForwardRender& f = *forwardRender_;
  f.MonitorRenderBegin(context, cameras);
  for (KestoEngine::Camera* camera : cameras) {
    KestoEngine::RenderPipelineManager::BeginCameraRendering(context, camera);
    f.CameraRenderBegin(camera);
    f.CameraRender(camera);
    // Submits this camera's recorded work before its end step and before the next camera begins.
    context.Submit();
    f.CameraRenderEnd(camera);
    KestoEngine::RenderPipelineManager::EndCameraRendering(context, camera);
  }
  f.MonitorRenderEnd();
}

void QelRenderPipeline::ClearColor() {
  using namespace KestoEngine;
  Ref<CommandBuffer> cmd = CommandBufferPool::Get("ClearColor");
  cmd->SetRenderTarget(RenderTargetIdentifier::CameraTarget());
  cmd->ClearRenderTarget(true, true, Color{0, 0, 0, 1});
  cmd->Execute();
  CommandBufferPool::Release(std::move(cmd));
}

void QelRenderPipeline::Dispose() {
  if (!isInitialized) return;
  KestoEngine::Log::Info("[QelRenderPipeline] Dispose");
  forwardRender_->Dispose();
  forwardRender_.reset();
  isInitialized = false;
}

}  // namespace RazEngine
