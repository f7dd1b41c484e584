// The scene test driver over pushed keys and touches: the spawned actor walks where a key points
// as the camera looks, or to a tapped point of the ground; swipes and pinches steer the follow
// camera until the driver goes; with the game root present the driver takes itself away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/GameRoot.h"
#include "host/devtools/SceneDriver.h"
#include "kesto/animation/Animator.h"
#include "kesto/assets/AssetBundle.h"
#include "kesto/assets/Content.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/gestures/TouchGestures.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/input/Input.h"
#include "kesto/physics/Collider.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "support/LogCapture.h"
#include "world/GameLayers.h"
#include "world/actors/MoveableObject.h"
#include "world/cameras/CameraFollow.h"
#include "world/looks/ActorRender.h"
#include "world/scene/SceneOptimize.h"

namespace Corvath {
namespace {

using namespace KestoEngine;

// The actor carries an ActorRender because the spawn test reads its shadow flag. No MoveableObject
// is listed, so the one found on the hero comes from the spawn and not from this template.
constexpr const char* kActor = R"({"kind": "template", "root": {"name": "TestActor",
    "components": [{"type": "Animator"}, {"type": "ActorRender"}]}})";
constexpr const char* kAssist = R"({"kind": "template", "root": {"name": "Assist"}})";
// The Int parameter "status" is what Status() reads below: the tests expect 1 while the actor
// walks and 0 while it stands.
constexpr const char* kController = R"({"kind": "data", "type": "AnimatorController",
    "parameters": [{"name": "status", "type": "Int"}]})";

// Fixture that gives a test an empty scene, a fixed frame step, walkable ground and a loader that
// records what the driver asks for. Everything must be in place before Driver() is called, since
// the spawn happens inside AddComponent.
class SceneDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Content::LoadLayerNames(std::string(CORVATH_SOURCE_DIR) + "/content/settings/layers.json");
    // With a fixed step the walks are repeatable: Frames(30) is one second of game time and
    // Frames(90) is three.
    Time::SetFrameStep(1.0f / 30);
    SceneManager::Register("driver", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("driver");
    actor = Content::ReadTemplate("actor.json", kActor);
    assist = Content::ReadTemplate("assist.json", kAssist);
    // The key is built by the driver's own path function, so it stays equal to the path looked up
    // for this role.
    AssetBundle::RegisterBuiltin(SceneDriver::GetAnimatorOCPath("1101001.json", "2"),
                                 [] { return Content::ReadData("controller.json", kController); });
    // The lambda captures this fixture, so TearDown has to clear it. Names other than the two
    // known ones give null, as a failed load would.
    SceneDriver::SetLoader([this](const std::string& bundle, const std::string& asset) {
      loads.push_back(bundle + ":" + asset);
      if (bundle == "scenedriver" && asset == "SceneDriverAssist.json") return assist->Root();
      if (bundle == "role" && asset == "1101001.json") return actor->Root();
      return static_cast<SceneObject*>(nullptr);
    });
    // Walkable ground from x = -80 to 20.
    SceneObject* ground = SceneObject::Create("ground").get();
    ground->SetLayer(GameLayers::Walkable());
    // Centre -30 with width 100 gives x from -80 to 20. Centre -0.5 with height 1 puts the top at
    // y = 0, and z runs from -50 to 50.
    ground->GetTransform()->SetPosition({-30, -0.5f, 0});
    auto* box = ground->AddComponent<BoxCollider>();
    box->size = {100, 1, 100};
    box->Rebuild();
  }
  // The loader goes first because it points into this fixture. The frame step is static too and
  // would otherwise carry over into later tests.
  void TearDown() override {
    SceneDriver::SetLoader(nullptr);
    Time::SetFrameStep(std::nullopt);
    Shutdown::Run();
  }

  // The main camera, on `at`; 200 by 100 pixels.
  static Camera* MainCamera(SceneObject* at) {
    at->SetTag("MainCamera");
    auto* camera = at->AddComponent<Camera>();
    RenderTextureDescriptor d;
    d.width = 200;
    d.height = 100;
    camera->targetTexture = Ref<RenderTexture>(new RenderTexture(d));
    return camera;
  }
  // The position is set before the component is added, because the actor is spawned during
  // AddComponent at the place the driver has by then.
  static SceneDriver* Driver(Vector3 at) {
    SceneObject* o = SceneObject::Create("SceneDriver").get();
    o->GetTransform()->SetPosition(at);
    return o->AddComponent<SceneDriver>();
  }
  static void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) FrameLoop::Tick();
  }
  // A pushed key takes effect at the next Tick and stays held over later frames until its release
  // is pushed.
  static void Key(KeyCode key, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = key;
    e.down = down;
    Input::Push(e);
  }
  // Takes a Vector3 so that a WorldToScreenPoint result can be passed straight in; z is dropped.
  static void Touch(InputEvent::Kind kind, int finger, Vector3 at) {
    InputEvent e;
    e.kind = kind;
    e.finger = finger;
    e.position = {at.x, at.y};
    Input::Push(e);
  }
  static int Status(SceneDriver* d) { return d->animator->GetInteger("status"); }

  Ref<Template> actor, assist;
  std::vector<std::string> loads;
};

TEST_F(SceneDriverTest, SpawnsTheActorOnTheGroundUnderItAndCentresTheCullingOnIt) {
  SceneObject* main = SceneObject::Create("Main").get();
  SceneObject::Create("Models")->GetTransform()->SetParent(main->GetTransform(), false);
  main->AddComponent<SceneOptimize>();
  SceneObject* rig = SceneObject::Create("rig").get();
  SceneObject* eye = SceneObject::Create("eye").get();
  eye->GetTransform()->SetParent(rig->GetTransform(), false);
  MainCamera(eye);
  auto* follow = CameraFollow::Bind(rig);

  // The driver hangs 5 above the ground, so the hero expected at (3, 0, 4) shows that the spawn
  // drops it to the surface. No frame runs before the checks.
  SceneDriver* d = Driver({3, 5, 4});
  // Comparing the whole list also fixes the order, helper before actor, and rules out further
  // loads.
  EXPECT_EQ(loads,
            (std::vector<std::string>{"scenedriver:SceneDriverAssist.json", "role:1101001.json"}));
  EXPECT_NE(SceneObject::Find("Assist"), nullptr);
  SceneObject* hero = d->Player();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(d->actorAsset, SceneDriver::kTestActor);
  EXPECT_LT(glm::length(hero->GetTransform()->Position() - Vector3(3, 0, 4)), 1e-3f);
  EXPECT_NEAR(d->curFlyHeight, 0, 1e-3f);
  EXPECT_TRUE(hero->GetComponent<ActorRender>()->isCastShadow);
  EXPECT_EQ(d->moveable.TryGet(), hero->GetComponent<MoveableObject>());
  EXPECT_EQ(Status(d), 0);  // the editor's controller is on
  EXPECT_EQ(d->cameraFollow.TryGet(), follow);
  EXPECT_EQ(follow->Target(), hero->GetTransform());
  EXPECT_EQ(SceneOptimizeMgr::GetSceneOptimizer()->centerPoint.TryGet(), hero->GetTransform());
}

TEST_F(SceneDriverTest, KeysWalkAsTheCameraLooksAndOnlyOntoGround) {
  // The camera looks along +X: W walks that way, A toward +Z (its left).
  SceneObject* eye = SceneObject::Create("eye").get();
  // Yaw 90 turns the view from +Z to +X. The pitch of 30 must not tilt the walk, as the expected
  // ways are all level.
  eye->GetTransform()->SetRotation(Rotation::Euler(30, 90, 0));
  MainCamera(eye);
  // The ground ends at x = 20, so a step of 8 from 15 would aim at 23, past the edge. That is why
  // W does not walk here while S, aiming at 7, does.
  SceneDriver* d = Driver({15, 0, 0});
  EXPECT_FALSE(d->cameraFollow);  // none above the camera: swipes and pinches do nothing
  Transform* hero = d->Player()->GetTransform();

  struct Case {
    KeyCode key;
    Vector3 way;  // zero: no ground there, the actor only turns
    Vector3 facing;
  };
  // The order matters: the cases share one hero, and each starts where the last one ended. W has
  // to come first, while the edge is still near.
  const Case cases[] = {{KeyCode::W, {0, 0, 0}, {1, 0, 0}},
                        {KeyCode::S, {-1, 0, 0}, {-1, 0, 0}},
                        {KeyCode::A, {0, 0, 1}, {0, 0, 1}},
                        {KeyCode::D, {0, 0, -1}, {0, 0, -1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    const Vector3 start = hero->Position();
    Key(c.key, true);
    Frames(3);
    Key(c.key, false);
    // One more frame lets the release be handled; the walk towards the last aim goes on without
    // the key.
    Frames();
    EXPECT_EQ(Status(d), c.way == Vector3(0) ? 0 : 1);
    Frames(90);
    EXPECT_EQ(Status(d), 0);  // arrived
    const Vector3 moved = hero->Position() - start;
    if (c.way == Vector3(0)) {
      EXPECT_LT(glm::length(moved), 1e-4f);
    } else {
      // Each held frame aims 8 ahead of where the actor stands.
      EXPECT_GT(glm::length(moved), 8);
      EXPECT_GT(glm::dot(glm::normalize(moved), c.way), 0.999f);
    }
    EXPECT_GT(glm::dot(hero->Forward(), c.facing), 0.99f);
  }

  // Two keys in one frame walk twice: the later step (D) sets the aim.
  const Vector3 start = hero->Position();
  // After the S walk the hero stands at about x = 7 or less, so W alone would find ground here.
  // Moving purely along -Z therefore shows that D replaced its aim.
  Key(KeyCode::W, true);
  Key(KeyCode::D, true);
  Frames();
  Key(KeyCode::W, false);
  Key(KeyCode::D, false);
  Frames(90);
  EXPECT_GT(glm::dot(glm::normalize(hero->Position() - start), Vector3(0, 0, -1)), 0.999f);
}

TEST_F(SceneDriverTest, ATapWalksToTheGroundAndGesturesSteerTheCameraUntilTheDriverGoes) {
  SceneObject* rig = SceneObject::Create("rig").get();
  SceneObject* eye = SceneObject::Create("eye").get();
  eye->GetTransform()->SetParent(rig->GetTransform(), false);
  Camera* camera = MainCamera(eye);
  auto* follow = CameraFollow::Bind(rig);
  SceneDriver* d = Driver({0, 0, 0});
  Transform* hero = d->Player()->GetTransform();
  Frames(30);  // the rig settles behind the actor

  // The screen point holds for the camera's present pose, so it is taken after the rig has settled
  // and just before the tap.
  const Vector3 spot = camera->WorldToScreenPoint({4, 0, 3});
  Touch(InputEvent::Kind::TouchDown, 0, spot);
  Touch(InputEvent::Kind::TouchUp, 0, spot);
  Frames(2);
  EXPECT_EQ(Status(d), 1);
  Frames(60);
  EXPECT_LT(glm::length(hero->Position() - Vector3(4, 0, 3)), 1e-3f);
  EXPECT_EQ(Status(d), 0);
  // A tap past the end of the ground does nothing.
  const Vector3 beyond = camera->WorldToScreenPoint({4, 0, 80});
  Touch(InputEvent::Kind::TouchDown, 0, beyond);
  Touch(InputEvent::Kind::TouchUp, 0, beyond);
  Frames(2);
  EXPECT_EQ(Status(d), 0);

  // A frame runs after each event, so the finger is seen to travel in steps, 20 to 60 to 100, and
  // not as one press and release.
  auto swipe = [&] {
    Touch(InputEvent::Kind::TouchDown, 0, {20, 20, 0});
    Frames();
    for (float x : {60.0f, 100.0f}) {
      Touch(InputEvent::Kind::TouchMove, 0, {x, 20, 0});
      Frames();
    }
    Touch(InputEvent::Kind::TouchUp, 0, {100, 20, 0});
    Frames();
  };
  const float yaw = follow->Angle().y;
  swipe();
  EXPECT_GT(follow->Angle().y, yaw + 10);  // to the right
  EXPECT_EQ(Status(d), 0) << "a swipe is not a tap";

  const float distance = follow->Distance();
  // Both fingers land in the same frame, 50 pixels apart. Moving one to 150 makes the gap 100, a
  // change of 50, so the camera comes 0.03 * 50 = 1.5 closer.
  Touch(InputEvent::Kind::TouchDown, 0, {50, 50, 0});
  Touch(InputEvent::Kind::TouchDown, 1, {100, 50, 0});
  Frames();
  Touch(InputEvent::Kind::TouchMove, 1, {150, 50, 0});
  Frames();
  Touch(InputEvent::Kind::TouchUp, 0, {50, 50, 0});
  Touch(InputEvent::Kind::TouchUp, 1, {150, 50, 0});
  Frames();
  EXPECT_NEAR(follow->Distance(), distance - 0.03f * 50, 1e-4f);  // fingers apart: closer

  // Gone, the driver hears no more gestures.
  Destroy(d->GetSceneObject());
  Frames();
  // The gesture events are static and outlive the driver, so a handler left on them would still be
  // called after it is gone.
  EXPECT_EQ(TouchGestures::On_Swipe.Count(), 0u);
  EXPECT_EQ(TouchGestures::On_Pinch.Count(), 0u);
  EXPECT_EQ(TouchGestures::On_SimpleTap.Count(), 0u);
  const float turned = follow->Angle().y;
  swipe();
  EXPECT_EQ(follow->Angle().y, turned);
}

TEST_F(SceneDriverTest, TheGamesLoaderFindsNothingSoTheSpawnFails) {
  // Replaces the fixture's loader with the default one before the driver is added.
  SceneDriver::SetLoader(nullptr);
  MainCamera(SceneObject::Create("eye").get());
  corvath_test::LogCapture log;
  SceneDriver* d = Driver({0, 0, 0});
  EXPECT_EQ(log.Count("The Object you want to instantiate is null."), 1);
  EXPECT_EQ(d->Player(), nullptr);
  EXPECT_EQ(TouchGestures::On_Swipe.Count(), 0u);
  Frames();  // with no actor the keys do nothing
}

TEST_F(SceneDriverTest, WithTheGameRootTheDriverGoesAndSpawnsNothing) {
  SceneObject::Create("GameRoot")->AddComponent<GameRoot>();
  ASSERT_NE(GameRoot::Instance(), nullptr);
  // A Handle, not a raw pointer, because the driver destroys itself: the handle then tests false
  // and can still be checked.
  Handle<SceneDriver> d = Driver({0, 0, 0});
  Frames();
  EXPECT_FALSE(d) << "gone at once";
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(SceneObject::Find("TestActor"), nullptr);
  EXPECT_EQ(TouchGestures::On_Swipe.Count(), 0u);
}

TEST(SceneDriver, TheAnimatorControllerPathComesFromTheRoleNumber) {
  // The number fits a whole division by 1000: 1101001 gives 1101, and 999 below gives 0. The
  // second argument is appended at the end and may be empty.
  EXPECT_EQ(SceneDriver::GetAnimatorOCPath("1101001.json", "2"),
            "TestController/Role/1101_ Controller2");
  EXPECT_EQ(SceneDriver::GetAnimatorOCPath("999", ""), "TestController/Role/0_ Controller");
  // What is left without the extension must be a whole number. Empty text, letters and a doubled
  // extension throw, while a bare "999" is accepted.
  for (const char* bad : {"", "hero.json", "12a.json", "1101001.json.json"})
    EXPECT_THROW(SceneDriver::GetAnimatorOCPath(bad, "2"), FormatException) << bad;
}

}  // namespace
}  // namespace Corvath
