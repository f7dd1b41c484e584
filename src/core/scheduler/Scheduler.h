// The main thread's general-purpose scheduler. Its state is process-wide: frame listeners,
// posted tasks (the one entry for other threads), next-frame tasks and timed tasks on real time
// since start-up, run by one pass a frame of every live Scheduler component; and timed routines
// on its own persistent scene object "Scheduler", made on the first read of Instance. Until some
// Scheduler component exists, listeners and tasks wait and nothing runs. Real time is the
// engine's (Time::RealtimeSinceStartup), so a stepped run repeats exactly.
#pragma once

#include "core/scheduler/SchedulerFront.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/scene/Component.h"

namespace Corvath {

class Scheduler final : public KestoEngine::ScriptComponent, public SchedulerFront<Scheduler> {
  KESTO_TYPE(Scheduler, KestoEngine::ScriptComponent)

 public:
  Scheduler() = default;

  // Makes the object on first read, and again after it was destroyed.
  static Scheduler* Instance();
  static void CheckInstance();

  static void StopShcCoroutine(const KestoEngine::RoutineHandle& routine);
  static void Clear();
  static void Executing();

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  friend SchedulerFront<Scheduler>;
  static SchedulerPass& Pass();
};

}  // namespace Corvath
