// Tweens driven by hand: the clock is whatever the test hands to Tweens::Update.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "kesto/base/Shutdown.h"
#include "kesto/tween/TweenerCore.h"
#include "kesto/tween/Tweens.h"
#include "support/AllocationCounter.h"

namespace KestoEngine {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  void TearDown() override { Shutdown::Run(); }
  static void Step(float dt, int n = 1) {
    for (int i = 0; i < n; ++i) Tweens::Update(UpdateType::Normal, dt, dt);
  }
};

TEST_F(TweenTest, SequenceCallsFireOnceWhenPassed) {
  std::vector<std::string> log;
  auto seq = Sequence::Create();
  seq->AppendInterval(0.2f);
  seq->AppendCallback(TweenCallback([&] { log.push_back("end of interval"); }));
  seq->InsertCallback(0.1f, TweenCallback([&] { log.push_back("0.1"); }));
  seq->AppendInterval(0.1f);
  seq->onComplete = TweenCallback([&] { log.push_back("done"); });
  Step(1.0f / 30, 12);
  EXPECT_EQ(log, (std::vector<std::string>{"0.1", "end of interval", "done"}));
  EXPECT_FALSE(seq->IsActive());
}

// Warm steps allocate nothing: steady ones, loop ends going both ways, and a step that comes
// after a killed tween's room went to a new one.
TEST_F(TweenTest, WarmStepsOfRunningTweensAllocateNothing) {
  std::vector<float> values(100, 0.0f);
  for (float& v : values) {
    auto t = TweenerCore<float>::To(TweenGetter<float>([&v] { return v; }),
                                    TweenSetter<float>([&v](float x) { v = x; }), 1.0f, 10.0f);
    t->SetEase(Ease::InOutBack);
  }
  Vector3 moved{};
  auto yoyo = TweenerCore<Vector3>::To(TweenGetter<Vector3>([&] { return moved; }),
                                       TweenSetter<Vector3>([&](Vector3 v) { moved = v; }),
                                       Vector3(3, 0, 0), 0.1f);
  yoyo->SetLoops(-1, LoopType::Yoyo);
  float killed = 0, replacement = 0;
  auto doomed = TweenerCore<float>::To(TweenGetter<float>([&] { return killed; }),
                                       TweenSetter<float>([&](float x) { killed = x; }), 1, 1);
  Step(1.0f / 60);  // start-up reads
  doomed->Kill();
  doomed.reset();
  Step(1.0f / 60);  // the walk lets it go: its room goes to the next tween of its size
  TweenerCore<float>::To(TweenGetter<float>([&] { return replacement; }),
                         TweenSetter<float>([&](float x) { replacement = x; }), 2, 1);
  Step(1.0f / 60);

  corvath_test::AllocationCounter count;
  Step(1.0f / 60, 30);  // past three loop ends of the yoyo
  EXPECT_EQ(count.Count(), 0);
  EXPECT_LT(values[0], 0.0f);  // the ease dips below its start first
  EXPECT_EQ(values[0], values[99]);
  EXPECT_GT(moved.x, 0.0f);
  EXPECT_LT(moved.x, 3.0f);
  EXPECT_NEAR(replacement, 2 * (1 - (1 - 31.0f / 60) * (1 - 31.0f / 60)), 1e-4f);
  EXPECT_NEAR(killed, 1 - (1 - 1.0f / 60) * (1 - 1.0f / 60), 1e-6f);  // no step after its end
}

// Each step writes start + change * the ease's progress at the tween's position, whatever the
// ease and however often it changes while the tween runs: the curves a step inlines, the
// table's others and a function of the caller's.
TEST_F(TweenTest, StepsFollowTheEaseSetWhileRunning) {
  float value = 0;
  auto t = TweenerCore<float>::To(TweenGetter<float>([&] { return value; }),
                                  TweenSetter<float>([&](float x) { value = x; }), 5.0f, 30.0f);
  value = 2;
  Step(1.0f / 60);  // start-up reads 2
  const Ease eases[] = {Ease::Linear,  Ease::InQuad,   Ease::OutQuad,    Ease::InOutQuad,
                        Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::OutBack,
                        Ease::OutSine, Ease::Unset,    Ease::OutQuad};
  for (Ease ease : eases) {
    t->SetEase(ease);
    for (int i = 0; i < 8; ++i) {  // InOutCubic's steps pass the middle, where it turns
      Step(0.3f);
      const float e = Evaluate(ease == Ease::Unset ? Ease::OutQuad : ease, t->Position(), 30.0f,
                               kDefaultOvershoot, 0);
      ASSERT_EQ(value, 2 + 3 * e) << "ease " << static_cast<int>(ease) << ", step " << i;
    }
  }
  t->SetEase(
      EaseFunction([](float time, float duration, float, float) { return time / duration / 2; }));
  Step(0.3f);
  EXPECT_EQ(value, 2 + 3 * (t->Position() / 30.0f / 2));
  t->SetEase(Ease::InCubic);  // from a function back to an inlined curve
  Step(0.3f);
  const float x = t->Position() / 30.0f;
  EXPECT_EQ(value, 2 + 3 * (x * x * x));
}

// One walk steps each tween that was running when it began once, by the clock its update type
// and time scale give it, whatever its neighbours in the list are or do: a tween a setter makes
// waits for the next walk, a setter that throws ends its own tween alone, and tweens of other
// eases, kinds, update types or states between them change nothing for the rest.
TEST_F(TweenTest, AWalkStepsEachTweenByItsOwnClock) {
  Tweens::timeScale = 0.5f;  // a walk of (0.1, 0.2) seconds moves clocks by 0.05 or 0.1
  constexpr int kPlain = 0, kMaker = 1, kThrower = 2, kAfter = 3, kLate = 4, kFree = 5, kPaused = 6,
                kCount = 7;
  std::vector<float> v(kCount, 0.0f);
  bool armed = false;
  Ref<TweenerCore<float>> made;
  float madeValue = 0;
  const auto setter = [&](int k) {
    return TweenSetter<float>([&, k](float x) {
      if (armed && k == kThrower) throw std::runtime_error("the setter failed");
      v[k] = x;
      if (armed && k == kMaker && !made)
        made = TweenerCore<float>::To(TweenGetter<float>([&] { return madeValue; }),
                                      TweenSetter<float>([&](float y) { madeValue = y; }), 1, 1);
    });
  };
  std::vector<Ref<TweenerCore<float>>> t;
  int sequenceSteps = 0;
  for (int k = 0; k < kCount; ++k) {
    t.push_back(TweenerCore<float>::To(TweenGetter<float>([&, k] { return v[k]; }), setter(k),
                                       10.0f, 10.0f));
    t[k]->SetEase(k == kAfter ? Ease::InQuad : Ease::Linear);
    if (k == kFree) {  // a sequence among them, which the typed tweens' run steps around
      auto seq = Sequence::Create();
      seq->AppendInterval(10);
      seq->onUpdate = TweenCallback([&] { ++sequenceSteps; });
    }
  }
  t[kLate]->SetUpdate(UpdateType::Late, false);
  t[kFree]->SetUpdate(true);
  Tweens::Update(UpdateType::Normal, 0.1f, 0.2f);  // start-up reads
  t[kPaused]->Pause();
  armed = true;
  Tweens::Update(UpdateType::Normal, 0.1f, 0.2f);

  const auto expectAt = [&](int k, float position) {
    SCOPED_TRACE(k);
    EXPECT_EQ(t[k]->Position(), position);
    EXPECT_EQ(v[k], 10 * Evaluate(t[k]->GetEase(), position, 10, kDefaultOvershoot, 0));
  };
  for (int k : {kPlain, kMaker, kAfter}) expectAt(k, 0.1f);
  expectAt(kFree, 0.2f);
  expectAt(kPaused, 0.05f);
  EXPECT_EQ(v[kThrower], v[kPaused]);  // the first walk's value
  EXPECT_FALSE(t[kThrower]->IsActive());
  EXPECT_EQ(sequenceSteps, 2);
  EXPECT_FALSE(t[kLate]->IsInitialized());
  ASSERT_TRUE(made);
  EXPECT_FALSE(made->IsInitialized());
  Tweens::Update(UpdateType::Late, 0.1f, 0.2f);
  expectAt(kLate, 0.05f);
  EXPECT_FALSE(made->IsInitialized());  // the late walk leaves normal tweens alone
  Tweens::Update(UpdateType::Normal, 0.1f, 0.2f);
  EXPECT_EQ(made->Position(), 0.05f);
  expectAt(kPlain, static_cast<float>(double(0.1f) + 0.05f));
}

// A setter that clears the library ends the walk: the tweens after it are killed unstepped.
TEST_F(TweenTest, ASetterThatClearsTheLibraryEndsTheWalk) {
  std::vector<float> v(3, 0.0f);
  bool clear = false;
  std::vector<Ref<TweenerCore<float>>> t;
  for (int k = 0; k < 3; ++k)
    t.push_back(TweenerCore<float>::To(TweenGetter<float>([&, k] { return v[k]; }),
                                       TweenSetter<float>([&, k](float x) {
                                         v[k] = x;
                                         if (k == 1 && clear) Tweens::Clear();
                                       }),
                                       1.0f, 1.0f));
  Step(0.25f);
  clear = true;
  Step(0.25f);
  EXPECT_EQ(t[0]->Position(), 0.5f);
  EXPECT_EQ(t[1]->Position(), 0.5f);
  EXPECT_EQ(t[2]->Position(), 0.25f);
  for (const auto& tween : t) EXPECT_FALSE(tween->IsActive());
}

}  // namespace
}  // namespace KestoEngine
