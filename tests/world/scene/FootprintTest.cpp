// Footprints: quads around each step, their expiry in the second texture coordinates, the
// oldest slot reused when the ring is full.
#include <gtest/gtest.h>

#include "kesto/base/Shutdown.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "world/scene/FootprintMesh.h"

namespace Corvath {
namespace {

using namespace KestoEngine;

TEST(Footprints, StepsFillTheRingAndTheOldestGoesFirst) {
  SceneManager::Register("steps", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("steps");
  auto o = SceneObject::Create("prints");
  auto* m = o->AddComponent<FootprintMesh>();
  m->Initialize(2, nullptr);
  Footprint f;
  f.duration = 5;
  f.fadeout = 1;
  m->AddFootprint({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, f);
  EXPECT_EQ(m->mesh->GetName(), "Footprints Mesh");
  EXPECT_NEAR(m->vertices[0].x, -0.075f, 1e-6);  // front left: half the width to the left
  EXPECT_NEAR(m->vertices[0].z, 0.25f, 1e-6);    // half the length ahead
  EXPECT_NEAR(m->vertices[0].y, 0.02f, 1e-6);    // lifted off the ground
  EXPECT_NEAR(m->times[3].x, 5, 1e-3);
  EXPECT_EQ(m->times[3].y, 1);
  EXPECT_EQ(m->triangles[3], 2u);
  m->AddFootprint({5, 0, 0}, {0, 0, 1}, {1, 0, 0}, f);
  m->AddFootprint({9, 0, 0}, {0, 0, 1}, {1, 0, 0}, f);  // the ring of two wraps to slot 0
  EXPECT_EQ(m->footprintIndex, 1);
  EXPECT_NEAR(m->vertices[0].x, 9 - 0.075f, 1e-5);
  EXPECT_EQ(m->mesh->GetIndices().size(), 12u);
  Shutdown::Run();
}

}  // namespace
}  // namespace Corvath
