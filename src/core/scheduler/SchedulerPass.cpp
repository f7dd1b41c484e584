#include "core/scheduler/SchedulerPass.h"

#include <utility>

#include "core/PinnedCall.h"
#include "kesto/base/Log.h"

namespace Corvath {

using KestoEngine::Action;

FrameListenerHandle SchedulerPass::AddFrameListener(Action action) {
  return frameTasks.AddLast(std::move(action));
}

void SchedulerPass::RemoveFrameListener(FrameListenerNode* handle) { frameTasks.Remove(handle); }

void SchedulerPass::PostTask(Action action) {
  std::lock_guard lock(postLock);
  postTasks.push_back(std::move(action));
}

void SchedulerPass::Delay(Action action) { nextFrameTasks.push_back(std::move(action)); }

void SchedulerPass::DelayUntil(Action action, double dueTime) {
  delayTasks.push_back(DelayTime{dueTime, std::move(action)});
}

void SchedulerPass::Run(Clock now) {
  RunListeners();
  CollectPosted();
  CollectNextFrame();
  CollectDue(now);
  Executing();
}

void SchedulerPass::Failed(const std::exception& e) const {
  if (policy_.logFailures) KestoEngine::Log::Exception(e);
}

void SchedulerPass::RunListeners() {
  frameTasks.ForEach([this](FrameListenerNode& node) {
    try {
      CallPinned(node.Value());
    } catch (const std::exception& e) {
      Failed(e);
      // The listener may have removed itself before it threw.
      if (policy_.dropFailedListeners && node.List() == &frameTasks) frameTasks.Remove(&node);
    }
  });
}

void SchedulerPass::CollectPosted() {
  std::lock_guard lock(postLock);
  if (postTasks.empty()) return;
  for (Action& task : postTasks) executing.push_back(std::move(task));
  postTasks.clear();
}

void SchedulerPass::CollectNextFrame() {
  for (Action& task : nextFrameTasks) executing.push_back(std::move(task));
  nextFrameTasks.clear();
}

void SchedulerPass::CollectDue(Clock now) {
  if (delayTasks.empty()) return;
  const double time = now();
  // One stable sweep: due tasks go to the run list in hand-in order, the rest close up.
  size_t kept = 0;
  for (size_t i = 0; i < delayTasks.size(); ++i) {
    if (delayTasks[i].Time <= time) {
      executing.push_back(std::move(delayTasks[i].Task));
    } else {
      if (kept != i) delayTasks[kept] = std::move(delayTasks[i]);
      ++kept;
    }
  }
  delayTasks.erase(delayTasks.begin() + static_cast<std::ptrdiff_t>(kept), delayTasks.end());
}

void SchedulerPass::Executing() {
  for (size_t i = 0; i < executing.size(); ++i) {
    // Held for the call: the task may clear the run list.
    const Action task = executing[i];
    try {
      CallPinned(task);
    } catch (const std::exception& e) {
      Failed(e);
    }
  }
  executing.clear();
}

void SchedulerPass::Clear() {
  // The tasks are moved out and destroyed last, since a task's captures may reach this
  // scheduler when they are destroyed; the lists keep their capacity. The run list is swapped
  // out whole: a task running now must survive until it returns.
  std::vector<Action> run, posted, next;
  std::vector<DelayTime> timed;
  frameTasks.Clear();
  run.swap(executing);
  {
    std::lock_guard lock(postLock);
    posted.assign(std::make_move_iterator(postTasks.begin()),
                  std::make_move_iterator(postTasks.end()));
    postTasks.clear();
  }
  next.assign(std::make_move_iterator(nextFrameTasks.begin()),
              std::make_move_iterator(nextFrameTasks.end()));
  nextFrameTasks.clear();
  timed.assign(std::make_move_iterator(delayTasks.begin()),
               std::make_move_iterator(delayTasks.end()));
  delayTasks.clear();
}

}  // namespace Corvath
