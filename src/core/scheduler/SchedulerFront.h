// The static face that the main scheduler and the native bridge's dispatcher share: every call
// goes to the owner's process-wide pass, timed tasks on real time since start-up, and routines
// to the owner's scene object. `Owner` gives `static SchedulerPass& Pass()` (it may keep it
// private and befriend this) and `static Owner* Instance()`, which makes the object if needed.
#pragma once

#include <utility>

#include "core/scheduler/SchedulerPass.h"
#include "kesto/base/Time.h"
#include "kesto/scene/routines/Routine.h"

namespace Corvath {

template <class Owner>
class SchedulerFront {
 public:
  static FrameListenerHandle AddFrameListener(KestoEngine::Action action) {
    return Owner::Pass().AddFrameListener(std::move(action));
  }
  // See SchedulerPass::RemoveFrameListener for the errors.
  static void RemoveFrameListener(const FrameListenerHandle& handle) {
    Owner::Pass().RemoveFrameListener(handle.get());
  }
  // Any thread.
  static void PostTask(KestoEngine::Action action) { Owner::Pass().PostTask(std::move(action)); }
  // At the next pass (or the current one, when called before its tasks are gathered).
  static void Delay(KestoEngine::Action action) { Owner::Pass().Delay(std::move(action)); }
  // Due `seconds` of real time from now; negative is due at once.
  static void Delay(KestoEngine::Action action, float seconds) {
    Owner::Pass().DelayUntil(std::move(action),
                             KestoEngine::Time::RealtimeSinceStartup() + seconds);
  }
  // Starts the routine on the owner's object (made if needed).
  static KestoEngine::RoutineHandle RunCoroutine(KestoEngine::Routine routine) {
    return Owner::Instance()->StartRoutine(std::move(routine));
  }
};

}  // namespace Corvath
