// Physics against real geometry: rays, layers, triggers, moved colliders, meshes, a character
// controller and a falling body.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <array>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/physics/CharacterController.h"
#include "kesto/physics/Physics.h"
#include "kesto/physics/PhysicsWorld.h"
#include "kesto/physics/Rigidbody.h"
#include "kesto/physics/TriggerReceiver.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace KestoEngine {
namespace {

// Places colliders and bodies in an empty scene, then either queries them with rays or steps
// frames and looks at where things ended up and what was reported. Ray and character tests need no
// frame, while bodies, contacts and triggers move on only through FrameLoop::Tick, usually with a
// frame step of 0.02 so that a count of frames is a known time. Shape fields are plain data, so
// Rebuild follows once they are set. TearDown clears the frame step, which belongs to Time and not
// to the test, and then shuts the engine down.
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
  static BoxCollider* Box(const char* name, Vector3 at, Vector3 size, int layer = 0);
};

// A free function so that Slide, which is outside the fixture, can use it too. It returns a plain
// pointer and lets go of the Ref from Create, so it relies on the scene to keep the object alive.
BoxCollider* PhysicsTest_Box(const char* name, Vector3 at, Vector3 size, int layer = 0) {
  SceneObject* o = SceneObject::Create(name).get();
  o->SetLayer(layer);
  o->GetTransform()->SetPosition(at);
  auto* b = o->AddComponent<BoxCollider>();
  b->size = size;
  // Makes the physics shape match the size just set.
  b->Rebuild();
  return b;
}
BoxCollider* PhysicsTest::Box(const char* name, Vector3 at, Vector3 size, int layer) {
  return PhysicsTest_Box(name, at, size, layer);
}

TEST_F(PhysicsTest, ARayHitsTheNearestBoxInItsLayers) {
  // Each box reaches 1 unit either side of its centre, so the front faces are at z = 4 and z = 9.
  Box("near", {0, 0, 5}, {2, 2, 2}, 3);
  Box("far", {0, 0, 10}, {2, 2, 2}, 0);
  PhysicsHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), &hit));
  EXPECT_NEAR(hit.distance, 4, 1e-4);
  EXPECT_NEAR(hit.normal.z, -1, 1e-4);
  EXPECT_EQ(hit.collider->GetSceneObject()->GetName(), "near");
  // The mask has one bit for each layer. 1 << 0 admits layer 0 only, so the ray passes the near
  // box on layer 3.
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), &hit, Physics::kInfinity, 1 << 0));
  EXPECT_EQ(hit.collider->GetSceneObject()->GetName(), "far");
  // The limit of 3.9 ends just short of the face at 4.
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), &hit, 3.9f));
  EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1})).size(), 2u);
  // Two boxes lie on the ray, but the count returned stays within the array given.
  std::array<PhysicsHit, 1> one;
  EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), one), 1);
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0}), &hit));  // no direction, no hit
}

TEST_F(PhysicsTest, AMovedColliderIsHitWhereItIsNowAndTriggersOnlyWhenAsked) {
  BoxCollider* b = Box("mover", {0, 0, 5}, {1, 1, 1});
  // Neither Rebuild nor a frame comes before the rays, so the query itself has to notice the new
  // transform.
  b->GetTransform()->SetPosition({10, 0, 5});
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));
  EXPECT_TRUE(Physics::Raycast(Ray({10, 0, 0}, {0, 0, 1})));
  b->isTrigger = true;
  b->Rebuild();
  // A mask of -1 has all bits set, so only the trigger setting can rule the hit out. The call
  // without that argument does hit the trigger.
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
  // The quad reaches 1 unit from its centre and becomes 10 by the scale. The ray at x = 5 hits
  // only if the scale is applied, and the one at x = 15 is past the edge.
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
  // The wall is 1 thick around x = 3, so its near face is at x = 2.5. The floor's top is at y = 0.
  Box("wall", {3, 1, 0}, {1, 4, 100});
  SceneObject* o = SceneObject::Create("hero").get();
  o->GetTransform()->SetPosition({0, 1.5f, 0});
  auto* cc = o->AddComponent<CharacterController>();
  cc->radius = 0.5f;
  cc->height = 2;
  cc->Rebuild();
  // The character is 2 high and starts at y = 1.5, so its foot is 0.5 above the floor. Asked to go
  // down 2, it stops after about 0.5 with its centre near 1. The result is a set of flag bits.
  const int32_t down = cc->Move({0, -2, 0});
  EXPECT_TRUE(down & CollisionFlags::Below);
  EXPECT_NEAR(o->GetTransform()->Position().y, 1, 0.05);
  // The wall blocks the x part of the move, and the z part must still be carried out for the most
  // part.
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
  // A crate that cannot tip rests with its centre half its height above the floor, which makes 0.5
  // the expected value.
  body->freezeRotation = true;
  // 200 frames of 0.02 are 4 seconds, enough to fall from y = 5 and settle.
  for (int i = 0; i < 200; ++i) FrameLoop::Tick();
  EXPECT_NEAR(o->GetTransform()->Position().y, 0.5f, 0.05f);
  // Changes the speed by 10 whatever the mass is. One frame of 0.02 then lifts the crate by about
  // 0.2, well past 0.55.
  body->AddForce({0, 10, 0}, ForceMode::VelocityChange);
  FrameLoop::Tick();
  EXPECT_GT(o->GetTransform()->Position().y, 0.55f);
}

// A crate that asks for modifiable contacts rests on the floor until the handler drops its
// contact points; then it falls through. The pairs refuse use once their step is over.
TEST_F(PhysicsTest, ContactsDroppedBeforeTheSolveLetBodiesPassThrough) {
  Time::SetFrameStep(0.02f);
  BoxCollider* floor = Box("floor", {0, -0.5f, 0}, {100, 1, 100});
  SceneObject* o = SceneObject::Create("crate").get();
  // Starts exactly on the floor, so there is a contact from the beginning and no fall to wait for.
  o->GetTransform()->SetPosition({0, 0.5f, 0});
  auto* box = o->AddComponent<BoxCollider>();
  box->Rebuild();
  box->hasModifiableContacts = true;
  auto* body = o->AddComponent<Rigidbody>();
  body->freezeRotation = true;
  int calls = 0;
  bool drop = false;
  // Holds the pairs beyond the handler's call, so that using them after the step can be tried
  // below.
  Ref<ModifiableContactPairs> kept;
  // The handler captures this test's locals by reference and is stored in a static event, so the
  // event must be emptied before the test returns.
  Physics::ContactModifyEvent =
      ContactModifyHandler([&](PhysicsScene* scene, ModifiableContactPairs* pairs) {
        ++calls;
        ASSERT_TRUE(scene && scene->IsValid());
        ASSERT_EQ(pairs->Length(), 1);
        ModifiableContactPair& p = pairs->At(0);
        // Either collider may come first in the pair. The check accepts both orders, and the sign
        // of the normal depends on this one.
        const bool crateFirst = p.GetCollider() == box;
        EXPECT_EQ(crateFirst ? p.GetOtherCollider() : p.GetCollider(), floor);
        ASSERT_GT(p.ContactCount(), 0);
        // Only the first call is sure to see the crate in its starting place; later, with drop
        // set, it is on its way down.
        if (calls == 1) {
          // Resting on the floor: the normal points from the other collider towards the first.
          EXPECT_NEAR(p.GetNormal(0).y, crateFirst ? 1.0f : -1.0f, 1e-3f);
          EXPECT_NEAR(p.GetPoint(0).y, 0.0f, 0.05f);
          EXPECT_NEAR(p.GetSeparation(0), 0.0f, 0.05f);
        }
        // Valid indices run from 0 to one below the count, so the count itself must be refused.
        EXPECT_THROW(p.GetPoint(p.ContactCount()), ArgumentOutOfRangeException);
        // Every point has to be ignored, since one that is left could still hold the crate up.
        if (drop)
          for (int i = 0; i < p.ContactCount(); ++i) p.IgnoreContact(i);
        kept = pairs;
      });
  for (int i = 0; i < 50; ++i) FrameLoop::Tick();
  EXPECT_GT(calls, 0);
  // The handler ran but dropped nothing during this first second, so the crate has not sunk.
  EXPECT_NEAR(o->GetTransform()->Position().y, 0.5f, 0.05f);
  ASSERT_TRUE(kept);
  // The Ref keeps the object itself alive; its contents are no longer open to use after the step.
  EXPECT_THROW(kept->Length(), InvalidOperationException);
  drop = true;
  for (int i = 0; i < 50; ++i) FrameLoop::Tick();
  // The floor's underside is at y = -1, so a centre below -0.5 is well inside it, where contacts
  // would not have let the crate go.
  EXPECT_LT(o->GetTransform()->Position().y, -0.5f);
  Physics::ContactModifyEvent = {};
}

TEST_F(PhysicsTest, AGroundRayFromFarAboveIsExactAndGivesOneHitEachCollider) {
  Ref<Mesh> quad(new Mesh());
  quad->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  // Two faces over each other: one collider, one hit.
  quad->SetTriangles({0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3});
  SceneObject* o = SceneObject::Create("ground").get();
  o->GetTransform()->SetPosition({0, 12.3456f, 0});
  o->GetTransform()->SetLocalScale({500, 1, 500});
  auto* m = o->AddComponent<MeshCollider>();
  m->sharedMesh = quad;
  m->Rebuild();
  // Its top is at 40.25 + 0.25 = 40.5 and it covers 98 to 102 in x and z, so the ray at 100.5,
  // 99.5 meets it before the ground.
  Box("roof", {100, 40.25f, 100}, {4, 0.5f, 4});
  std::array<PhysicsHit, 8> hits;
  const int n = Physics::RaycastNonAlloc(Ray({100.5f, 10000, 99.5f}, {0, -1, 0}), hits);
  ASSERT_EQ(n, 2);
  // The nearer collider comes first. Floats near 10000 are about 0.001 apart, so a tolerance of
  // 1e-4 demands more than a hit point worked out in floats from the far origin could give.
  EXPECT_NEAR(hits[0].point.y, 40.5f, 1e-4);
  EXPECT_NEAR(hits[1].point.y, 12.3456f, 1e-4);
  PhysicsHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({-200, 10000, 33}, {0, -1, 0}), &hit));
  EXPECT_NEAR(hit.point.y, 12.3456f, 1e-4);
  // A wider tolerance than for the point, because the distance itself is a float near 10000.
  EXPECT_NEAR(hit.distance, 10000 - 12.3456f, 1e-3);
  // A ray 9000 long ends at y = 1000, far above the ground.
  EXPECT_FALSE(Physics::Raycast(Ray({-200, 10000, 33}, {0, -1, 0}), &hit, 9000));
}

// A box on a floor given a push; how far it slides shows the combined friction.
float Slide(PhysicMaterial* floorMaterial, PhysicMaterial* boxMaterial) {
  // Reaches 100 units either side, so a box that does not slow down stays on it for the whole
  // slide. The caller must have set the frame step, since the time is counted in frames.
  BoxCollider* floor = PhysicsTest_Box("floor", {0, -0.5f, 0}, {200, 1, 200});
  floor->sharedMaterial = Ref<PhysicMaterial>(floorMaterial);
  SceneObject* o = SceneObject::Create("crate").get();
  o->GetTransform()->SetPosition({0, 0.5f, 0});
  auto* box = o->AddComponent<BoxCollider>();
  box->sharedMaterial = Ref<PhysicMaterial>(boxMaterial);
  box->Rebuild();
  auto* body = o->AddComponent<Rigidbody>();
  body->freezeRotation = true;
  // Lets the contact settle before the push.
  for (int i = 0; i < 10; ++i) FrameLoop::Tick();
  body->SetVelocity({5, 0, 0});
  for (int i = 0; i < 150; ++i) FrameLoop::Tick();
  const float x = o->GetTransform()->Position().x;
  // Both objects go at once, so that the next Slide starts without them in its way.
  DestroyImmediate(o);
  DestroyImmediate(floor->GetSceneObject());
  return x;
}

TEST_F(PhysicsTest, ContactsTakeTheirFrictionAndBounceFromBothMaterials) {
  Time::SetFrameStep(0.02f);
  auto ice = [] {
    auto* m = new PhysicMaterial();
    m->dynamicFriction = 0;
    m->frictionCombine = PhysicMaterialCombine::Multiply;
    return m;
  };
  auto rough = [] {
    auto* m = new PhysicMaterial();
    // frictionCombine is left at its default, the average that the note below relies on.
    m->dynamicFriction = 1;
    return m;
  };
  const float onIce = Slide(ice(), rough());      // multiply wins over average: no friction
  const float onRough = Slide(rough(), rough());  // average of 1 and 1
  // 150 frames of 0.02 are 3 seconds, so a speed of 5 without friction covers about 15 units. With
  // a friction of 1 the box stops after roughly 25 / (2 * 9.81), or 1.3.
  EXPECT_GT(onIce, 10);
  EXPECT_LT(onRough, 3);

  Box("floor", {0, -0.5f, 0}, {100, 1, 100});
  SceneObject* o = SceneObject::Create("ball").get();
  o->GetTransform()->SetPosition({0, 3, 0});
  auto* ball = o->AddComponent<SphereCollider>();
  auto* bouncy = new PhysicMaterial();
  bouncy->bounciness = 1;
  // This floor is given no material, so Maximum lets the ball's own bounciness of 1 decide.
  bouncy->bounceCombine = PhysicMaterialCombine::Maximum;
  ball->sharedMaterial = Ref<PhysicMaterial>(bouncy);
  ball->Rebuild();
  o->AddComponent<Rigidbody>();
  float top = 0;
  bool landed = false;
  for (int i = 0; i < 150; ++i) {
    FrameLoop::Tick();
    const float y = o->GetTransform()->Position().y;
    if (y < 0.7f) landed = true;
    // Heights count only after landing; otherwise the starting height of 3 would pass the check by
    // itself.
    if (landed) top = std::max(top, y);
  }
  EXPECT_TRUE(landed);
  EXPECT_GT(top, 2.0f);  // it came back up most of the way
}

TEST_F(PhysicsTest, ABodyMovedByHandGoesThereAndInterpolationSmoothsBetweenSteps) {
  Time::SetFixedDeltaTime(0.02f);
  // Four frames of 0.005 make one physics step of 0.02.
  Time::SetFrameStep(0.005f);
  SceneObject* o = SceneObject::Create("crate").get();
  o->GetTransform()->SetPosition({0, 100, 0});
  o->AddComponent<BoxCollider>()->Rebuild();
  auto* body = o->AddComponent<Rigidbody>();
  // With no gravity, the only motion is the steady 10 units a second along x.
  body->useGravity = false;
  body->interpolation = RigidbodyInterpolation::Interpolate;
  body->ColliderChanged();
  body->SetVelocity({10, 0, 0});
  std::vector<float> xs;
  for (int i = 0; i < 16; ++i) {
    FrameLoop::Tick();
    xs.push_back(o->GetTransform()->Position().x);
  }
  // Four frames a step: the shown position moves every frame, never backwards.
  int moves = 0;
  for (size_t i = 1; i < xs.size(); ++i) {
    EXPECT_GE(xs[i], xs[i - 1]);
    moves += xs[i] > xs[i - 1];
  }
  // Sixteen frames hold only about four physics steps. Without interpolation the shown position
  // would change about that often, so more than 10 moves proves the smoothing.
  EXPECT_GT(moves, 10);
  // Writing the transform must move the body too, not be overwritten by the next interpolated
  // position.
  o->GetTransform()->SetPosition({50, 100, 0});
  for (int i = 0; i < 4; ++i) FrameLoop::Tick();
  EXPECT_GE(o->GetTransform()->Position().x, 50);
  // Four frames are 0.02 seconds, or 0.2 units at this speed; the rest is for rounding.
  EXPECT_LE(o->GetTransform()->Position().x, 50.21f);
  for (int i = 0; i < 8; ++i) FrameLoop::Tick();
  // Eight more frames carry it on from the new place, and the velocity checked next shows that the
  // move did not stop it.
  EXPECT_GT(o->GetTransform()->Position().x, 50.2f);
  EXPECT_NEAR(body->Velocity().x, 10, 1e-3);
  Time::SetFixedDeltaTime(0.02f);
}

// Writes down whose collider entered or left, in order, so that a test can compare the whole
// history, including calls that should not have come.
struct Listener final : ScriptComponent, TriggerReceiver {
  KESTO_TYPE(Listener, ScriptComponent)

 public:
  std::vector<std::string> heard;
  void OnTriggerEnter(Collider* other) override {
    heard.push_back("enter " + other->GetSceneObject()->GetName());
  }
  void OnTriggerExit(Collider* other) override {
    heard.push_back("exit " + other->GetSceneObject()->GetName());
  }
};
KESTO_DEFINE_TYPE(Listener)

TEST_F(PhysicsTest, TriggersHearBodiesByTheirTrueShapesAndTheLayerMatrixKeepsLayersApart) {
  Time::SetFrameStep(0.02f);
  // A sphere trigger: a box passing near its bounding box's corner does not enter it.
  SceneObject* zone = SceneObject::Create("zone").get();
  zone->GetTransform()->SetPosition({0, 0, 0});
  auto* sphere = zone->AddComponent<SphereCollider>();
  sphere->radius = 2;
  sphere->isTrigger = true;
  sphere->Rebuild();
  auto* zoneEars = zone->AddComponent<Listener>();

  // Crosses the zone in a straight line: 150 frames of 0.02 at a speed of 4 are 12 units, from x =
  // -6 to about 6.
  auto flyer = [](const char* name, Vector3 from, int layer) {
    SceneObject* o = SceneObject::Create(name).get();
    o->SetLayer(layer);
    o->GetTransform()->SetPosition(from);
    auto* c = o->AddComponent<BoxCollider>();
    c->size = {0.2f, 0.2f, 0.2f};
    c->Rebuild();
    auto* b = o->AddComponent<Rigidbody>();
    b->useGravity = false;
    b->SetVelocity({4, 0, 0});
    return o;
  };
  SceneObject* through = flyer("through", {-6, 0, 0}, 0);
  auto* ears = through->AddComponent<Listener>();
  // The flyer's nearest edge is 1.65 from the axis in y and in z, within the box's reach of 2, but
  // sqrt(1.65^2 + 1.65^2) is about 2.33, outside the sphere.
  flyer("corner", {-6, 1.75f, 1.75f}, 0);  // inside the box around the sphere, never the sphere
  // Set as 8 and 0 and read back as 0 and 8: the order of the two layers does not matter. The
  // ghost's path would otherwise go right through the sphere.
  Physics::IgnoreLayerCollision(8, 0);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 8));
  flyer("ghost", {-6, 0, 0.5f}, 8);
  for (int i = 0; i < 150; ++i) FrameLoop::Tick();
  // An exact list, so a single call for the corner or ghost flyer would fail it.
  EXPECT_EQ(zoneEars->heard, (std::vector<std::string>{"enter through", "exit through"}));
  // The body's side is told as well, with the zone as the other collider.
  EXPECT_EQ(ears->heard, (std::vector<std::string>{"enter zone", "exit zone"}));
  // A layer is one bit of a 32-bit mask, so 31 is the last and 32 the first one refused.
  EXPECT_THROW(Physics::IgnoreLayerCollision(32, 0), ArgumentException);
}

// Colliders without bodies that are not triggers never move in a step and tell no one of a
// contact: overlapping ones are no pair for the narrow phase. A trigger or a body among them is.
TEST_F(PhysicsTest, OverlappingCollidersWithoutBodiesAreNoContactPairUnlessOneIsATrigger) {
  Time::SetFrameStep(0.02f);
  Box("ground", {0, -1, 0}, {20, 2, 20});
  // Spans y = -1 to 1 and so overlaps the ground, whose top is at 0.
  Box("sunk rock", {3, 0, 0}, {2, 2, 2});
  // Bullet's dispatcher keeps a contact manifold for a pair handed to the narrow phase, so this
  // count shows whether the pair was filtered out before that.
  auto pairs = [] { return PhysicsWorld::World().getDispatcher()->getNumManifolds(); };
  for (int i = 0; i < 3; ++i) FrameLoop::Tick();
  EXPECT_EQ(pairs(), 0);
  // Overlaps the ground but not the rock, since x = -4 to -2 is clear of 2 to 4. That makes
  // exactly one pair and one name heard.
  BoxCollider* zone = Box("zone", {-3, 0, 0}, {2, 2, 2});
  zone->isTrigger = true;
  zone->Rebuild();
  auto* ears = zone->GetSceneObject()->AddComponent<Listener>();
  for (int i = 0; i < 3; ++i) FrameLoop::Tick();
  EXPECT_EQ(pairs(), 1);
  EXPECT_EQ(ears->heard, (std::vector<std::string>{"enter ground"}));
  // A body dropped onto the rock still lands on it.
  SceneObject* crate = Box("crate", {3, 2, 0}, {0.5f, 0.5f, 0.5f})->GetSceneObject();
  // The body is what makes the crate a pair with the rock. The rock's top is at 1 and the crate is
  // 0.5 high, so it comes to rest at 1.25.
  crate->AddComponent<Rigidbody>();
  for (int i = 0; i < 100; ++i) FrameLoop::Tick();
  EXPECT_NEAR(crate->GetTransform()->Position().y, 1.25f, 0.05f);
}

}  // namespace
}  // namespace KestoEngine
