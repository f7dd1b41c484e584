#include "kesto/scene/Component.h"

#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Component)
KESTO_DEFINE_TYPE(Behaviour)
KESTO_DEFINE_TYPE(ScriptComponent)

SceneObject* Component::GetSceneObject() const {
  CheckAlive();
  return owner_;
}

Transform* Component::GetTransform() const { return GetSceneObject()->GetTransform(); }

RoutineHandle Component::StartRoutine(Routine routine) {
  CheckAlive();
  if (!running_)
    throw InvalidOperationException(std::string("Routine couldn't be started because the ") +
                                    Type().name + " on '" + owner_->GetName() +
                                    "' is not active and enabled");
  return Routines::Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine) {
  if (routine && routine->owner_.TryGet() == this) Routines::Stop(routine.get());
}

void Component::StopAllRoutines() {
  auto list = std::move(routines_);
  routines_.clear();
  for (auto& r : list) Routines::Stop(r.get());
}

void Component::AtDestroy(Action undo) {
  CheckAlive();
  atDestroy_.push_back(std::move(undo));
}

void Behaviour::SetEnabled(bool on) {
  CheckAlive();
  if (enabled_ == on) return;
  enabled_ = on;
  Lifecycle::EnabledChanged(this);
}

void Behaviour::Describe(Fields<Behaviour>& fields) {
  fields.Add("enabled", &Behaviour::enabled_, "a disabled component gets no updates or events")
      .Method("SetEnabled", &Behaviour::SetEnabled);
}

}  // namespace KestoEngine
