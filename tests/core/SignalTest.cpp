#include "core/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/AllocationCounter.h"

using namespace Corvath;
using KestoEngine::Ref;

namespace {

// A signal whose handlers write their names into a trace.
struct Fixture {
  Signal signal;
  std::string trace;

  Ref<SignalHandle> Add(char name, std::function<void()> also = {}) {
    return signal.Add(SignalDelegate([this, name, also](const SignalArgs&) {
      trace += name;
      if (also) also();
    }));
  }
  std::string Fire() {
    trace.clear();
    signal.Invoke({});
    return trace;
  }
};

}  // namespace

TEST(Signal, HandlersRunInAddOrderWithTheSameArray) {
  Signal signal;
  signal.Invoke({});  // never had a handler
  std::vector<const SignalArgs*> seen;
  std::string trace;
  auto record = [&](char name) {
    return SignalDelegate([&, name](const SignalArgs& args) {
      seen.push_back(&args);
      trace += name;
    });
  };
  SignalDelegate a = record('a');
  signal.Add(a);
  signal.Add(record('b'));
  signal.Add(a);
  const SignalArgs args{1, std::string("x")};
  signal.Invoke(args);
  EXPECT_EQ(trace, "aba");
  ASSERT_EQ(seen.size(), 3u);
  for (auto* p : seen) EXPECT_EQ(p, &args);
}

TEST(Signal, ClearKeepsTheListForLaterHandles) {
  Fixture f;
  auto a = f.Add('a');
  f.signal.Clear();
  EXPECT_EQ(f.Fire(), "");
  auto b = f.Add('b');
  EXPECT_EQ(f.Fire(), "b");
  // The handle from before Clear is no longer in the list: an error, and it keeps its fields.
  EXPECT_THROW(a->Dispose(), KestoEngine::InvalidOperationException);
  EXPECT_FALSE(a->IsDisposed());
  b->Dispose();
  EXPECT_TRUE(b->IsDisposed());
  b->Dispose();  // a second Dispose does nothing
  EXPECT_EQ(f.Fire(), "");
}

TEST(Signal, HandlerMayDisposeItselfDuringInvoke) {
  Fixture f;
  Ref<SignalHandle> b;
  f.Add('a');
  b = f.Add('b', [&] { b->Dispose(); });
  f.Add('c');
  EXPECT_EQ(f.Fire(), "abc");
  EXPECT_EQ(f.Fire(), "ac");
}

// The successor was taken before the call, so the removed handler runs once more; a removed
// node has no successor, so the walk ends there. The last count of that node is dropped during
// the call: the walk must keep it alive.
TEST(Signal, DisposingTheNextHandlerRunsItOnceAndEndsTheWalk) {
  Fixture f;
  Ref<SignalHandle> b;
  f.Add('a', [&] {
    if (b) {
      b->Dispose();
      b.reset();
    }
  });
  b = f.Add('b');
  f.Add('c');
  EXPECT_EQ(f.Fire(), "ab");
  EXPECT_EQ(f.Fire(), "ac");
}

TEST(Signal, ClearDuringInvokeRunsTheTakenSuccessorThenStops) {
  Fixture f;
  f.Add('a', [&] { f.signal.Clear(); });
  f.Add('b');
  f.Add('c');
  EXPECT_EQ(f.Fire(), "ab");
  EXPECT_EQ(f.Fire(), "");
}

TEST(Signal, HandlerAddedDuringInvokeRunsUnlessTheLastOneAddedIt) {
  Fixture f;
  bool added = false;
  f.Add('a', [&] {
    if (!added) f.Add('x'), added = true;
  });
  f.Add('b');
  EXPECT_EQ(f.Fire(), "abx");

  Fixture g;
  bool addedByLast = false;
  g.Add('a');
  g.Add('b', [&] {
    if (!addedByLast) g.Add('y'), addedByLast = true;
  });
  EXPECT_EQ(g.Fire(), "ab");
  EXPECT_EQ(g.Fire(), "aby");
}

TEST(Signal, AnExceptionEndsTheInvokeAndReachesTheCaller) {
  Fixture f;
  f.Add('a', [] { throw KestoEngine::ArgumentException("boom"); });
  f.Add('b');
  EXPECT_THROW(f.signal.Invoke({}), KestoEngine::ArgumentException);
  EXPECT_EQ(f.trace, "a");

  Signal nulls;
  nulls.Add(nullptr);
  EXPECT_THROW(nulls.Invoke({}), KestoEngine::NullReferenceException);
}

TEST(Signal, OwnerMayDestroyTheSignalDuringInvoke) {
  auto signal = std::make_unique<Signal>();
  int calls = 0;
  signal->Add(SignalDelegate([&](const SignalArgs&) { signal.reset(), ++calls; }));
  signal->Add(SignalDelegate([&](const SignalArgs&) { ++calls; }));
  signal->Invoke({});
  EXPECT_EQ(calls, 2);
}

TEST(Signal, InvokeAllocatesNothing) {
  Signal signal;
  int calls = 0;
  for (int i = 0; i < 100; ++i) signal.Add(SignalDelegate([&](const SignalArgs&) { ++calls; }));
  const SignalArgs args{1.5f};
  corvath_test::AllocationCounter counter;
  signal.Invoke(args);
  EXPECT_EQ(counter.Count(), 0);
  EXPECT_EQ(calls, 100);
}

// A handler that fires its own signal again. The outer walk has taken c as its successor when the
// inner walk removes c and the last handle drops it: c must stay valid until the outer walk ends.
TEST(Signal, NestedInvokeKeepsRemovedNodesUntilTheOuterWalkEnds) {
  Fixture f;
  Ref<SignalHandle> c;
  int depth = 0;
  bool nested = false;
  f.Add('a');
  f.Add('b', [&] {
    if (depth == 0 && !std::exchange(nested, true)) {
      ++depth;
      f.signal.Invoke({});
      --depth;
    } else if (depth > 0 && c) {
      c->Dispose();
      c.reset();
    }
  });
  c = f.Add('c');
  EXPECT_EQ(f.Fire(), "ababcc");
  EXPECT_EQ(f.Fire(), "ab");
}

TEST(Signal, HandlersReadBoxedArguments) {
  Signal signal;
  std::string seen;
  signal.Add(SignalDelegate([&](const SignalArgs& args) {
    seen = args[0].text + std::to_string(static_cast<int>(args[1].number));
  }));
  signal.Invoke({std::string("id"), 7});
  EXPECT_EQ(seen, "id7");
}
