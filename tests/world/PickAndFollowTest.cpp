// Tap picking and the follow camera against real colliders and a real camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kesto/assets/Content.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/gestures/Gesture.h"
#include "kesto/gfx/Camera.h"
#include "kesto/physics/Collider.h"
#include "kesto/scene/FrameLoop.h"
#include "kesto/scene/Layers.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "world/CameraFollow.h"
#include "world/ClickManager.h"
#include "world/GameLayers.h"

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

}  // namespace
}  // namespace Corvath
