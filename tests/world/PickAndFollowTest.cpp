// Tap picking and the follow camera against real colliders and a real camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kesto/assets/Content.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/gestures/Gesture.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/physics/Collider.h"
#include "kesto/scene/Layers.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "world/ClickManager.h"
#include "world/GameLayers.h"
#include "world/cameras/CameraFollow.h"

namespace Corvath {
namespace {

using namespace KestoEngine;

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Content::LoadLayerNames(std::string(CORVATH_SOURCE_DIR) + "/content/settings/layers.json");
    SceneManager::Register("world", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("world");
  }
  void TearDown() override {
    Time::SetFrameStep(std::nullopt);
    Shutdown::Run();
  }
  static BoxCollider* Box(const char* name, int layer, Vector3 at, Vector3 size) {
    SceneObject* o = SceneObject::Create(name).get();
    o->SetLayer(layer);
    o->GetTransform()->SetPosition(at);
    auto* b = o->AddComponent<BoxCollider>();
    b->size = size;
    b->Rebuild();
    return b;
  }
  // A camera at (0, 10, -10) looking at the origin; the screen's middle looks there.
  static ClickManager* Picker() {
    SceneObject* o = SceneObject::Create("WorldCamera").get();
    auto* cam = o->AddComponent<Camera>();
    RenderTextureDescriptor d;
    d.width = 200;
    d.height = 100;
    cam->targetTexture = Ref<RenderTexture>(new RenderTexture(d));
    o->GetTransform()->SetPosition({0, 10, -10});
    o->GetTransform()->LookAt({0, 0, 0});
    return o->AddComponent<ClickManager>();
  }
  static void Tap(ClickManager* m, float x = 100, float y = 50) {
    Gesture g;
    g.position = {x, y};
    m->HandleOnTap(&g);
  }
};

TEST_F(WorldTest, ATapPicksTheNearestClickableElseTheGround) {
  ClickManager* m = Picker();
  ASSERT_EQ(ClickManager::Instance(), m);
  Box("ground", GameLayers::Walkable(), {0, -0.5f, 0}, {100, 1, 100});
  std::vector<std::string> heard;
  ClickManager::ClickGroundDelegate ground(
      [&](tolk::RaycastHit h) { heard.push_back("ground " + std::to_string(int(h.point.y))); });
  EXPECT_EQ(m->ListenClickGround(ground), ground);

  // An owner with a listener behind a part whose owner has none: the nearer one takes the tap.
  auto part = [&](const char* name, Vector3 at, ClickableObject* owner) {
    BoxCollider* b = Box(name, GameLayers::Clickable(), at, {1, 1, 1});
    SceneObject* o = b->GetSceneObject();
    // The owner is authored before creation in content; here it is set just after.
    auto* c = o->AddComponent<Clickable>();
    c->SetOwner(owner);
    owner->AddClickable(c);
    return c;
  };
  auto* far = SceneObject::Create("far")->AddComponent<ClickableObject>();
  far->SetClickListener(Action([&] { heard.push_back("far"); }));
  auto* near = SceneObject::Create("near")->AddComponent<ClickableObject>();
  part("farPart", {0, 0.5f, 0}, far);
  part("nearPart", {0, 5, -5}, near);

  Tap(m);
  EXPECT_TRUE(heard.empty()) << "the nearest part's owner has no listener and keeps the tap";
  near->SetClickable(false);
  Tap(m);
  EXPECT_EQ(heard, (std::vector<std::string>{"far"}));
  far->SetClickable(false);
  Tap(m);
  EXPECT_EQ(heard.back(), "ground 0");
  m->UnlistenClickGround(ground);
  Tap(m);
  EXPECT_EQ(heard.size(), 2u);

  // A newer manager stays the instance when an older one goes.
  SceneObject* other = SceneObject::Create("Other").get();
  auto* second = other->AddComponent<ClickManager>();
  DestroyImmediate(m->GetSceneObject());
  EXPECT_EQ(ClickManager::Instance(), second);
}

TEST_F(WorldTest, TheRigOrbitsZoomsAndStaysAboveTheGround) {
  Box("ground", GameLayers::Walkable(), {0, -0.5f, 0}, {200, 1, 200});
  SceneObject* hero = SceneObject::Create("hero").get();
  SceneObject* rigObject = SceneObject::Create("rig").get();
  rigObject->AddComponent<Camera>();
  auto* rig = CameraFollow::Bind(rigObject);
  EXPECT_EQ(CameraFollow::Bind(rigObject), rig);
  ASSERT_NE(rig->FocalPoint(), nullptr);
  rig->SetTarget(hero->GetTransform());
  std::vector<float> distances;
  rig->SetDistanceChangeCallback(Action([&] { distances.push_back(rig->Distance()); }));

  // One pinch reports twice: unclamped, then clamped.
  rig->Pinch(-100);  // 12 + 3 = 15, clamped to 13
  EXPECT_EQ(distances, (std::vector<float>{15, 13}));
  rig->SetDistance(40);  // setting is not clamped
  EXPECT_EQ(rig->Distance(), 40);
  rig->SetDistance(12);

  // Swiping up at the lowest pitch zooms in instead of pitching.
  rig->ChangeAngle({15, 0});
  distances.clear();
  rig->Swipe(0, 10);
  EXPECT_EQ(rig->Angle().x, 15);
  EXPECT_NEAR(rig->Distance(), 12 - 0.6f, 1e-5);
  rig->Swipe(0, -10);  // down at the lowest pitch: zooms out while it can
  EXPECT_NEAR(rig->Distance(), 12, 1e-5);
  rig->SetDistance(13);
  rig->Swipe(0, -10);  // fully out: the pitch rises
  EXPECT_NEAR(rig->Angle().x, 20, 1e-5);
  rig->Swipe(100, 0);
  EXPECT_NEAR(rig->Angle().y, 50, 1e-4);

  // Low pitch and long distance would put the rig under the ground: it stays 1.5 above.
  rig->MinPitchAngle = -80;
  rig->ChangeAngle({-60, 0});
  rig->SyncRotation();
  Time::SetFrameStep(1.0f / 30);
  for (int i = 0; i < 60; ++i) FrameLoop::Tick();
  EXPECT_NEAR(rigObject->GetTransform()->Position().y, 1.5f, 1e-3);

  // The same object handed in again is kept.
  SceneObject* focal = rig->FocalPoint()->GetSceneObject();
  rig->CreateFocalPoint(focal);
  FrameLoop::Tick();
  EXPECT_FALSE(focal->IsDestroyed());
  EXPECT_EQ(rig->FocalPoint()->GetSceneObject(), focal);

  // A large zoom smoothing settles instead of swinging past.
  rig->ZoomSmoothing = 500;
  rig->SetDistance(5);
  for (int i = 0; i < 5; ++i) FrameLoop::Tick();
  const Vector3 f = rig->FocalPoint()->Position();
  EXPECT_LT(glm::length(rigObject->GetTransform()->Position() - f), 40.0f);
}

// The older rig, driven frame by frame as content would have it: nothing in the game makes one.
TEST_F(WorldTest, TheOlderRigEasesItsFocalOffsetAndKeepsItsCameraAboveTheGround) {
  Box("ground", GameLayers::Walkable(), {0, -0.5f, 0}, {200, 1, 200});
  Box("water", GameLayers::WaterSurface(), {50, 2, 0}, {20, 1, 20});  // not ground to this rig
  Ref<SceneObject> world = Content::ReadTemplate("rig2.json", R"({"kind": "template", "root": {
    "name": "world", "children": [
      {"name": "hero", "id": "hero", "rotation": [0, 90, 0]},
      {"name": "rig", "components": [{"type": "CameraFollow2", "target": "#hero",
          "TargetOffset": [0, 2, 1], "OriginAngle": [30, 0], "Distance": 6, "MinPitchAngle": 10}],
        "children": [{"name": "eye", "position": [0, -10, 0],
          "components": [{"type": "Camera"}]}]}]}})")
                               ->Instantiate(nullptr);
  SceneObject* rigObject = world->GetTransform()->Find("rig")->GetSceneObject();
  auto* rig = rigObject->GetComponent<CameraFollow2>();
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(CameraFollow2::Bind(rigObject), rig);
  Transform* eye = rigObject->GetTransform()->Find("eye");

  Time::SetFrameStep(1.0f / 30);
  FrameLoop::Tick();
  ASSERT_NE(rig->FocalPoint(), nullptr);
  EXPECT_EQ(rig->FocalPoint()->GetSceneObject()->GetName(), "CamerafocalPoint");
  // The offset turns with the hero (facing +X) and eases a sixth of the way a frame at 30 Hz.
  const Vector3 turned(1, 2, 0);
  EXPECT_NEAR(glm::distance(rig->CurrentOffset(), turned / 6.0f), 0, 1e-4f);
  for (int i = 0; i < 90; ++i) FrameLoop::Tick();
  EXPECT_NEAR(glm::distance(rig->FocalPoint()->Position(), turned), 0, 1e-3f);
  // The rig sits where the angles put it; the eye, ten below it, is lifted to 0.5 above ground.
  const Rotation q = Rotation::Euler(30, 0, 0);
  EXPECT_NEAR(
      glm::distance(rigObject->GetTransform()->Position(), turned - (q * Vector3(0, 0, 1)) * 6.0f),
      0, 1e-2f);
  EXPECT_NEAR(eye->Position().y, 0.5f, 1e-3f);
  EXPECT_EQ(eye->LocalPosition().x, 0);
  EXPECT_EQ(CameraFollow2::GetHeight({0, 7, 0}), 0);
  EXPECT_EQ(CameraFollow2::GetHeight({50, 7, 0}), 0);   // the water is no ground here
  EXPECT_EQ(CameraFollow2::GetHeight({500, 7, 0}), 7);  // nothing under it

  // Pinches clamp at once; a swipe at the lowest pitch pitches (clamped) and never zooms.
  rig->Pinch(-1000);
  EXPECT_EQ(rig->Distance, 13);
  rig->Swipe(0, 500);
  EXPECT_EQ(rig->Angle().x, 10);
  EXPECT_EQ(rig->Distance, 13);
  rig->Swipe(100, 0);
  EXPECT_NEAR(rig->Angle().y, 50, 1e-4);
  rig->Distance = 40;
  rig->ClampRotationAndDistance();
  EXPECT_EQ(rig->Distance, 13);

  // Switched off, the camera takes its free position; destroyed, the focal point goes too.
  rig->SetEnabled(false);
  EXPECT_EQ(eye->LocalPosition(), rig->freeCameraLocalPosition);
  Ref<SceneObject> focal(rig->FocalPoint()->GetSceneObject());
  DestroyImmediate(rigObject);
  FrameLoop::Tick();
  EXPECT_TRUE(focal->IsDestroyed());
}

}  // namespace
}  // namespace Corvath
