#include "core/scheduler/Scheduler.h"

#include <utility>

#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"

namespace Corvath {
namespace {

KestoEngine::Handle<Scheduler>& TheInstance() {
  static KestoEngine::Handle<Scheduler> instance;
  return instance;
}

}  // namespace

KESTO_DEFINE_TYPE(Scheduler)

SchedulerPass& Scheduler::Pass() {
  // Never freed: another thread may still post while the process exits. The engine's shutdown
  // empties it.
  static SchedulerPass* pass = [] {
    auto* p = new SchedulerPass(SchedulerPass::Policy{});
    KestoEngine::Shutdown::Register([p] {
      p->Clear();
      TheInstance().reset();
    });
    return p;
  }();
  return *pass;
}

Scheduler* Scheduler::Instance() {
  CheckInstance();
  return TheInstance().TryGet();
}

void Scheduler::CheckInstance() {
  if (TheInstance()) return;
  KestoEngine::Ref<KestoEngine::SceneObject> object = KestoEngine::SceneObject::Create("Scheduler");
  auto* component = object->AddComponent<Scheduler>();
  KestoEngine::SceneManager::DontDestroyOnLoad(object.get());
  TheInstance() = component;
}

void Scheduler::StopShcCoroutine(const KestoEngine::RoutineHandle& routine) {
  Instance()->StopRoutine(routine);
}

void Scheduler::Clear() { Pass().Clear(); }

void Scheduler::Executing() { Pass().Executing(); }

void Scheduler::OnCreate() { KestoEngine::SceneManager::DontDestroyOnLoad(GetSceneObject()); }

void Scheduler::OnUpdate() { Pass().Run(&KestoEngine::Time::RealtimeSinceStartup); }

void Scheduler::OnDestroy() { Pass().Clear(); }

}  // namespace Corvath
