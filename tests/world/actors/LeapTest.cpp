// Leap physics wiring on a bare actor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kesto/animation/Animator.h"
#include "kesto/assets/Content.h"
#include "kesto/base/Shutdown.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "world/actors/ActorQingGong.h"
#include "world/actors/MoveableObject.h"

namespace Corvath {
namespace {

using namespace KestoEngine;

// Starts a leap on an actor holding just an animator and a mover, then checks that the animator's
// culling mode has changed. SetUp registers and loads an empty scene before the test body, and no
// frame is ticked, so the change must happen within the Jump call itself.
class LeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Content::LoadLayerNames(std::string(CORVATH_SOURCE_DIR) + "/content/settings/layers.json");
    SceneManager::Register("leap", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("leap");
  }
  void TearDown() override { Shutdown::Run(); }
};

TEST_F(LeapTest, ALeapKeepsTheActorsAnimatorRunningOffScreen) {
  SceneObject* o = SceneObject::Create("Leaper").get();
  auto* animator = o->AddComponent<Animator>();
  // Begins at a different mode from the expected one, so the last check cannot pass on a default
  // value.
  animator->cullingMode = AnimatorCullingMode::CullCompletely;
  auto* mover = o->AddComponent<MoveableObject>();
  mover->enableQingGong = true;
  // This local reference keeps the leap alive to the end of the test, as Jump is handed a raw
  // pointer.
  Ref<ActorQingGongObject> leap = MakeRef<ActorQingGongObject>();
  mover->Jump(leap.get());
  ASSERT_TRUE(mover->QingGong()->IsEnabled());
  EXPECT_EQ(animator->cullingMode, AnimatorCullingMode::AlwaysAnimate);
}

}  // namespace
}  // namespace Corvath
