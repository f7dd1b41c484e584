// The native bridge's main-thread dispatcher: the pass of the main scheduler over lists of its
// own, with two differences. A frame listener that throws is unlinked, and a task that throws
// is skipped; neither is logged. Java's listener proxies post here from their threads; the
// answers reach the scripts in the dispatcher's next pass.
//
// The first scene carries one dispatcher. Its first construction drops whatever Java posted
// before it existed. A scene load that brings another (a restart reloads the first scene) keeps
// the one that runs: the newcomer removes itself and the lists stay as they are.
#pragma once

#include "core/scheduler/SchedulerFront.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/scene/Component.h"

namespace Corvath {

class SdkScheduler final : public KestoEngine::ScriptComponent,
                           public SchedulerFront<SdkScheduler> {
  KESTO_TYPE(SdkScheduler, KestoEngine::ScriptComponent)

 public:
  SdkScheduler() = default;

  // Makes a persistent object "Scheduler" with a dispatcher when there is none.
  static SdkScheduler* Instance();
  static void CheckInstance();

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  friend SchedulerFront<SdkScheduler>;
  static SchedulerPass& Pass();
  bool duplicate_ = false;
};

}  // namespace Corvath
