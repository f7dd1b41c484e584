/*
 * Wraps a SchedulerPass in a single instance made on demand, and sends routines to RAZEngine's
 * component instead of running them itself. Dispose empties the lists but keeps the instance for
 * another Initialize, while ShutDown deletes it.
 */
#include "engine/RAZScheduler.h"

#include <utility>

#include "engine/RAZEngine.h"
#include "engine/RAZTime.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"

namespace RazEngine::Modules {
namespace {

RAZScheduler*& TheInstance() {
  static RAZScheduler* impl = nullptr;
  return impl;
}

// The pass's clock, on the same 32-bit seconds as the due times that the frame clock gives.
double RealTimeNow() { return static_cast<float>(KestoEngine::Time::RealtimeSinceStartup()); }

}  // namespace

RAZScheduler::RAZScheduler() : pass(Corvath::SchedulerPass::Policy{}) {}

RAZScheduler& RAZScheduler::Instance() {
  static const bool registered = [] {
    KestoEngine::Shutdown::Register(&RAZScheduler::ShutDown);
    return true;
  }();
  (void)registered;
  RAZScheduler*& impl = TheInstance();
  if (!impl) {
    impl = new RAZScheduler();
    impl->Initialize();
  }
  return *impl;
}

void RAZScheduler::ShutDown() {
  RAZScheduler*& impl = TheInstance();
  if (!impl) return;
  // Emptied first: a task's captures may reach the scheduler while they are destroyed.
  impl->pass.Clear();
  // The pointer is nulled before the destructor runs, so nothing called from there can get the
  // dying instance.
  delete std::exchange(impl, nullptr);
}

void RAZScheduler::Dispose() {
  if (!isInitialized) return;
  // Cleared first, so a nested Dispose returns at once.
  isInitialized = false;
  RAZEngine::ExecuteStopAllCoroutines();
  pass.Clear();
}

Corvath::FrameListenerHandle RAZScheduler::AddFrameListener(KestoEngine::Action action) {
  return pass.AddFrameListener(std::move(action));
}

void RAZScheduler::RemoveFrameListener(const Corvath::FrameListenerHandle& handle) {
  pass.RemoveFrameListener(handle.get());
}

void RAZScheduler::Delay(KestoEngine::Action action, float seconds) {
  // The frame clock is fixed within a tick, so equal delays requested in one tick fall due
  // together: at 10.0 with 0.5 seconds, both are due at 10.5.
  const float due = RAZTime::GetFrameTime() + seconds;
  pass.DelayUntil(std::move(action), due);
}

KestoEngine::RoutineHandle RAZScheduler::RunCoroutine(KestoEngine::Routine routine) {
  return RAZEngine::ExecuteStartCoroutine(std::move(routine));
}

void RAZScheduler::Update() { pass.Run(&RealTimeNow); }

void RAZScheduler::Executing() { pass.Executing(); }

}  // namespace RazEngine::Modules
