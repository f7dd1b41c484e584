#include "PipelineFixture.h"

#include <string>

#include "engine/RAZEngine.h"
#include "kesto/gfx/GraphicsDevice.h"
#include "kesto/gfx/RenderPipeline.h"
#include "kesto/gfx/RenderPipelineAsset.h"
#include "render/Executers.h"
#include "render/Features.h"
#include "render/PipelineContent.h"
#include "render/QelRenderPipeline.h"
#include "render/QelRenderPipelineAsset.h"

namespace script_test {

using namespace KestoEngine;

void StartTestPipeline(int size) {
  if (!Graphics::IsOpen()) Graphics::Open({.headless = true, .width = size, .height = size});
  Graphics::Device().Resize(size, size);
  RazEngine::PipelineContent::Load(std::string(CORVATH_SOURCE_DIR) + "/content");
  RazEngine::RenderHooks hooks;
  hooks.Executers.Initialize = [] { RazEngine::Executers::Instance().Initialize(); };
  hooks.Features.Initialize = [] { RazEngine::Features::Instance().Initialize(); };
  hooks.ClearColor = [] { RazEngine::QelRenderPipeline::ClearColor(); };
  RazEngine::RAZEngine::SetRenderHooks(hooks);
  RazEngine::RAZEngine::StartUpEngine();
  RenderPipelineManager::Install();
  GraphicsSettings::SetDefaultRenderPipeline(RazEngine::PipelineContent::DefaultPipelineAsset());
}

}  // namespace script_test
