// Skeleton animations: keyed bones, world transforms, mixing, and the notices in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kesto/base/Exceptions.h"
#include "kesto/skeletal/AnimationState.h"

namespace KestoEngine {
namespace {

constexpr const char* kArm = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "length": 5},
    {"name": "hand", "parent": "arm", "x": 5}
  ],
  "slots": [{"name": "hand", "bone": "hand", "attachment": "fist"}],
  "skins": {"default": {"hand": {"fist": {"width": 4, "height": 4}, "open": {"width": 6, "height": 4}}}},
  "events": {"step": {"int": 1}},
  "animations": {
    "wave": {
      "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}},
      "slots": {"hand": {"attachment": [{"time": 0.5, "name": "open"}]}},
      "events": [{"time": 0.25, "name": "step", "string": "left"}]
    },
    "rest": {"bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 2}]}}}
  }
})";

// Each test plays animations on one skeleton, and the four handlers write the notices to one log,
// so their order across kinds can be checked as well as their number.
class AnimationStateTest : public ::testing::Test {
 protected:
  // The skeleton and the state are built on the same parsed data, so the bones and slots an
  // animation keys are those the skeleton has.
  void SetUp() override {
    data = SkeletonData::Parse(kArm, "arm.json");
    skeleton = Ref<Skeleton>(new Skeleton(data));
    state = Ref<AnimationState>(
        new AnimationState(Ref<AnimationStateData>(new AnimationStateData(data))));
    state->Start =
        TrackEntryDelegate([this](TrackEntry* e) { log.push_back("start " + e->AnimationName()); });
    state->End =
        TrackEntryDelegate([this](TrackEntry* e) { log.push_back("end " + e->AnimationName()); });
    state->Complete = TrackEntryDelegate(
        [this](TrackEntry* e) { log.push_back("complete " + e->AnimationName()); });
    state->Event = TrackEntryEventDelegate([this](TrackEntry*, SkeletonEvent* ev) {
      log.push_back("event " + ev->name + " " + ev->stringValue);
    });
  }
  // One frame's work, in the order it needs: the time advances, the tracks pose the bones, and
  // only then are world transforms worked out from the new pose. With the last call left out,
  // worldX and worldY would lag behind the rotations.
  void Step(float dt) {
    state->Update(dt);
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
  }
  Ref<SkeletonData> data;
  Ref<Skeleton> skeleton;
  Ref<AnimationState> state;
  std::vector<std::string> log;
};

TEST_F(AnimationStateTest, KeysPoseTheBonesAndTheWorldFollows) {
  state->SetAnimation(0, "wave", false);
  Step(0.5f);
  // Half of the second from 0 to 90 degrees gives 45.
  EXPECT_NEAR(skeleton->bones[1].rotation, 45, 1e-4);
  Step(0.5f);
  // The arm turned a quarter: the hand, 5 along it, now sits above the arm's base.
  EXPECT_NEAR(skeleton->bones[2].worldX, 10, 1e-4);
  EXPECT_NEAR(skeleton->bones[2].worldY, 5, 1e-4);
  EXPECT_EQ(skeleton->slots[0].attachment->name, "open");
  // The event at 0.25 falls inside the first step of 0.5 and is still reported, though no step
  // lands on its time.
  EXPECT_EQ(log, (std::vector<std::string>{"start wave", "event step left", "complete wave"}));
}

// Steps of 0.25 add up exactly in binary, so loop ends fall at 1.0 and 2.0 and the event at 0.25,
// 1.25 and 2.25: two completions and three events in 2.5 seconds.
TEST_F(AnimationStateTest, ALoopCompletesEachTimeAndFiresItsEventsAgain) {
  state->SetAnimation(0, "wave", true);
  for (int i = 0; i < 10; ++i) Step(0.25f);  // 2.5 loops
  int completes = 0, steps = 0;
  for (const std::string& l : log) {
    completes += l == "complete wave";
    steps += l == "event step left";
  }
  EXPECT_EQ(completes, 2);
  EXPECT_EQ(steps, 3);
}

// The mix time has to be set before the second SetAnimation, which starts the mix. Playing wave
// for its full second first leaves the arm at 90 degrees, a clear distance from the setup
// rotation.
TEST_F(AnimationStateTest, SettingOverAPlayedAnimationMixesAndEndsIt) {
  state->Data()->defaultMix = 0.5f;
  state->SetAnimation(0, "wave", false);
  Step(1);
  state->SetAnimation(0, "rest", false);
  Step(0.25f);
  // Half way through the mix, the arm is half way back toward the setup rotation.
  EXPECT_GT(skeleton->bones[1].rotation, 0);
  EXPECT_LT(skeleton->bones[1].rotation, 90);
  // The end notice is already out while the old entry still takes part in the mix.
  EXPECT_NE(std::find(log.begin(), log.end(), "end wave"), log.end());
  EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "rest");
  EXPECT_TRUE(state->GetCurrent(0)->mixingFrom);
  // This brings the mix to 0.75 s, past its 0.5 s, so the old entry is let go.
  Step(0.5f);
  EXPECT_FALSE(state->GetCurrent(0)->mixingFrom);
}

// The step of 1.5 passes the end of wave, so Complete runs inside the step and empties the track
// that is being worked on. The step must still finish, with no current entry left.
TEST_F(AnimationStateTest, AHandlerMayClearTheTracksItIsCalledFrom) {
  state->Complete = TrackEntryDelegate([this](TrackEntry*) { state->ClearTracks(); });
  state->SetAnimation(0, "wave", false);
  Step(1.5f);
  EXPECT_FALSE(state->GetCurrent(0));
  // The data has no animation of this name, and the call throws instead of leaving the track empty
  // in silence.
  EXPECT_THROW(state->SetAnimation(0, "fly", false), ArgumentException);
}

// Each case breaks one rule of the format, and its message must hold both the file name given to
// Parse and the fragment listed beside it.
TEST(SkeletonDataTest, BadFilesNameTheFileAndThePlace) {
  const struct {
    const char* json;
    const char* says;
  } cases[] = {
      {"[]", "a JSON object"},
      {R"({"bones": []})", "needs an array of bones"},
      {R"({"bones": [{"name": "a"}, {"name": "b", "parent": "c"}]})", "bones[1]"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})", "no bone named"},
      {R"({"bones": [{"name": "a"}], "animations": {"w": {"bones": {"a": {"spin": []}}}}})",
       "animations.w.bones.a.spin"},
      {R"({"bones": [{"name": "a"}], "animations": {"w": {"bones": {"a": {"rotate": [{"time": 1}, {"time": 0}]}}}}})",
       "in order"},
  };
  for (const auto& c : cases) {
    try {
      SkeletonData::Parse(c.json, "bad.json");
      // Reached only when Parse accepts the bad text, which would otherwise let the case pass
      // unnoticed.
      ADD_FAILURE() << c.json;
    } catch (const ArgumentException& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace KestoEngine
