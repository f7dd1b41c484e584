/*
 * Gives components access to their owner, routines bound to their lifetime, and the enabled
 * switch. The owner pointer decides whether scene calls work, and the running flag whether a
 * routine may start. Repeating calls are a coroutine started as an active-only routine, so it ends
 * when the component is switched off.
 */
#include "kesto/scene/Component.h"

#include <algorithm>
#include <cmath>

#include "kesto/base/Log.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Component)

std::string Component::ToString() const {
  return (owner_ ? owner_->GetName() : GetName()) + " (" + Type().name + ")";
}
KESTO_DEFINE_TYPE(Behaviour)
KESTO_DEFINE_TYPE(ScriptComponent)

SceneObject* Component::GetSceneObject() const {
  if (!owner_) ThrowDestroyed();
  return owner_;
}

Transform* Component::GetTransform() const { return GetSceneObject()->GetTransform(); }

RoutineHandle Component::StartRoutine(Routine routine) {
  CheckAlive();
  if (!running_)
    throw InvalidOperationException(
        std::string("Routine couldn't be started because the ") + Type().name + " on '" +
        (owner_ ? owner_->GetName() : std::string()) + "' is not active and enabled");
  return Routines::Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine) {
  // A null handle, or a routine that belongs to another component, is ignored.
  if (routine && routine->owner_.TryGet() == this) Routines::Stop(routine.get());
}

void Component::StopAllRoutines() {
  // The list is moved out first, so changes to routines_ during a stop cannot upset the loop.
  auto list = std::move(routines_);
  routines_.clear();
  for (auto& r : list) Routines::Stop(r.get());
}

RoutineHandle Component::StartRoutineWhileActive(Routine routine) {
  RoutineHandle r = StartRoutine(std::move(routine));
  if (r) r->activeOnly_ = true;
  return r;
}

void Component::StopActiveOnlyRoutines() {
  for (auto& r : routines_)
    if (r->activeOnly_) Routines::Stop(r.get());
}

void Component::AtDestroy(Action undo) {
  CheckAlive();
  atDestroy_.push_back(std::move(undo));
}

void Behaviour::SetEnabled(bool on) {
  CheckAlive();
  // Setting the same value again must not reach Lifecycle, as nothing has changed.
  if (enabled_ == on) return;
  enabled_ = on;
  Lifecycle::EnabledChanged(this);
}

namespace {

// Each due time follows the last by the rate, so the calls keep their pace; after a long frame
// the missed ones are dropped rather than run back to back.
Routine RepeatCalls(std::function<bool()> call, double first, double rate) {
  double due = Routines::GameTime() + first;
  while (true) {
    co_await Wait::Seconds(static_cast<float>(due - Routines::GameTime()));
    bool more = true;
    // The catch sits inside the loop and more stays true, so a call that throws does not end the
    // repetition.
    try {
      more = call();
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
    if (!more) co_return;
    const double now = Routines::GameTime();
    // With rate 1 and a call due at 5 that runs at 5.3, the next is due at 6, not 6.3. If it runs
    // at 7.5, then 6 has already passed and the next is due at 8.5.
    due += rate;
    if (due <= now) due = now + rate;
  }
}

}  // namespace

RoutineHandle ScriptComponent::InvokeRepeating(std::function<bool()> call, float time,
                                               float repeatRate) {
  CheckAlive();
  // Written as a negation so that NaN is refused along with zero and negative rates.
  if (!(repeatRate > 0) || std::isinf(repeatRate))
    throw ArgumentOutOfRangeException("InvokeRepeating: the repeat rate must be above 0 seconds");
  if (std::isnan(time)) throw ArgumentException("InvokeRepeating: the first delay is not a number");
  if (!IsActiveAndEnabled())
    throw InvalidOperationException(std::string("InvokeRepeating: the ") + Type().name + " on '" +
                                    (OwnerOrNull() ? OwnerOrNull()->GetName() : std::string()) +
                                    "' is not active and enabled");
  // A negative first delay counts as 0.
  return StartRoutineWhileActive(RepeatCalls(std::move(call), std::max(0.0f, time), repeatRate));
}

void Behaviour::Describe(Fields<Behaviour>& fields) {
  fields.Add("enabled", &Behaviour::enabled_, "a disabled component gets no updates or events")
      .Method("SetEnabled", &Behaviour::SetEnabled);
}

}  // namespace KestoEngine
