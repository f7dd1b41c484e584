#include "platform/java/SdkScheduler.h"

#include <utility>

#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/java/Java.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"

namespace Corvath {
namespace {

KestoEngine::Handle<SdkScheduler>& TheInstance() {
  static KestoEngine::Handle<SdkScheduler> instance;
  return instance;
}

}  // namespace

KESTO_DEFINE_TYPE(SdkScheduler)

SchedulerPass& SdkScheduler::Pass() {
  // Never freed: a Java thread may still post while the process exits.
  static SchedulerPass* pass = [] {
    auto* p = new SchedulerPass(SchedulerPass::Policy{false, true});
    KestoEngine::Shutdown::Register([p] {
      // The back end goes first: its threads may still be answering, into these lists.
      KestoEngine::Java::SetBackend(nullptr);
      p->Clear();
      TheInstance().reset();
    });
    return p;
  }();
  return *pass;
}

SdkScheduler* SdkScheduler::Instance() {
  CheckInstance();
  return TheInstance().TryGet();
}

void SdkScheduler::CheckInstance() {
  if (TheInstance()) return;
  auto object = KestoEngine::SceneObject::Create("Scheduler");
  object->AddComponent<SdkScheduler>();
  KestoEngine::SceneManager::DontDestroyOnLoad(object.get());
}

void SdkScheduler::OnCreate() {
  if (TheInstance()) {
    // A second dispatcher would run a second pass and, being new, drop the pending answers.
    duplicate_ = true;
    KestoEngine::Destroy(GetSceneObject());
    return;
  }
  TheInstance() = this;
  Pass().Clear();
  KestoEngine::SceneManager::DontDestroyOnLoad(GetSceneObject());
}

void SdkScheduler::OnUpdate() {
  if (!duplicate_) Pass().Run(&KestoEngine::Time::RealtimeSinceStartup);
}

void SdkScheduler::OnDestroy() {
  if (duplicate_) return;
  TheInstance().reset();
  Pass().Clear();
}

}  // namespace Corvath
