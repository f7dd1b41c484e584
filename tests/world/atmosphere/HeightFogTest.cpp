// Height fog: a body entering an atmosphere volume changes the fog of the world camera only;
// volumes stack, and leaving the last blends back to the scene's own fog.
#include "kesto/base/Time.h"
#include "kesto/physics/Collider.h"
#include "kesto/physics/Rigidbody.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "render/RenderFixture.h"
#include "world/atmosphere/AreaAtmosphere.h"
#include "world/atmosphere/VerticalFog.h"

namespace render_test {
namespace {

using Corvath::AreaAtmosphere;
using Corvath::VerticalFog;

class HeightFog : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Content::LoadLayerNames(ContentDir() + "/settings/layers.json");
  }
  void TearDown() override {
    Time::SetFrameStep(std::nullopt);
    RenderTest::TearDown();
  }
  // A volume at `at`, 2 units a side, fogging everything below height 5 fully in `color`.
  AreaAtmosphere* Volume(Vector3 at, Color color, float time) {
    auto o = SceneObject::Create("volume");
    o->GetTransform()->SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
    box->Rebuild();
    auto* a = o->AddComponent<AreaAtmosphere>();
    a->vfogColor = color;
    a->vfogDensity = 1;
    a->vfogStartHeight = 10;
    a->vfogEndHeight = 5;
    a->transmitTime = time;
    return a;
  }
};

TEST_F(HeightFog, ABodyEnteringAVolumeFogsTheWorldCameraOnly) {
  Camera* world = MakeCamera("MainCamera", {0, 0, 0}, 60);
  world->rect = {0, 0, 0.5f, 1};
  auto* fog = world->GetSceneObject()->AddComponent<VerticalFog>();
  fog->density = 0;  // the scene's own fog shows nothing
  Camera* other = MakeCamera("Untagged", {0, 0, 0}, 60);
  other->rect = {0.5f, 0, 0.5f, 1};
  other->depth = 1;
  MakeLight(LightType::Directional, {0, 0, 0}, {0, 0, 0}, {1, 1, 1, 1});
  Shape({0, 0, 5}, {20, 20, 1}, Lit({0.2f, 0.8f, 0.2f, 1}, "Corvath/PhongLit"));
  Volume({0, 0, 30}, {1, 0, 0, 1}, 0);
  auto body = SceneObject::Create("body");
  body->GetTransform()->SetPosition({0, 0, 27});
  auto* c = body->AddComponent<SphereCollider>();
  c->radius = 0.2f;
  c->Rebuild();
  auto* rb = body->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->SetVelocity({0, 0, 10});

  Time::SetFrameStep(0.05f);
  FrameLoop::Tick();
  Image before = Frame();
  const Color32 lit = before.At(48, 32);
  EXPECT_TRUE(Near(before.At(16, 32), lit)) << "no fog yet: both cameras alike";
  EXPECT_GT(lit.g, lit.r);
  for (int i = 0; i < 12 && fog->atmosphereStack.empty(); ++i) FrameLoop::Tick();
  ASSERT_EQ(fog->atmosphereStack.size(), 1u);
  Image after = Frame();
  EXPECT_EQ(after.At(16, 32), Color32(255, 0, 0, 255)) << "a blend of no time applies at once";
  EXPECT_EQ(after.At(48, 32), lit) << "the other camera renders without height fog";
}

TEST_F(HeightFog, VolumesStackAndLeavingBlendsBack) {
  auto cam = SceneObject::Create("cam");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  auto* fog = cam->AddComponent<VerticalFog>();
  fog->color = {0, 0, 1, 1};
  AreaAtmosphere* a = Volume({0, 100, 0}, {1, 0, 0, 1}, 1);
  AreaAtmosphere* b = Volume({0, 200, 0}, {0, 1, 0, 1}, 0.5f);
  Time::SetFrameStep(0.25f);
  FrameLoop::Tick();  // the volumes find the world camera's fog
  ASSERT_TRUE(a->verticalFog);
  a->OnTriggerEnter(nullptr);
  for (int i = 0; i < 2; ++i) FrameLoop::Tick();
  EXPECT_NEAR(fog->color.r, 0.5f, 1e-5);  // half way through A's second
  EXPECT_NEAR(fog->color.b, 0.5f, 1e-5);
  b->OnTriggerEnter(nullptr);
  b->OnTriggerEnter(nullptr);  // a second collider: B is stacked once
  for (int i = 0; i < 3; ++i) FrameLoop::Tick();
  EXPECT_EQ(fog->color.g, 1);
  EXPECT_EQ(fog->atmosphereStack.size(), 2u);
  b->OnTriggerExit(nullptr);
  EXPECT_EQ(fog->atmosphereStack.size(), 2u);  // one collider still inside
  b->OnTriggerExit(nullptr);
  b->OnTriggerExit(nullptr);  // an extra exit changes nothing
  EXPECT_EQ(b->enterCount, 0);
  for (int i = 0; i < 4; ++i) FrameLoop::Tick();
  EXPECT_EQ(fog->color.r, 1);  // back to A
  // A destroyed volume leaves the stack: back to the scene's fog, in A's time.
  Destroy(a->GetSceneObject());  // at the end of the next frame
  for (int i = 0; i < 6; ++i) FrameLoop::Tick();
  EXPECT_TRUE(fog->atmosphereStack.empty());
  EXPECT_EQ(fog->color.b, 1);
  EXPECT_EQ(fog->color.r, 0);
  EXPECT_LT(fog->transmitLeftTime, 0);
}

}  // namespace
}  // namespace render_test
