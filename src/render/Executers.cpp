#include "render/Executers.h"

#include <algorithm>

#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"

namespace RazEngine {

Executers& Executers::Instance() {
  static Executers* instance = [] {
    auto* made = new Executers;
    KestoEngine::Shutdown::Register([made] {
      made->initialized_ = false;
      made->entries_.clear();
    });
    return made;
  }();
  instance->Initialize();
  return *instance;
}

void Executers::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  entries_.clear();
}

void Executers::Dispose() { initialized_ = false; }

void Executers::AddExecuter(IExecute* executer, bool isExecuteInEditMode) {
  for (const Entry& e : entries_)
    if (e.executer == executer) {
      KestoEngine::Log::Error("[Executers] AddExecuter，不允许重复添加Executer");
      return;
    }
  entries_.push_back({executer, isExecuteInEditMode});
}

void Executers::RemoveExectuter(IExecute* executer) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.executer == executer; });
  if (it != entries_.end()) entries_.erase(it);
}

void Executers::Execute(ProcessStep step, PipelineContext* context) {
  const bool cameraStep =
      step == ProcessStep::CameraRenderBegin || step == ProcessStep::CamerRenderEnd;
  const bool editCamera = context && context->isEditModeCamera;
  // A copy: an executer may add or remove executers while the step runs.
  const std::vector<Entry> entries = entries_;
  for (const Entry& e : entries) {
    if (cameraStep && editCamera && !e.isExecuteInEditMode) continue;
    e.executer->Execute(step, context);
  }
}

}  // namespace RazEngine
