// Tweens driven by hand: the clock is whatever the test hands to Tweens::Update.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace KestoEngine
