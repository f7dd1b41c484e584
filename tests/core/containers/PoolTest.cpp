/*
 * Checks that pools and singletons hand out the same object again instead of making a new one, and
 * what ends that reuse. The pool tests follow objects through Get and Release, by address and by
 * the count of free entries. AllocationCounter is created only after a warm-up, so it measures
 * reuse and not the first growth. The singleton test runs the engine's shutdown itself, to see the
 * instance replaced.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Singleton.h"
#include "core/containers/ListPool.h"
#include "core/containers/ObjectPool.h"
#include "kesto/base/Shutdown.h"
#include "support/AllocationCounter.h"
#include "support/LogCapture.h"

namespace {

const char* const kDoubleRelease =
    "Internal error. Trying to destroy object that is already released to pool.";

struct Item {
  int uses = 0;
};

}  // namespace

TEST(ObjectPool, GetReusesReleasedObjectsAndRunsTheReleaseAction) {
  int released = 0;
  ObjectPool<Item> pool(ObjectPool<Item>::ReleaseAction([&](Item& item) {
    ++released;
    // The reset happens on release, so an object that went back with 3 uses is handed out with 0.
    item.uses = 0;
  }));
  Item* a = pool.Get();
  Item* b = pool.Get();
  EXPECT_NE(a, b);
  a->uses = 3;
  pool.Release(a);
  pool.Release(b);
  EXPECT_EQ(released, 2);
  EXPECT_EQ(pool.Get(), b);  // a stack: last in, first out
  Item* again = pool.Get();
  EXPECT_EQ(again, a);
  EXPECT_EQ(again->uses, 0);
  pool.Release(again);
  pool.Release(b);
}

// Pushing the top again would hand one object to two users: the second release is logged and
// dropped.
TEST(ObjectPool, ReleasingTheTopAgainIsLoggedAndIgnored) {
  corvath_test::LogCapture log;
  int released = 0;
  ObjectPool<Item> pool(ObjectPool<Item>::ReleaseAction([&](Item&) { ++released; }));
  Item* a = pool.Get();
  pool.Release(a);
  pool.Release(a);
  EXPECT_EQ(log.Count(kDoubleRelease), 1);
  EXPECT_EQ(released, 1);
  // One free entry means the second Release pushed nothing. The first Get below empties the pool
  // and the second has to make a new object.
  EXPECT_EQ(pool.CountInactive(), 1);
  Item* first = pool.Get();
  Item* second = pool.Get();
  EXPECT_NE(first, second);
  pool.Release(first);
  pool.Release(second);
}

TEST(ObjectPool, WarmGetAndReleaseAllocateNothing) {
  ObjectPool<Item> pool;
  // This first round makes the item and lets the pool grow its storage; the ten rounds below then
  // reuse both.
  pool.Release(pool.Get());
  corvath_test::AllocationCounter counter;
  for (int i = 0; i < 10; ++i) pool.Release(pool.Get());
  EXPECT_EQ(counter.Count(), 0);
}

TEST(ListPool, ListsComeBackEmptyWithTheirCapacity) {
  std::vector<std::string>* list = ListPool<std::string>::Get();
  EXPECT_TRUE(list->empty());
  list->assign(20, "x");
  const size_t capacity = list->capacity();
  ListPool<std::string>::Release(list);
  corvath_test::AllocationCounter counter;
  std::vector<std::string>* again = ListPool<std::string>::Get();
  EXPECT_EQ(again, list);
  EXPECT_TRUE(again->empty());
  EXPECT_EQ(again->capacity(), capacity);
  // The pushed string is empty and the list kept room for at least 20, so neither the element nor
  // the vector needs memory.
  again->push_back("");
  EXPECT_EQ(counter.Count(), 0);
  ListPool<std::string>::Release(again);
  // Each element type has its own pool.
  std::vector<int>* ints = ListPool<int>::Get();
  // The pointers have different types and are compared as plain addresses; the string list is
  // already back in its own pool.
  EXPECT_NE(static_cast<void*>(ints), static_cast<void*>(list));
  ListPool<int>::Release(ints);
}

TEST(Singleton, MadeOnceOnFirstUse) {
  struct Plain {
    int value = 7;
  };
  // A reference-counted type takes the same route as the plain struct, and the singleton holds
  // exactly one count on it.
  struct Counted : KestoEngine::RefCounted {};
  Plain* p = Corvath::Singleton<Plain>::Instance();
  EXPECT_EQ(p->value, 7);
  EXPECT_EQ(Corvath::Singleton<Plain>::Instance(), p);
  Counted* c = Corvath::Singleton<Counted>::Instance();
  EXPECT_EQ(Corvath::Singleton<Counted>::Instance(), c);
  EXPECT_EQ(c->RefCount(), 1);
  // The engine's shutdown ends it; the next use makes a new one.
  KestoEngine::Ref<Counted> held(c);
  KestoEngine::Shutdown::Run();
  // The singleton has dropped its count and only held remains. Holding the old object also keeps
  // its address from being reused, which the comparison below relies on.
  EXPECT_EQ(held->RefCount(), 1);
  EXPECT_NE(Corvath::Singleton<Counted>::Instance(), c);
}
