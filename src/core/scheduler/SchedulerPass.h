// The lists and the once-a-frame pass of a main-thread scheduler: frame listeners, posted tasks
// (the one entry for other threads), next-frame tasks and timed tasks. The main scheduler, the
// engine facade's scheduler and the native bridge's dispatcher each own one, and differ only in
// how a failure is treated (Policy) and in the clocks they hand in.
//
// A pass: (1) every frame listener in registration order, the successor taken before each call;
// (2) the posted tasks, moved to the run list under the lock; (3) the next-frame tasks; (4) the
// timed tasks due by now (read once, after the listeners, only when some wait); (5) the run list,
// by index while the index is below its length, then emptied. A warm pass with no due timed
// task allocates nothing.
#pragma once

#include <mutex>
#include <vector>

#include "core/containers/LinkedList.h"
#include "kesto/base/Callback.h"

namespace Corvath {

using FrameListenerNode = LinkedListNode<KestoEngine::Action>;
// A frame listener's handle is its node; it stays a valid object after removal.
using FrameListenerHandle = KestoEngine::Ref<FrameListenerNode>;

// A timed task: due when Time <= the pass's clock. A Time that is not a number is never due.
struct DelayTime {
  double Time;
  KestoEngine::Action Task;
};

class SchedulerPass {
 public:
  struct Policy {
    // Log a failing listener's or task's full text at error level; otherwise drop it silently.
    bool logFailures = true;
    // Unlink a listener that throws, so it never runs again; otherwise it stays.
    bool dropFailedListeners = false;
  };
  // Seconds; read at most once a pass.
  using Clock = double (*)();

  explicit SchedulerPass(Policy policy) : policy_(policy) {}
  SchedulerPass(const SchedulerPass&) = delete;
  SchedulerPass& operator=(const SchedulerPass&) = delete;

  FrameListenerHandle AddFrameListener(KestoEngine::Action action);
  // A null handle throws ArgumentNullException; one no longer in the list (removed before or
  // dropped by Clear) throws InvalidOperationException. The list is then unchanged.
  void RemoveFrameListener(FrameListenerNode* handle);
  // Any thread.
  void PostTask(KestoEngine::Action action);
  void Delay(KestoEngine::Action action);
  // `dueTime` is on the clock that Run is given.
  void DelayUntil(KestoEngine::Action action, double dueTime);

  void Run(Clock now);
  // Step 5 alone: runs and empties the run list.
  void Executing();
  // Empties the listeners, the run list, the posted (under the lock), next-frame and timed
  // tasks, in that order. A task or listener that is running returns normally: the pass holds
  // it for the call.
  void Clear();

  int FrameListenerCount() const noexcept { return frameTasks.Count(); }
  size_t DelayTaskCount() const noexcept { return delayTasks.size(); }

 private:
  void RunListeners();
  void CollectPosted();
  void CollectNextFrame();
  void CollectDue(Clock now);
  void Failed(const std::exception& e) const;

  Policy policy_;
  LinkedList<KestoEngine::Action> frameTasks;
  std::vector<KestoEngine::Action> executing;
  std::mutex postLock;  // guards postTasks only; never held while a task runs
  std::vector<KestoEngine::Action> postTasks;
  std::vector<KestoEngine::Action> nextFrameTasks;
  std::vector<DelayTime> delayTasks;
};

}  // namespace Corvath
