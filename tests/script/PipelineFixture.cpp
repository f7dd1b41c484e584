/*
 * Brings the render pipeline up on a headless device and lets Lua read back what it drew. The
 * device comes first, then the content, then the hooks and the engine start, and last the default
 * pipeline asset, which comes out of the loaded content. Pixel reads take a fresh copy of the
 * screen per call.
 */
#include "PipelineFixture.h"

#include <cmath>
#include <lua.hpp>
#include <string>

#include "engine/RAZEngine.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/pipeline/RenderPipeline.h"
#include "kesto/gfx/pipeline/RenderPipelineAsset.h"
#include "render/Executers.h"
#include "render/PipelineContent.h"
#include "render/QelRenderPipeline.h"
#include "render/features/Features.h"
#include "render/settings/QelRenderPipelineAsset.h"

namespace script_test {

using namespace KestoEngine;

void StartTestPipeline(int size) {
  // The device stays open between calls, so a later one with another size relies on the resize
  // below.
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

// Rounding is downwards, not towards zero: 12.7 reads pixel 12 and -0.5 gives -1, not 0.
int ReadPixel(lua_State* L) {
  // The pixel a point lies in, so coordinates need not be whole.
  Color32 c = Graphics::ReadScreen().At(static_cast<int>(std::floor(luaL_checknumber(L, 1))),
                                        static_cast<int>(std::floor(luaL_checknumber(L, 2))));
  lua_pushinteger(L, c.r);
  lua_pushinteger(L, c.g);
  lua_pushinteger(L, c.b);
  return 3;
}

void InstallReadPixel(lua_State* L) {
  lua_pushcfunction(L, ReadPixel);
  lua_setglobal(L, "read_pixel");
}

}  // namespace script_test
