#include "core/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

#include "core/SceneFixture.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/routines/Routine.h"
#include "support/LogCapture.h"

namespace core_test {
namespace {

using Corvath::FrameListenerHandle;
using Corvath::Scheduler;

class SchedulerTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Scheduler::Instance();
  }
  Action Note(std::string text, std::function<void()> also = {}) {
    return Action([this, text, also] {
      trace += text;
      if (also) also();
    });
  }
  std::string Pass() {
    trace.clear();
    Frame();
    return trace;
  }
  std::string trace;
};

TEST_F(SceneFixture, NothingRunsUntilTheSchedulerObjectIsMade) {
  int runs = 0;
  Scheduler::AddFrameListener(Action([&] { ++runs; }));
  Scheduler::Delay(Action([&] { ++runs; }));
  Frame();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(SceneObject::Find("Scheduler"), nullptr);
  Scheduler* s = Scheduler::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetSceneObject()->GetName(), "Scheduler");
  EXPECT_EQ(s->GetSceneObject()->GetScene(), SceneManager::Persistent());
  EXPECT_EQ(Scheduler::Instance(), s);
  Frame();
  EXPECT_EQ(runs, 2);
}

// Listeners first; then posted, next-frame and due timed tasks, each in hand-in order. Work
// handed in by a listener runs in the same pass, work handed in by a task at the next one.
TEST_F(SchedulerTest, OnePassRunsListenersThenTasksInKindOrder) {
  Scheduler::Delay(Note("T1"), -1.0f);
  Scheduler::Delay(Note("N1"));
  Scheduler::PostTask(Note("P1"));
  bool once = true;
  Scheduler::AddFrameListener(Note("L", [&] {
    if (!once) return;
    once = false;
    Scheduler::Delay(Note("T2"), 0.0f);
    Scheduler::Delay(Note("N2"));
    Scheduler::PostTask(Note("P2", [this] {
      Scheduler::Delay(Note("n"));
      Scheduler::PostTask(Note("p"));
      Scheduler::Delay(Note("t"), 0.0f);
    }));
  }));
  EXPECT_EQ(Pass(), "LP1P2N1N2T1T2");
  EXPECT_EQ(Pass(), "Lpnt");
  EXPECT_EQ(Pass(), "L");
}

TEST_F(SchedulerTest, TimedTasksRunWhenDueAndKeepTheirOrder) {
  Scheduler::Delay(Note("a"), 1.0f);
  Scheduler::Delay(Note("b"), 2.0f);
  Scheduler::Delay(Note("c"), 1.0f);
  Scheduler::Delay(Note("nan"), std::nanf(""));
  Advance(3);  // 1.5 s
  EXPECT_EQ(Pass(), "ac");
  Advance(1);  // exactly due
  EXPECT_EQ(Pass(), "b");
  Advance(1000);
  EXPECT_EQ(Pass(), "");  // a due time that is not a number never comes
}

TEST_F(SchedulerTest, ListenerRemovalDuringTheWalk) {
  FrameListenerHandle a, b, c;
  a = Scheduler::AddFrameListener(Note("a", [&] {
    if (a) Scheduler::RemoveFrameListener(std::exchange(a, nullptr));
  }));
  b = Scheduler::AddFrameListener(Note("b", [&] {
    // Removes the next one and drops the last count of it: the walk still holds it.
    if (c) Scheduler::RemoveFrameListener(std::exchange(c, nullptr));
  }));
  c = Scheduler::AddFrameListener(Note("c"));
  Scheduler::AddFrameListener(Note("d"));
  EXPECT_EQ(Pass(), "abc");  // c was taken as successor, then the walk ended
  EXPECT_EQ(Pass(), "bd");

  EXPECT_THROW(Scheduler::RemoveFrameListener(nullptr), KestoEngine::ArgumentNullException);
  Scheduler::RemoveFrameListener(b);
  EXPECT_THROW(Scheduler::RemoveFrameListener(b), KestoEngine::InvalidOperationException);
  EXPECT_EQ(Pass(), "d");
}

TEST_F(SchedulerTest, ListenersAddedDuringTheWalk) {
  bool added = false;
  Scheduler::AddFrameListener(Note("a", [&] {
    if (!std::exchange(added, true)) Scheduler::AddFrameListener(Note("x"));
  }));
  Scheduler::AddFrameListener(Note("b"));
  EXPECT_EQ(Pass(), "abx");

  // Added by the listener that is last when it runs: its successor was already taken as none.
  Scheduler::Clear();
  bool addedByLast = false;
  Scheduler::AddFrameListener(Note("a"));
  Scheduler::AddFrameListener(Note("b", [&] {
    if (!std::exchange(addedByLast, true)) Scheduler::AddFrameListener(Note("y"));
  }));
  EXPECT_EQ(Pass(), "ab");
  EXPECT_EQ(Pass(), "aby");
}

TEST_F(SchedulerTest, ClearFromAListenerEndsThePassAfterTheTakenSuccessor) {
  Scheduler::Delay(Note("N"));
  Scheduler::AddFrameListener(Note("a", [] { Scheduler::Clear(); }));
  Scheduler::AddFrameListener(Note("b"));
  Scheduler::AddFrameListener(Note("c"));
  EXPECT_EQ(Pass(), "ab");
  EXPECT_EQ(Pass(), "");
}

// The clearing task keeps running on its own state after the run list that held it is gone.
TEST_F(SchedulerTest, ClearFromATaskDropsTheRestAndTheRunningTaskSurvives) {
  auto state = std::make_shared<std::string>("alive");
  Scheduler::Delay(Note("1"));
  Scheduler::Delay(Action([this, state] {
    Scheduler::Clear();
    trace += *state;
  }));
  state.reset();
  Scheduler::Delay(Note("3"));
  EXPECT_EQ(Pass(), "1alive");
  EXPECT_EQ(Pass(), "");
}

TEST_F(SchedulerTest, FailuresAreLoggedAndThePassGoesOn) {
  corvath_test::LogCapture log;
  Scheduler::AddFrameListener(Note("L", [] { throw KestoEngine::InvalidOperationException("l"); }));
  Scheduler::AddFrameListener(Note("M"));
  Scheduler::Delay(Note("1", [] { throw KestoEngine::ArgumentException("t"); }));
  Scheduler::Delay(Action());  // null: fails when invoked
  Scheduler::Delay(Note("2"));
  EXPECT_EQ(Pass(), "LM12");
  EXPECT_EQ(log.Count("InvalidOperationException: l"), 1);
  EXPECT_EQ(log.Count("ArgumentException: t"), 1);
  EXPECT_EQ(log.Count("NullReferenceException"), 1);
  EXPECT_EQ(Pass(), "LM");  // the listener stays, the tasks are gone
  EXPECT_EQ(log.Count("InvalidOperationException: l"), 2);
}

TEST_F(SchedulerTest, PostTaskFromOtherThreads) {
  std::atomic<int> runs{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 250; ++i) Scheduler::PostTask(Action([&] { ++runs; }));
    });
  for (auto& t : threads) t.join();
  Frame();
  EXPECT_EQ(runs, 1000);
}

Routine Ticks(int& ticks) {
  while (true) {
    ++ticks;
    co_await Wait::NextFrame();
  }
}

TEST_F(SceneFixture, RoutinesRunOnTheSchedulerObjectAndDieWithIt) {
  int ticks = 0;
  RoutineHandle h = Scheduler::RunCoroutine(Ticks(ticks));
  ASSERT_NE(SceneObject::Find("Scheduler"), nullptr);
  Frame();
  EXPECT_EQ(ticks, 2);
  Scheduler::StopShcCoroutine(h);
  Frame();
  EXPECT_EQ(ticks, 2);

  // Destroying the object empties the lists; the next use makes a fresh object.
  int runs = 0;
  Scheduler::AddFrameListener(Action([&] { ++runs; }));
  Scheduler* first = Scheduler::Instance();
  DestroyImmediate(first->GetSceneObject());
  Scheduler::RunCoroutine(Ticks(ticks));
  EXPECT_NE(Scheduler::Instance(), nullptr);
  Frame();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(ticks, 4);
}

}  // namespace
}  // namespace core_test
