// Particle systems and trails, stepped by whole frames of a fixed clock, and drawn by a camera
// whose pixels are read back.
#include <epoxy/gl.h>

#include <cmath>

#include "../gfx/SceneTestSupport.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/gfx/device/GpuDraw.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/Culling.h"
#include "kesto/gfx/pipeline/RenderContext.h"
#include "kesto/gfx/pipeline/RenderPipeline.h"
#include "kesto/particles/ParticleSystem.h"
#include "kesto/particles/ParticleSystemRenderer.h"
#include "kesto/particles/TrailRenderer.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace gfx_test {
namespace {

constexpr float kDt = kFrameStep;

class ParticleTest : public SceneTest {
 protected:
  // A system at the origin that emits nothing until told.
  ParticleSystem* MakeSystem(const char* name = "fx", bool withRenderer = false) {
    auto o = SceneObject::Create(name);
    auto* p = o->AddComponent<ParticleSystem>();
    p->rateOverTime = 0;
    p->shapeType = ParticleShapeType::Point;
    p->startSpeed = {0, 0};
    if (withRenderer) o->AddComponent<ParticleSystemRenderer>();
    return p;
  }
};

TEST_F(ParticleTest, RateAndBurstsEmitOnTheirTimesAndLifetimeEndsParticles) {
  ParticleSystem* p = MakeSystem();
  p->rateOverTime = 10;
  p->bursts = {{0.25f, 5, 2, 0.2f}};  // 5 at 0.25 and 5 at 0.45
  p->startLifetime = {0.55f, 0.55f};
  p->duration = 10;
  Frames(2);  // 0.2 s: two by rate
  EXPECT_EQ(p->ParticleCount(), 2);
  Frames(1);  // 0.3 s: one more, and the first burst
  EXPECT_EQ(p->ParticleCount(), 8);
  Frames(2);  // 0.5 s: two more and the second burst
  EXPECT_EQ(p->ParticleCount(), 15);
  Frames(1);  // 0.6 s: the first particle (born at 0.1) has lived 0.5, the rate adds one
  EXPECT_EQ(p->ParticleCount(), 16);
  Frames(1);  // 0.7 s: those born at 0.1 have lived 0.6 and are gone
  EXPECT_EQ(p->ParticleCount(), 16);
}

TEST_F(ParticleTest, SpeedAndGravityMoveAParticleAlongItsArc) {
  ParticleSystem* p = MakeSystem();
  p->startSpeed = {2, 2};
  p->gravityModifier = 1;
  p->simulationSpace = ParticleSystemSimulationSpace::World;
  p->GetTransform()->SetPosition({1, 0, 0});
  p->Emit(1);
  Frames(10);  // one second in steps of 0.1: velocity then position, each step
  ASSERT_EQ(p->ParticleCount(), 1);
  Vector3 at = p->Particles().position[0];
  EXPECT_NEAR(at.x, 1, 1e-5);
  EXPECT_NEAR(at.z, 2, 1e-4);
  // y = -g dt^2 (1 + 2 + ... + 10)
  EXPECT_NEAR(at.y, -9.81f * kDt * kDt * 55, 1e-3);
}

TEST_F(ParticleTest, ColourAndSizeFollowTheLife) {
  ParticleSystem* p = MakeSystem();
  p->startLifetime = {2, 2};
  p->startSize = {4, 4};
  p->startColor = {1, 1, 1, 1};
  p->colorOverLifetime.keys = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 0}}};
  p->sizeOverLifetimeEnabled = true;
  p->sizeOverLifetime = Curve::Linear(0, 1, 1, 0);
  p->Emit(1);
  Frames(10);
  Color c = p->ColorOf(0);
  EXPECT_NEAR(c.r, 0.5f, 1e-4);
  EXPECT_NEAR(c.b, 0.5f, 1e-4);
  EXPECT_NEAR(c.a, 0.5f, 1e-4);
  EXPECT_NEAR(p->SizeOf(0), 2, 1e-4);
}

TEST_F(ParticleTest, PlayPauseStopAndTheEndOfANonLoopingSystem) {
  ParticleSystem* p = MakeSystem();
  p->looping = false;
  p->duration = 0.3f;
  p->rateOverTime = 10;
  p->startLifetime = {0.25f, 0.25f};
  EXPECT_TRUE(p->IsPlaying());  // plays on awake
  Frames(1);
  EXPECT_EQ(p->ParticleCount(), 1);
  p->Pause();
  Frames(3);
  EXPECT_TRUE(p->IsPaused());
  EXPECT_EQ(p->ParticleCount(), 1);
  p->Play();
  Frames(2);
  EXPECT_EQ(p->ParticleCount(), 3);
  EXPECT_FALSE(p->IsEmitting());  // the loop's 0.3 s are over
  Frames(3);
  EXPECT_EQ(p->ParticleCount(), 0);
  EXPECT_TRUE(p->IsStopped());
  EXPECT_FALSE(p->IsAlive());
  // Stopping keeps particles out unless asked to clear them.
  p->Play();
  Frames(2);
  p->Stop();
  EXPECT_EQ(p->ParticleCount(), 2);
  EXPECT_TRUE(p->IsAlive());
  p->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(p->ParticleCount(), 0);
  EXPECT_FALSE(p->IsAlive());
  // Paused while stopped, a play starts it over.
  p->Pause();
  p->Play();
  Frames(1);
  EXPECT_TRUE(p->IsEmitting());
  EXPECT_EQ(p->ParticleCount(), 1);
}

TEST_F(ParticleTest, SimulateStepsAtOnceLeavesItPausedAndReachesChildren) {
  ParticleSystem* parent = MakeSystem("parent");
  auto child = SceneObject::Create("child");
  child->GetTransform()->SetParent(parent->GetTransform());
  auto* c = child->AddComponent<ParticleSystem>();
  c->rateOverTime = 10;
  parent->rateOverTime = 20;
  parent->Simulate(0.5f);
  EXPECT_TRUE(parent->IsPaused());
  EXPECT_TRUE(c->IsPaused());
  EXPECT_EQ(parent->ParticleCount(), 10);
  EXPECT_EQ(c->ParticleCount(), 5);
  // Without restart it goes on from where it is; only itself.
  parent->Simulate(0.25f, false, false, false);
  EXPECT_EQ(parent->ParticleCount(), 15);
  EXPECT_EQ(c->ParticleCount(), 5);
  Frames(2);
  EXPECT_EQ(parent->ParticleCount(), 15);
  parent->Play();
  Frames(1);
  EXPECT_EQ(parent->ParticleCount(), 17);
}

TEST_F(ParticleTest, AParticleIsDrawnWithItsColourThroughTheTransparentQueue) {
  RenderPipelineManager::SetPipeline(
      MakeRef<QueuePipeline>(kSortCommonTransparent, RenderQueueRange::Transparent()));
  auto cam = SceneObject::Create("cam");
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 90;
  camera->nearClipPlane = 0.1f;
  ParticleSystem* p = MakeSystem("fx", true);
  p->GetTransform()->SetPosition({0, 0, 4});
  p->startColor = {0, 1, 0, 1};
  p->startSize = {2, 2};
  p->startLifetime = {100, 100};
  p->Emit(1);
  RenderPipelineManager::RenderFrame();
  Image img = Graphics::ReadScreen();
  // A 2-unit quad at 4 units under 90 degrees spans a quarter of the screen, pixels 24 to 39,
  // as a round spot: full green in the middle, nothing at the quad's corners or outside it.
  EXPECT_TRUE(Near(img.At(32, 32), Color32(0, 255, 0, 255), 6)) << img.At(32, 32).g;
  EXPECT_EQ(img.At(25, 38), Color32(0, 0, 0, 255));
  EXPECT_EQ(img.At(20, 32), Color32(0, 0, 0, 255));
}

TEST_F(ParticleTest, CullingModesDecideWhatAnUnseenSystemDoes) {
  RenderPipelineManager::SetPipeline(
      MakeRef<QueuePipeline>(kSortCommonTransparent, RenderQueueRange::Transparent()));
  auto cam = SceneObject::Create("cam");
  cam->AddComponent<Camera>()->fieldOfView = 60;
  struct Case {
    ParticleSystemCullingMode mode;
    bool looping;
    int whileUnseen, afterSeenAgain;
  } cases[] = {
      {ParticleSystemCullingMode::AlwaysSimulate, true, 3, 4},
      {ParticleSystemCullingMode::Pause, false, 0, 1},
      {ParticleSystemCullingMode::Automatic, true, 0, 1},
      {ParticleSystemCullingMode::Automatic, false, 3, 4},
      {ParticleSystemCullingMode::PauseAndCatchup, true, 0, 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.mode));
    ParticleSystem* p = MakeSystem("fx", true);
    p->GetTransform()->SetPosition({0, 0, -10});  // behind the camera
    p->cullingMode = k.mode;
    p->looping = k.looping;
    p->duration = 100;
    p->rateOverTime = 10;
    p->startLifetime = {100, 100};
    for (int i = 0; i < 3; ++i) {
      FrameLoop::Tick();
      RenderPipelineManager::RenderFrame();
    }
    // The first frame steps before any camera has looked.
    EXPECT_EQ(p->ParticleCount(), k.whileUnseen == 0 ? 1 : k.whileUnseen);
    p->GetTransform()->SetPosition({0, 0, 10});
    RenderPipelineManager::RenderFrame();
    FrameLoop::Tick();
    EXPECT_EQ(p->ParticleCount(), k.afterSeenAgain == 1 ? 2 : k.afterSeenAgain);
    DestroyImmediate(p->GetSceneObject());
  }
}

TEST_F(ParticleTest, ATrailKeepsThePointsOfItsLastSecondsAndClears) {
  auto o = SceneObject::Create("trail");
  auto* t = o->AddComponent<TrailRenderer>();
  t->time = 0.35f;
  t->minVertexDistance = 0.5f;
  for (float x : {0.0f, 1.0f, 1.2f, 2.0f}) {
    o->GetTransform()->SetPosition({x, 0, 0});
    FrameLoop::Tick();
  }
  // 1.2 is too near 1; the point at 0 is 0.3 s old, not yet past 0.35.
  ASSERT_EQ(t->PositionCount(), 3);
  EXPECT_EQ(t->GetPosition(0), Vector3(0, 0, 0));
  EXPECT_EQ(t->GetPosition(2), Vector3(2, 0, 0));
  FrameLoop::Tick();
  EXPECT_EQ(t->PositionCount(), 2);
  t->emitting = false;
  for (int i = 0; i < 4; ++i) FrameLoop::Tick();
  EXPECT_EQ(t->PositionCount(), 0);
  t->emitting = true;
  FrameLoop::Tick();
  EXPECT_EQ(t->PositionCount(), 1);
  t->Clear();
  EXPECT_EQ(t->PositionCount(), 0);
  EXPECT_THROW(t->GetPosition(0), IndexOutOfRangeException);
}

}  // namespace
}  // namespace gfx_test

#include "support/AllocationCounter.h"

namespace gfx_test {
namespace {

TEST_F(ParticleTest, ASteadySystemStepsWithoutAllocating) {
  ParticleSystem* p = MakeSystem();
  p->rateOverTime = 100;
  p->startLifetime = {0.5f, 0.5f};
  p->bursts = {{0.05f, 10, 1, 0.01f}};
  p->duration = 1;
  Frames(30);  // three loops: the arrays have grown to what the system needs
  corvath_test::AllocationCounter count;
  for (int i = 0; i < 30; ++i) p->Step(kDt);
  EXPECT_EQ(count.Count(), 0);
  EXPECT_GT(p->ParticleCount(), 40);
}

}  // namespace
}  // namespace gfx_test
