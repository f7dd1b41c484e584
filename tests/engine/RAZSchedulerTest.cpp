#include "engine/RAZScheduler.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "support/LogCapture.h"

namespace engine_test {
namespace {

class RAZSchedulerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LaunchHostDriven();
  }
  Action Note(std::string text, std::function<void()> also = {}) {
    return Action([this, text, also] {
      done += text;
      if (also) also();
    });
  }
  // One engine tick; what ran in it.
  std::string Tick() {
    done.clear();
    RAZEngine::ExecuteUpdate();
    return done;
  }
  RAZScheduler& scheduler = RAZScheduler::Instance();
  std::string done;
};

// Real time is read for the due check after the listeners, so a zero delay handed in by a
// listener is due in the same pass; one handed in by a task waits for the next.
TEST_F(RAZSchedulerTest, AZeroDelayFromAListenerRunsInTheSamePass) {
  bool first = true;
  scheduler.AddFrameListener(Note("L", [&] {
    if (!std::exchange(first, false)) return;
    scheduler.Delay(Note("z", [&] { scheduler.Delay(Note("n"), 0); }), 0);
  }));
  EXPECT_EQ(Tick(), "Lz");
  EXPECT_EQ(Tick(), "Ln");
  EXPECT_EQ(Tick(), "L");
}

// The due time counts from the frame clock, which holds the reading of the last tick; the check
// reads real time.
TEST_F(RAZSchedulerTest, DueTimesCountFromTheFrameClockAndFallDueOnRealTime) {
  Advance(1);
  Tick();
  EXPECT_EQ(RAZTime::GetFrameTime(), 0.5f);
  scheduler.Delay(Note("a"), 1.0f);  // due at 1.5
  Advance(2);                        // real time 1.5, frame clock still 0.5
  scheduler.Delay(Note("b"), 1.0f);  // due at 1.5 as well, not 2.5
  scheduler.Delay(Note("c"), 1.5f);  // due at 2.0
  EXPECT_EQ(Tick(), "ab");
  EXPECT_EQ(scheduler.DelayTaskCount(), 1u);
  EXPECT_EQ(Tick(), "");
  Advance(1);
  EXPECT_EQ(Tick(), "c");
}

TEST_F(RAZSchedulerTest, FailuresAreLoggedAndThePassGoesOn) {
  corvath_test::LogCapture log;
  scheduler.AddFrameListener(Note("f", [] { throw InvalidOperationException("listener broke"); }));
  scheduler.AddFrameListener(Note("k"));
  scheduler.Delay(Note("t", [] { throw ArgumentException("task broke"); }), -1);
  scheduler.Delay(Note("u"), -1);
  EXPECT_EQ(Tick(), "fktu");
  EXPECT_EQ(Tick(), "fk");
  EXPECT_EQ(log.Count("listener broke"), 2);
  EXPECT_EQ(log.Count("task broke"), 1);
}

TEST_F(RAZSchedulerTest, RemovingAHandleTwiceOrANullHandleFails) {
  Corvath::FrameListenerHandle handle = scheduler.AddFrameListener(Note("L"));
  scheduler.RemoveFrameListener(handle);
  EXPECT_EQ(Tick(), "");
  EXPECT_THROW(scheduler.RemoveFrameListener(handle), InvalidOperationException);
  EXPECT_THROW(scheduler.RemoveFrameListener(nullptr), ArgumentNullException);
}

}  // namespace
}  // namespace engine_test
