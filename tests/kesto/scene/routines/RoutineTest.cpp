/*
 * Drives coroutine routines by hand-fed frames and checks when each wait resumes. A routine writes
 * to a log or counter owned by the test, so the state after each Frame call shows how far its body
 * has come. StartRoutine ties a routine to a component and returns a handle; stopping it or
 * destroying the component ends it. The variables passed by reference must outlive the routines
 * that write to them.
 */
#include "kesto/scene/SceneTestSupport.h"
#include "kesto/scene/routines/AsyncOperation.h"
#include "kesto/scene/routines/Routine.h"

namespace scene_test {
namespace {

using Lines = std::vector<std::string>;

// The log gets one line after each kind of wait, so its last entry names the wait that ended last.
// A null stop means the body runs to its end.
Routine Steps(std::vector<std::string>& out, bool* stop = nullptr) {
  out.push_back("start");
  co_await Wait::NextFrame();
  out.push_back("frame");
  co_await Wait::Seconds(1.0f);
  out.push_back("seconds");
  co_await Wait::FixedStep();
  out.push_back("fixed");
  co_await Wait::EndOfFrame();
  out.push_back("end");
  if (stop && *stop) co_return;
  co_await Wait::NextFrame();
  out.push_back("last");
}

TEST_F(SceneTest, ARoutineRunsAtOnceToItsFirstWaitAndThenByItsWaits) {
  auto o = SceneObject::Create("a");
  auto* c = o->AddComponent<Plain>();
  std::vector<std::string> out;
  RoutineHandle h = c->StartRoutine(Steps(out));
  EXPECT_EQ(out, (Lines{"start"}));
  Frame(0.25);
  EXPECT_EQ(out, (Lines{"start", "frame"}));
  Frame(0.5);
  Frame(0.4);  // 0.9 s after the wait began
  EXPECT_EQ(out.back(), "frame");
  // The wait has now seen 0.5 + 0.4 + 0.25 = 1.15 s, past its one second.
  Frame(0.25);
  EXPECT_EQ(out.back(), "seconds");
  Frame(0.1, 1);
  EXPECT_EQ(out, (Lines{"start", "frame", "seconds", "fixed", "end"}));
  // The body is held by its final NextFrame, so one more frame is needed.
  EXPECT_FALSE(h->IsDone());
  Frame();
  EXPECT_TRUE(h->IsDone());
  EXPECT_EQ(Routines::Waiting(), 0u);
}

Routine Forever(int& ticks) {
  while (true) {
    ++ticks;
    co_await Wait::NextFrame();
  }
}

TEST_F(SceneTest, RoutinesEndWithTheirComponentAndCanBeStopped) {
  auto o = SceneObject::Create("a");
  Ref<Plain> c = o->AddComponent<Plain>();  // a script would hold it like this
  int a = 0, b = 0;
  auto ha = c->StartRoutine(Forever(a));
  auto hb = c->StartRoutine(Forever(b));
  Frame();
  c->StopRoutine(ha);
  Frame();
  // Both counters reach 1 inside StartRoutine and 2 in the first frame; only b is counted again
  // after the stop.
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  DestroyImmediate(o.get());
  Frame();
  EXPECT_EQ(b, 3);
  EXPECT_TRUE(hb->IsDone());
  EXPECT_EQ(Routines::Waiting(), 0u);
  EXPECT_THROW(c->StartRoutine(Forever(a)), DestroyedObjectException);
}

Routine StopsItself(Component* owner, RoutineHandle* self, int& ticks) {
  while (true) {
    ++ticks;
    // The first tick runs inside StartRoutine, before the caller's handle is assigned, so the stop
    // has to wait for tick 2.
    if (ticks == 2) owner->StopRoutine(*self);
    co_await Wait::NextFrame();
  }
}

// cond and op are taken by value, so the coroutine keeps its own copies across its waits.
Routine WaitsFor(std::function<bool()> cond, Ref<AsyncOperation> op, Lines& out) {
  co_await Wait::Until(cond);
  out.push_back("cond");
  co_await Wait::For(op);
  out.push_back("op");
}

Routine Outer(Lines& out) {
  out.push_back("outer");
  co_await [](Lines& o) -> Routine {
    o.push_back("inner");
    co_await Wait::NextFrame();
    o.push_back("inner done");
  }(out);
  out.push_back("outer done");
}

TEST_F(SceneTest, RoutinesWaitForConditionsOperationsAndOtherRoutines) {
  auto o = SceneObject::Create("a");
  auto* c = o->AddComponent<Plain>();
  int ticks = 0;
  RoutineHandle self;
  self = c->StartRoutine(StopsItself(c, &self, ticks));
  bool ready = false;
  auto op = MakeRef<AsyncOperation>();
  Lines out;
  c->StartRoutine(WaitsFor([&] { return ready; }, op, out));
  Lines nested;
  c->StartRoutine(Outer(nested));
  Frame();
  Frame();
  EXPECT_EQ(ticks, 2);
  EXPECT_TRUE(self->IsDone());
  EXPECT_TRUE(out.empty());
  ready = true;
  Frame();
  EXPECT_EQ(out, (Lines{"cond"}));
  op->Finish();
  Frame();
  EXPECT_EQ(out, (Lines{"cond", "op"}));
  EXPECT_EQ(nested, (Lines{"outer", "inner", "inner done", "outer done"}));
}

TEST_F(SceneTest, ARoutineNeedsARunningOwner) {
  auto o = SceneObject::Create("a");
  auto* c = o->AddComponent<Plain>();
  o->SetActive(false);
  int ticks = 0;
  EXPECT_THROW(c->StartRoutine(Forever(ticks)), InvalidOperationException);
  // Forever(ticks) is made before StartRoutine refuses it, so a count of 0 shows that making a
  // routine runs none of its body.
  EXPECT_EQ(ticks, 0);
}

}  // namespace
}  // namespace scene_test
