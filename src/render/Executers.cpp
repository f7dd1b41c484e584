/*
 * Keeps a list of pipeline executers and calls them in the order they were added. Execute walks a
 * copy of the list, and a removal counter tells it when that copy may name entries that have gone.
 */
#include "render/Executers.h"

#include <algorithm>

#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "render/PipelineContext.h"
#include "render/features/Features.h"

namespace RazEngine {

Executers& Executers::Instance() {
  static Executers* impl = [] {
    static Executers e;
    e.Initialize();
    // The registry itself is static, so references to it stay valid; the hook empties it and
    // leaves it initialised again.
    KestoEngine::Shutdown::Register([] {
      e.isInitialized = false;
      e.list.clear();
      e.Initialize();
    });
    return &e;
  }();
  return *impl;
}

void Executers::Initialize() {
  if (isInitialized) return;
  isInitialized = true;
  list.clear();
}

void Executers::AddExecuter(IExecute* executer, bool isExecuteInEditMode) {
  if (!executer) throw KestoEngine::ArgumentNullException("executer");
  for (const ExecuterItem& e : list) {
    if (e.executer == executer) {
      KestoEngine::Log::Error("[Executers] AddExecuter，不允许重复添加Executer");
      return;
    }
  }
  list.push_back({executer, isExecuteInEditMode, SimpleTypeName(typeid(*executer))});
}

void Executers::RemoveExectuter(IExecute* executer) {
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const ExecuterItem& e) { return e.executer == executer; });
  if (it == list.end()) return;
  list.erase(it);
  ++generation_;
}

void Executers::Execute(ProcessStep step, PipelineContext& context) {
  // A hook may add or remove executers (a script restart disposes them) while this runs: walk a
  // copy, and before each call make sure the entry is still registered. The copy holds no
  // names, so a warm frame allocates nothing.
  std::vector<Running> local;
  // Taking the spare buffer leaves running_ empty, so a nested Execute builds its own copy instead
  // of overwriting this one.
  std::swap(local, running_);
  local.clear();
  for (const ExecuterItem& e : list) local.push_back({e.executer, e.isExecuteInEditMode});
  struct Restore {
    Executers& self;
    std::vector<Running>& local;
    ~Restore() {
      // Runs on every exit, exceptions included, and keeps the larger of the two buffers for the
      // next run.
      if (self.running_.capacity() < local.capacity()) std::swap(self.running_, local);
    }
  } restore{*this, local};
  uint32_t seen = generation_;
  for (const Running& item : local) {
    // Take A, B and C, where A removes B: the counter moves from 0 to 1, B is not found and is
    // skipped, C is found and runs. With no removal the search is never made.
    if (seen != generation_) {
      bool still = std::any_of(list.begin(), list.end(),
                               [&](const ExecuterItem& e) { return e.executer == item.executer; });
      if (!still) continue;
    }
    // An executer not meant for edit mode misses only these two steps on an edit-mode camera; the
    // other steps still reach it.
    if ((step == ProcessStep::CameraRenderBegin || step == ProcessStep::CamerRenderEnd) &&
        !item.isExecuteInEditMode && context.isEditModeCamera)
      continue;
    item.executer->Execute(step, context);
  }
}

}  // namespace RazEngine
