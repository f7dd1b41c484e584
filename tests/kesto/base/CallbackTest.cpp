/*
 * Checks callbacks as ordered lists of entries: they are joined with +, cut with -, compared and
 * called. Equality of entries decides what - finds, so the tests cover closures, which are
 * distinct on each creation, and bound members, which are equal when target and member match. The
 * last tests cover a list replaced while it runs and a call on an empty one.
 */
#include "kesto/base/Callback.h"

#include <gtest/gtest.h>

#include <string>

using namespace KestoEngine;

namespace {

struct Counter : RefCounted {
  int hits = 0;
  void Hit() { ++hits; }
  void Twice() { hits += 2; }
};

using Text = Callback<struct TextTag, void(std::string&)>;

Text Append(const char* s) {
  return Text([s](std::string& out) { out += s; });
}

}  // namespace

TEST(Callback, CombineRunsInOrderAndReturnsTheLastResult) {
  using IntFn = Callback<struct IntTag, int(int)>;
  IntFn a([](int x) { return x + 1; });
  IntFn b([](int x) { return x * 10; });
  // Each entry gets the original 3, not the previous result: a gives 4, which is dropped, and b
  // gives 30.
  EXPECT_EQ((a + b)(3), 30);
  EXPECT_EQ((b + a)(3), 4);
  EXPECT_EQ((IntFn() + a)(1), 2);
}

TEST(Callback, RemovalTakesTheLastOccurrenceOfTheRun) {
  Text a = Append("a"), b = Append("b"), c = Append("c");
  // The list is ababc; taking away a + b cuts the second ab and leaves abc, while a + c isn't
  // there as a run, so nothing goes.
  Text all = a + b + a + b + c;
  struct Case {
    Text removed;
    std::string left;
  } cases[] = {
      {a, "abbc"},      {a + b, "abc"},         {b + a, "abc"}, {c, "abab"},
      {a + c, "ababc"}, {Append("a"), "ababc"},  // an equal-looking closure is another entry
  };
  for (auto& k : cases) {
    std::string out;
    (all - k.removed)(out);
    EXPECT_EQ(out, k.left);
  }
  EXPECT_FALSE(a - a);
  EXPECT_FALSE((a + b) - (a + b));
  EXPECT_EQ(a - Text(), a);
}

TEST(Callback, BoundMembersCompareByTargetAndMember) {
  Ref<Counter> one = MakeRef<Counter>(), two = MakeRef<Counter>();
  auto hit1 = Action::Bind<&Counter::Hit>(one.get());
  EXPECT_EQ(hit1, Action::Bind<&Counter::Hit>(one.get()));
  EXPECT_FALSE(hit1 == Action::Bind<&Counter::Hit>(two.get()));
  EXPECT_FALSE(hit1 == Action::Bind<&Counter::Twice>(one.get()));
  Action both = hit1 + Action::Bind<&Counter::Twice>(one.get());
  both();
  EXPECT_EQ(one->hits, 3);
  EXPECT_FALSE(both - hit1 - Action::Bind<&Counter::Twice>(one.get()));
}

TEST(Callback, AListSurvivesBeingReplacedDuringItsOwnCall) {
  std::string out;
  Text holder;
  holder = Text([&](std::string& s) {
             holder = Text();  // drops the only other count of the list being run
             s += "x";
           }) +
           Append("y");
  holder(out);
  EXPECT_EQ(out, "xy");
  EXPECT_FALSE(holder);
}

TEST(Callback, CallingAnEmptyCallbackIsANullReference) {
  EXPECT_THROW(Action()(), NullReferenceException);
}
