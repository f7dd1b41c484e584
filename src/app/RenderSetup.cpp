/*
 * Connects the engine's core to the renderer at start-up. The core is given a table of hooks
 * through which it starts, stops and resets the render modules and swaps the pipeline asset.
 * Set-up loads the pipeline content first, since the default pipeline asset and quality config are
 * taken from it.
 */
#include "app/RenderSetup.h"

#include "engine/RAZEngine.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "kesto/gfx/pipeline/RenderPipeline.h"
#include "kesto/gfx/pipeline/RenderPipelineAsset.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/physics/Primitives.h"
#include "render/Executers.h"
#include "render/PipelineContent.h"
#include "render/QelRenderPipeline.h"
#include "render/features/Features.h"
#include "render/modules/AdaptivePerformances.h"
#include "render/modules/culling/WebGLBoundsCullings.h"
#include "render/modules/effects/Effects.h"
#include "render/modules/instancing/GPUInstances.h"
#include "render/settings/QelRenderPipelineAsset.h"
#include "render/settings/QualityConfig.h"

namespace Corvath {

using KestoEngine::GraphicsSettings;
using KestoEngine::Ref;

namespace {
// Building the table starts nothing: the lambdas capture nothing and look up their singleton only
// when called.
RazEngine::RenderHooks MakeHooks() {
  RazEngine::RenderHooks h;
  h.Executers.Initialize = [] { RazEngine::Executers::Instance().Initialize(); };
  h.Executers.Dispose = [] { RazEngine::Executers::Instance().Dispose(); };
  h.Features.Initialize = [] { RazEngine::Features::Instance().Initialize(); };
  h.Features.Dispose = [] { RazEngine::Features::Instance().Dispose(); };
  h.Effects.Initialize = [] { RazEngine::Modules::Effects::Instance().Initialize(); };
  h.Effects.Dispose = [] { RazEngine::Modules::Effects::Instance().Dispose(); };
  h.WebGLBoundsCullings.Initialize = [] {
    RazEngine::Modules::WebGLBoundsCullings::Instance().Initialize();
  };
  h.WebGLBoundsCullings.Dispose = [] {
    RazEngine::Modules::WebGLBoundsCullings::Instance().Dispose();
  };
  h.AdaptivePerformances.Initialize = [] {
    RazEngine::AdaptivePerformances::Instance().Initialize();
  };
  h.AdaptivePerformances.Dispose = [] { RazEngine::AdaptivePerformances::Instance().Dispose(); };
  h.WebGLJobs.Initialize = [] { RazEngine::WebGLJobs::Instance().Initialize(); };
  h.WebGLJobs.Dispose = [] { RazEngine::WebGLJobs::Instance().Dispose(); };
  h.ResetGPUInstances = [] { RazEngine::Modules::GPUInstances::Instance().Dispose(); };
  h.CurrentPipelineAsset = []() -> Ref<KestoEngine::Asset> {
    return KestoEngine::As<RazEngine::QelRenderPipelineAsset>(
        GraphicsSettings::CurrentRenderPipeline());
  };
  // Acts only when the current pipeline is a QelRenderPipelineAsset; any other pipeline stays.
  // Both the quality and the default slot are cleared, so neither keeps hold of the asset.
  h.DropPipeline = [] {
    if (!KestoEngine::As<RazEngine::QelRenderPipelineAsset>(
            GraphicsSettings::CurrentRenderPipeline()))
      return;
    GraphicsSettings::SetQualityRenderPipeline(nullptr);
    GraphicsSettings::SetDefaultRenderPipeline(nullptr);
  };
  // Puts back an asset such as CurrentPipelineAsset returned before a drop. Both slots get it,
  // even if only one held it before. The cast is to the base type, so this hook, unlike
  // DropPipeline, is not limited to the Qel pipeline.
  h.RestorePipelineAsset = [](KestoEngine::Asset* asset) {
    Ref<KestoEngine::RenderPipelineAsset> a =
        KestoEngine::As<KestoEngine::RenderPipelineAsset>(asset);
    GraphicsSettings::SetQualityRenderPipeline(a);
    GraphicsSettings::SetDefaultRenderPipeline(a);
  };
  h.ClearColor = [] { RazEngine::QelRenderPipeline::ClearColor(); };
  return h;
}
}  // namespace

void SetUpRendering(const std::string& contentDir) {
  // An empty folder name selects the pipeline content's own default folder.
  RazEngine::PipelineContent::Load(contentDir.empty() ? RazEngine::PipelineContent::DefaultDir()
                                                      : contentDir);
  RazEngine::RAZEngine::SetRenderHooks(MakeHooks());
  KestoEngine::RenderPipelineManager::Install();
  // Fills the default slot alone; the quality slot is not touched here.
  GraphicsSettings::SetDefaultRenderPipeline(RazEngine::PipelineContent::DefaultPipelineAsset());
  // The quality config is optional: without one, set-up carries on. The same holds for the lit
  // shader below, without which the primitives' material is left as it is.
  if (QualityConfig* q = RazEngine::PipelineContent::DefaultQualityConfig()) q->Enable();
  // Primitives made by scripts are lit like the rest of the world.
  if (KestoEngine::Shader* lit = KestoEngine::Shader::Find("Corvath/PbrLit"))
    KestoEngine::Primitives::SetMaterial(
        KestoEngine::MakeRef<KestoEngine::Material>(Ref<KestoEngine::Shader>(lit)));
}

}  // namespace Corvath
