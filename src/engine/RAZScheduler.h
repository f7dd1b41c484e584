// The engine facade's scheduler: frame listeners and timed tasks, run by one pass inside each
// engine tick (and only while the engine runs), plus timed routines on the facade's object
// "RAZEngine". It runs the main scheduler's pass with the same failure handling; it takes no
// posted or next-frame tasks, so those steps of the pass find nothing.
//
// Timed tasks are due at the frame clock (RAZTime::GetFrameTime) plus their delay, and a pass
// compares that with real time read once, after the listeners. DisposeEngine empties every list,
// which drops the listeners and tasks of every user; a handle kept from before then fails to
// remove.
#pragma once

#include "core/scheduler/SchedulerPass.h"
#include "kesto/scene/routines/Routine.h"

namespace RazEngine {
class RAZEngine;
}

namespace RazEngine::Modules {

class RAZScheduler {
 public:
  // The one instance, made (and marked initialised) on first read. Lives until the engine's
  // shutdown; the next read after that makes a fresh one.
  static RAZScheduler& Instance();

  bool IsInitialized() const noexcept { return isInitialized; }
  void Initialize() noexcept { isInitialized = true; }
  // Only while initialised: clears the flag, stops every routine on the facade's object, then
  // empties the lists. A listener or task that is running when this is called finishes normally.
  void Dispose();

  Corvath::FrameListenerHandle AddFrameListener(KestoEngine::Action action);
  // A null handle throws ArgumentNullException; one no longer listed (removed, or dropped by
  // Dispose) throws InvalidOperationException.
  void RemoveFrameListener(const Corvath::FrameListenerHandle& handle);
  // Due `seconds` after the frame clock; 0 or less from a frame listener runs in the same pass.
  void Delay(KestoEngine::Action action, float seconds);
  // RAZEngine::ExecuteStartCoroutine: null when the facade's object is absent.
  KestoEngine::RoutineHandle RunCoroutine(KestoEngine::Routine routine);

  // One pass; the engine tick calls it.
  void Update();
  // The pass's last step alone: runs and empties the run list.
  void Executing();

  int FrameListenerCount() const noexcept { return pass.FrameListenerCount(); }
  size_t DelayTaskCount() const noexcept { return pass.DelayTaskCount(); }

 private:
  RAZScheduler();
  static void ShutDown();

  Corvath::SchedulerPass pass;
  bool isInitialized = false;
};

}  // namespace RazEngine::Modules
