#include "platform/web/WebGLLuaExcuter.h"

#include "tolk/state/LuaState.h"

namespace Corvath {

WebGLLuaExcuter::~WebGLLuaExcuter() { RazEngine::Executers::Instance().RemoveExectuter(this); }

void WebGLLuaExcuter::Initialize(tolk::LuaState& luaState) {
  luaPipelineMonitorRenderBegin = luaState.GetFunction(kFunction);
  RazEngine::Executers::Instance().AddExecuter(this, false);
}

void WebGLLuaExcuter::Dispose() { RazEngine::Executers::Instance().RemoveExectuter(this); }

void WebGLLuaExcuter::Execute(RazEngine::ProcessStep step, RazEngine::PipelineContext&) {
  if (step != RazEngine::ProcessStep::MonitorRenderBegin) return;
  // Registered without a function (or with one of a closed state): nothing to call.
  if (!luaPipelineMonitorRenderBegin || !luaPipelineMonitorRenderBegin->IsAlive()) return;
  // Held for the call: the function may replace itself.
  const KestoEngine::Ref<tolk::LuaRef> fn = luaPipelineMonitorRenderBegin;
  fn->Call();
}

}  // namespace Corvath
