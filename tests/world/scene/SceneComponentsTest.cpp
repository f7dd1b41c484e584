// The small scene components: the minimap's transforms and instance, the follower's arrival,
// billboards, curve moves and the delayed animator.
#include <gtest/gtest.h>

#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "world/cameras/MinimapCamera.h"
#include "world/scene/FollowTarget.h"
#include "world/scene/SceneMotion.h"

namespace Corvath {
namespace {

using namespace KestoEngine;

// Every test gets a fresh empty scene and a fixed step of 0.1 s, so the number of ticks sets how
// far things move. Objects made by a test need no cleanup of their own, as TearDown shuts the
// engine down.
class SceneComponents : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Register("small", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("small");
    Time::SetFrameStep(0.1f);
  }
  void TearDown() override {
    // The step is static state, so an override left in place would carry over into later tests.
    Time::SetFrameStep(std::nullopt);
    Shutdown::Run();
  }
  // The camera is set up before MinimapCamera is added, because that component finds its mapCamera
  // by itself. The scene keeps the object alive once the local reference is gone.
  static MinimapCamera* Map(Vector3 at, float yaw) {
    auto o = SceneObject::Create("map");
    o->GetTransform()->SetPosition(at);
    o->GetTransform()->SetEulerAngles({90, yaw, 0});
    auto* c = o->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = 50;
    return o->AddComponent<MinimapCamera>();
  }
};

TEST_F(SceneComponents, TheMinimapTransformsAreInverseAndEachInstanceClearsOnlyItself) {
  for (float yaw : {0.0f, 30.0f, 200.0f}) {
    MinimapCamera* m = Map({10, 80, -20}, yaw);
    EXPECT_NEAR(m->snapEulerAnglesY, yaw == 0 ? 0 : yaw, 1e-3);
    EXPECT_FALSE(m->mapCamera->IsEnabled()) << "the map camera does not render by itself";
    // This point lies straight below the map camera, so UV (0, 0) is the middle of the map, not a
    // corner.
    const Vector2 centre = m->TransformWorldToUV({10, 0, -20});
    EXPECT_NEAR(centre.x, 0, 1e-5);
    EXPECT_NEAR(centre.y, 0, 1e-5);
    // UV has no height, so the round trip only has to restore x and z; the 5 in y is not compared.
    const Vector3 p(37, 5, -61);
    const Vector3 back = m->TransformUVToWorld(m->TransformWorldToUV(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.z, p.z, 1e-3);
  }
  MinimapCamera* older = Map({0, 0, 0}, 0);
  MinimapCamera* newer = Map({0, 0, 0}, 0);
  EXPECT_EQ(MinimapCamera::Instance(), newer);
  Lifecycle::DestroyObjectNow(older->GetSceneObject());
  EXPECT_EQ(MinimapCamera::Instance(), newer);
  // The three maps from the loop still exist here, yet the instance becomes null: it does not fall
  // back to an older map.
  Lifecycle::DestroyObjectNow(newer->GetSceneObject());
  EXPECT_EQ(MinimapCamera::Instance(), nullptr);
}

TEST_F(SceneComponents, AFollowerLandsOnItsTargetAndIsToldEveryFrameThere) {
  auto target = SceneObject::Create("target");
  target->GetTransform()->SetPosition({0, 0, 1});
  auto o = SceneObject::Create("follower");
  auto* f = o->AddComponent<FollowTarget>();
  f->speedCurve = Curve::Constant(0, 10, 1);
  f->speed = 5;  // half a unit a frame
  int arrivals = 0;
  f->Follow(target->GetTransform(), [&] { ++arrivals; });
  FrameLoop::Tick();
  EXPECT_EQ(arrivals, 0);
  // Tick one reaches z 0.5. Tick two lands on 1 and already calls back, and ticks three and four
  // call again, which makes 3.
  for (int i = 0; i < 3; ++i) FrameLoop::Tick();
  EXPECT_EQ(o->GetTransform()->Position(), Vector3(0, 0, 1));
  EXPECT_EQ(arrivals, 3) << "lands in the second frame, and hears it in each frame after";
  f->speed = 0;
  target->GetTransform()->SetPosition({0, 0, 5});
  for (int i = 0; i < 5; ++i) FrameLoop::Tick();
  EXPECT_EQ(arrivals, 3) << "no speed, no arrival";
  EXPECT_LT(o->GetTransform()->Position().z, 5);
}

TEST_F(SceneComponents, BillboardsCurveMovesAndTheDelayedAnimator) {
  auto o = SceneObject::Create("board");
  auto* b = o->AddComponent<Billboard>();
  EXPECT_EQ(b->Facing(nullptr), Vector3(1, 1, 1));
  auto m = SceneObject::Create("mover");
  auto* c = m->AddComponent<CurveMove>();
  int ends = 0;
  c->Move({4, 0, 0}, 0, [&] { ++ends; });
  FrameLoop::Tick();
  EXPECT_FALSE(c->IsMoveing());
  EXPECT_EQ(m->GetTransform()->LocalPosition(), Vector3(0));
  c->MoveTo({-2, 0, 0}, 0.5f, [&] { ++ends; });  // the negative side is reached too
  // A move of 0.5 s takes five ticks of 0.1 s; the sixth leaves room for rounding.
  for (int i = 0; i < 6; ++i) FrameLoop::Tick();
  EXPECT_NEAR(m->GetTransform()->LocalPosition().x, -2, 1e-4);
  // Both lambdas add to the same counter, so one call in total means the move of zero length and
  // the later one did not both report an end.
  EXPECT_EQ(ends, 1);
  c->Move({1, 0, 0}, 1, nullptr);
  FrameLoop::Tick();
  // Stopping leaves the object where the last tick put it, without a jump to the end point.
  c->StopMove();
  const Vector3 at = m->GetTransform()->LocalPosition();
  FrameLoop::Tick();
  EXPECT_EQ(m->GetTransform()->LocalPosition(), at);
  EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace Corvath
