// The Lua render hook: calls the script function "OnPipelineMonitorRenderBegin" once per
// rendered frame, before any camera. Without that function it calls nothing.
#pragma once

#include "kesto/base/objects/Ref.h"
#include "render/Executers.h"
#include "tolk/state/LuaRef.h"

namespace tolk {
class LuaState;
}

namespace Corvath {

class WebGLLuaExcuter final : public RazEngine::IExecute {
 public:
  static constexpr const char* kFunction = "OnPipelineMonitorRenderBegin";
  ~WebGLLuaExcuter() override;
  // Fetches the function (a missing one is reported by the runtime) and registers the
  // executer, not for edit-mode cameras.
  void Initialize(tolk::LuaState& luaState);
  void Dispose();
  void Execute(RazEngine::ProcessStep step, RazEngine::PipelineContext& context) override;

 private:
  KestoEngine::Ref<tolk::LuaRef> luaPipelineMonitorRenderBegin;
};

}  // namespace Corvath
