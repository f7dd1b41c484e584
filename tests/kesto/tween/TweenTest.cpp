// Tweens driven by hand: the clock is whatever the test hands to Tweens::Update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kesto/base/Shutdown.h"
#include "kesto/tween/TweenerCore.h"
#include "kesto/tween/Tweens.h"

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

}  // namespace
}  // namespace KestoEngine
