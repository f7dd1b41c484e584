// Physics against real geometry: rays, layers, triggers, moved colliders, meshes, a character
// controller and a falling body.
#include <gtest/gtest.h>

#include <array>

#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/gfx/Mesh.h"
#include "kesto/physics/CharacterController.h"
#include "kesto/physics/Physics.h"
#include "kesto/physics/Rigidbody.h"
#include "kesto/scene/FrameLoop.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {
namespace {

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Register("physics", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("physics");
  }
  void TearDown() override {
    Time::SetFrameStep(std::nullopt);
    Shutdown::Run();
  }
  static BoxCollider* Box(const char* name, Vector3 at, Vector3 size, int layer = 0) {
    SceneObject* o = SceneObject::Create(name).get();
    o->SetLayer(layer);
    o->GetTransform()->SetPosition(at);
    auto* b = o->AddComponent<BoxCollider>();
    b->size = size;
    b->Rebuild();
    return b;
  }
};

TEST_F(PhysicsTest, ARayHitsTheNearestBoxInItsLayers) {
  Box("near", {0, 0, 5}, {2, 2, 2}, 3);
  Box("far", {0, 0, 10}, {2, 2, 2}, 0);
  PhysicsHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), &hit));
  EXPECT_NEAR(hit.distance, 4, 1e-4);
  EXPECT_NEAR(hit.normal.z, -1, 1e-4);
  EXPECT_EQ(hit.collider->GetSceneObject()->GetName(), "near");
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), &hit, Physics::kInfinity, 1 << 0));
  EXPECT_EQ(hit.collider->GetSceneObject()->GetName(), "far");
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), &hit, 3.9f));
  EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1})).size(), 2u);
  std::array<PhysicsHit, 1> one;
  EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), one), 1);
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0}), &hit));  // no direction, no hit
}

TEST_F(PhysicsTest, AMovedColliderIsHitWhereItIsNowAndTriggersOnlyWhenAsked) {
  BoxCollider* b = Box("mover", {0, 0, 5}, {1, 1, 1});
  b->GetTransform()->SetPosition({10, 0, 5});
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));
  EXPECT_TRUE(Physics::Raycast(Ray({10, 0, 0}, {0, 0, 1})));
  b->isTrigger = true;
  b->Rebuild();
  EXPECT_FALSE(Physics::Raycast(Ray({10, 0, 0}, {0, 0, 1}), nullptr, Physics::kInfinity, -1,
                                QueryTriggerInteraction::Ignore));
  EXPECT_TRUE(Physics::Raycast(Ray({10, 0, 0}, {0, 0, 1})));
  b->GetSceneObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(Ray({10, 0, 0}, {0, 0, 1})));
}

TEST_F(PhysicsTest, RaysHitAMeshWhereItsTrianglesAre) {
  Ref<Mesh> quad(new Mesh());
  quad->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  quad->SetTriangles({0, 2, 1, 0, 3, 2});
  SceneObject* o = SceneObject::Create("ground").get();
  o->GetTransform()->SetPosition({0, -2, 0});
  o->GetTransform()->SetLocalScale({10, 1, 10});
  auto* m = o->AddComponent<MeshCollider>();
  m->sharedMesh = quad;
  m->Rebuild();
  PhysicsHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({5, 5, 5}, {0, -1, 0}), &hit));
  EXPECT_NEAR(hit.point.y, -2, 1e-4);
  EXPECT_FALSE(Physics::Raycast(Ray({15, 5, 0}, {0, -1, 0}), &hit));
}

TEST_F(PhysicsTest, ACharacterSlidesAlongAWallAndStandsOnTheFloor) {
  Box("floor", {0, -0.5f, 0}, {100, 1, 100});
  Box("wall", {3, 1, 0}, {1, 4, 100});
  SceneObject* o = SceneObject::Create("hero").get();
  o->GetTransform()->SetPosition({0, 1.5f, 0});
  auto* cc = o->AddComponent<CharacterController>();
  cc->radius = 0.5f;
  cc->height = 2;
  cc->Rebuild();
  const int32_t down = cc->Move({0, -2, 0});
  EXPECT_TRUE(down & CollisionFlags::Below);
  EXPECT_NEAR(o->GetTransform()->Position().y, 1, 0.05);
  const int32_t across = cc->Move({5, 0, 5});
  EXPECT_TRUE(across & CollisionFlags::Sides);
  const Vector3 p = o->GetTransform()->Position();
  EXPECT_LT(p.x, 2.5f);  // stopped by the wall
  EXPECT_GT(p.z, 4.0f);  // slid along it
}

TEST_F(PhysicsTest, ABodyFallsOntoTheFloor) {
  Time::SetFrameStep(0.02f);
  Box("floor", {0, -0.5f, 0}, {100, 1, 100});
  SceneObject* o = SceneObject::Create("crate").get();
  o->GetTransform()->SetPosition({0, 5, 0});
  auto* box = o->AddComponent<BoxCollider>();
  box->Rebuild();
  auto* body = o->AddComponent<Rigidbody>();
  body->freezeRotation = true;
  for (int i = 0; i < 200; ++i) FrameLoop::Tick();
  EXPECT_NEAR(o->GetTransform()->Position().y, 0.5f, 0.05f);
  body->AddForce({0, 10, 0}, ForceMode::VelocityChange);
  FrameLoop::Tick();
  EXPECT_GT(o->GetTransform()->Position().y, 0.55f);
}

}  // namespace
}  // namespace KestoEngine
