/*
 * Drives a SchedulerPass directly, without a scene or the Scheduler object, passing the clock
 * function to each Run. Listeners stay for later passes while tasks are used up by one, and the
 * traces and call counts are built on that difference. The tests cover the policy that drops
 * failing listeners, allocation in a warm pass, and how often the clock is read.
 */
#include "core/scheduler/SchedulerPass.h"

#include <gtest/gtest.h>

#include <string>

#include "support/AllocationCounter.h"
#include "support/LogCapture.h"

using Corvath::SchedulerPass;
using KestoEngine::Action;

namespace {

double Zero() { return 0; }

int clockReads = 0;
double CountedZero() {
  ++clockReads;
  return 0;
}

}  // namespace

// The native bridge's dispatcher unlinks a failing listener and drops every failure silently.
TEST(SchedulerPass, TheDroppingPolicyUnlinksFailingListenersWithoutALog) {
  corvath_test::LogCapture log;
  SchedulerPass pass(SchedulerPass::Policy{.logFailures = false, .dropFailedListeners = true});
  std::string trace;
  Corvath::FrameListenerHandle self;
  self = pass.AddFrameListener(Action([&] {
    trace += "s";
    // The handle is captured by reference because it is assigned only after AddFrameListener
    // returns. The listener is already unlinked when it throws, so dropping it as failed must not
    // unlink it twice or stop the walk.
    pass.RemoveFrameListener(self.get());  // removed itself, then throws
    throw KestoEngine::Exception("s");
  }));
  pass.AddFrameListener(Action([&] {
    trace += "f";
    throw KestoEngine::Exception("f");
  }));
  pass.AddFrameListener(Action([&] { trace += "k"; }));
  pass.Delay(Action([&] {
    trace += "t";
    throw KestoEngine::Exception("t");
  }));
  pass.Run(&Zero);
  pass.Run(&Zero);
  // The first pass gives "sfkt", the second only "k": both failing listeners and the task are
  // gone.
  EXPECT_EQ(trace, "sfktk");
  EXPECT_EQ(pass.FrameListenerCount(), 1);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(SchedulerPass, AWarmPassOverAThousandListenersAllocatesNothing) {
  SchedulerPass pass(SchedulerPass::Policy{});
  int calls = 0;
  for (int i = 0; i < 1000; ++i) pass.AddFrameListener(Action([&] { ++calls; }));
  Action task([&] { ++calls; });
  auto handIn = [&] {
    pass.PostTask(task);
    pass.Delay(task);
    // A due time of -1 has already passed on a clock that reads 0, so the timed task runs in the
    // very next pass.
    pass.DelayUntil(task, -1);
  };
  handIn();
  pass.Run(&Zero);  // warms the lists' capacity
  // Handed in before the counter starts, so only the pass itself is measured.
  handIn();
  corvath_test::AllocationCounter counter;
  pass.Run(&Zero);
  EXPECT_EQ(counter.Count(), 0);
  // Each pass makes 1000 listener calls and 3 task calls, and 2 * 1003 = 2006.
  EXPECT_EQ(calls, 2006);
}

TEST(SchedulerPass, TheClockIsReadOnlyWhenTimedTasksWait) {
  SchedulerPass pass(SchedulerPass::Policy{});
  pass.AddFrameListener(Action([] {}));
  pass.Delay(Action([] {}));
  clockReads = 0;
  pass.Run(&CountedZero);
  EXPECT_EQ(clockReads, 0);
  pass.DelayUntil(Action([] {}), 5);
  pass.DelayUntil(Action([] {}), 6);
  pass.Run(&CountedZero);
  // Two tasks are waiting, due at 5 and 6, but a single reading serves both.
  EXPECT_EQ(clockReads, 1);
}
