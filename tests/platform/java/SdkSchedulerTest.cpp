// The bridge's dispatcher: its differences from the main scheduler, its construction, and the
// one that stays when a scene load brings another.
#include <thread>

#include "core/SceneFixture.h"
#include "platform/java/SdkScheduler.h"
#include "support/LogCapture.h"

namespace {

using namespace KestoEngine;
using Corvath::SdkScheduler;

class SdkSchedulerTest : public core_test::SceneFixture {};

TEST_F(SdkSchedulerTest, FailuresAreDroppedSilently) {
  SdkScheduler::CheckInstance();
  corvath_test::LogCapture log;
  int listener = 0, after = 0;
  SdkScheduler::AddFrameListener(Action([&] {
    ++listener;
    throw InvalidOperationException("once");
  }));
  SdkScheduler::PostTask(Action([] { throw InvalidOperationException("task"); }));
  SdkScheduler::PostTask(Action([&] { ++after; }));
  Frame();
  Frame();
  EXPECT_EQ(listener, 1);  // unlinked after its first failure
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SdkSchedulerTest, AnswersFromOtherThreadsRunInOnePassInTheirOrder) {
  SdkScheduler::CheckInstance();
  std::vector<int> order;
  std::thread java([&] {
    for (int i = 0; i < 3; ++i) SdkScheduler::PostTask(Action([&order, i] { order.push_back(i); }));
  });
  java.join();
  EXPECT_TRUE(order.empty());
  Frame();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(SdkSchedulerTest, TheFirstDispatcherDropsWhatCameBeforeIt) {
  int early = 0;
  SdkScheduler::PostTask(Action([&] { ++early; }));
  Frame();
  EXPECT_EQ(early, 0);  // no dispatcher, no pass
  SdkScheduler::CheckInstance();
  Frame();
  EXPECT_EQ(early, 0);
}

TEST_F(SdkSchedulerTest, AReloadedSceneKeepsTheRunningDispatcherAndItsAnswers) {
  SceneManager::Register("first", [] {
    Ref<SceneObject> o = SceneObject::CreateDetached("SdkScheduler");
    o->AddComponent<SdkScheduler>();
    return std::vector<Ref<SceneObject>>{o};
  });
  SceneManager::LoadSceneNow("first");
  Frame();
  SdkScheduler* running = SdkScheduler::Instance();
  int answers = 0, listener = 0;
  SdkScheduler::AddFrameListener(Action([&] { ++listener; }));
  SdkScheduler::PostTask(Action([&] { ++answers; }));
  SceneManager::LoadSceneNow("first");  // a restart brings the first scene again
  Frame();
  Frame();
  EXPECT_EQ(SdkScheduler::Instance(), running);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(listener, 2);  // one pass a frame, not two
}

}  // namespace
