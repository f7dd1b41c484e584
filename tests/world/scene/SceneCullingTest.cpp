// Scene distance culling: size classes, the 200-object window, per-renderer refinement and the
// culling switch, on a scene built under "Main".
#include <gtest/gtest.h>

#include "kesto/assets/Content.h"
#include "kesto/base/Shutdown.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "support/AllocationCounter.h"
#include "support/LogCapture.h"
#include "world/GameLayers.h"
#include "world/scene/SceneOptimize.h"

namespace Corvath {
namespace {

using namespace KestoEngine;

// Builds the tree the optimiser expects: "Main" with the groups "Models", "Animations" and
// "Waters" below it, and a camera that holds the distance table. A culling test first adds its
// objects with Object, then calls Optimizer, which returns with the culling list already filled,
// and then drives UpdateCull by hand, as no frames run here.
class SceneCulling : public ::testing::Test {
 protected:
  void SetUp() override {
    Content::LoadLayerNames(std::string(CORVATH_SOURCE_DIR) + "/content/settings/layers.json");
    SceneManager::Register("culling", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("culling");
    auto cam = SceneObject::Create("cam");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    main = SceneObject::Create("Main").get();
    models = SceneObject::Create("Models").get();
    models->GetTransform()->SetParent(main->GetTransform());
    for (const char* g : {"Animations", "Waters"})
      SceneObject::Create(g)->GetTransform()->SetParent(main->GetTransform());
    distances = cam->AddComponent<CameraCullingDistance>();
    // An entry of 0 sets no limit, so only class 0 is culled by distance in these tests.
    distances->cullDistances.assign(32, 0);
    distances->cullDistances[0] = 10;  // class 0: small flat things, 10 units
  }
  void TearDown() override { Shutdown::Run(); }
  // An object under Models at x with renderers of the given cube sizes along z.
  SceneObject* Object(float x, std::vector<Vector3> sizes, int layer = 0) {
    auto o = SceneObject::Create("obj");
    o->SetLayer(layer);
    o->GetTransform()->SetParent(models->GetTransform());
    o->GetTransform()->SetPosition({x, 0, 0});
    float z = 0;
    for (Vector3 s : sizes) {
      auto part = SceneObject::Create("part");
      part->SetLayer(layer);
      part->GetTransform()->SetParent(o->GetTransform());
      // This is a world position, so x is given again. As a local position it would add to the
      // parent's and put the part at twice x.
      part->GetTransform()->SetPosition({x, 0, z});
      part->GetTransform()->SetLocalScale(s);
      part->AddComponent<MeshFilter>()->mesh = Mesh::CreatePrimitive(PrimitiveType::Cube);
      part->AddComponent<MeshRenderer>();
      // The next part moves on by this one's depth: for sizes 0.5 and 60 the parts sit at z 0 and
      // 0.5.
      z += s.z;
    }
    return o.get();
  }
  // The hero stays at the origin, so an object's x is also its distance from the centre point.
  // Call this after the objects exist.
  SceneOptimize* Optimizer() {
    auto* s = main->AddComponent<SceneOptimize>();
    SceneOptimizeMgr::SetCullDistances(distances);
    auto centre = SceneObject::Create("hero");
    SceneOptimizeMgr::SetCenterPoint(centre->GetTransform());
    return s;
  }
  // Culling sets a flag on the renderer and leaves the object active, so true means "not culled",
  // not "in view of the camera". The part index follows the order of the sizes given to Object.
  static bool Shown(SceneObject* o, int part = 0) {
    return !o->GetTransform()
                ->GetChild(part)
                ->GetSceneObject()
                ->GetComponent<MeshRenderer>()
                ->forceRenderingOff;
  }
  SceneObject *main = nullptr, *models = nullptr;
  CameraCullingDistance* distances = nullptr;
};

// Runs without the fixture, so it loads the layer names and shuts down itself. The size measure is
// the squared diagonal: 9, 9, 9 gives 3 * 81 = 243, and 20, 2, 20 gives 400 + 4 + 400 = 804. The
// first and fourth cases differ only in layer, which shows that a layer can overrule the size.
TEST(SceneCullingClasses, SizeAndLayersPickTheClass) {
  Content::LoadLayerNames(std::string(CORVATH_SOURCE_DIR) + "/content/settings/layers.json");
  struct Case {
    Vector3 size;
    int layer;
    CameraCullingDisType want;
  };
  const int max = GameLayers::ImportantCullingMax(), dec2 = GameLayers::ImportantCullingDec2();
  for (const Case& c : {Case{{1, 1, 1}, 0, CameraCullingDisType::Cull30},
                        Case{{9, 9, 9}, 0, CameraCullingDisType::Cull50},    // 243: below 625, tall
                        Case{{20, 2, 20}, 0, CameraCullingDisType::Cull50},  // 804, flat: one less
                        Case{{1, 1, 1}, max, CameraCullingDisType::CullNone},
                        Case{{400, 400, 400}, dec2, CameraCullingDisType::Cull260}})
    EXPECT_EQ(SceneOptimize::CalcCullDistance(c.size, c.layer), c.want) << c.size.x;
  Shutdown::Run();
}

TEST_F(SceneCulling, ADestroyedDistanceTableLeavesTheCullingIdle) {
  SceneObject* far = Object(100, {{1, 1, 1}});
  SceneOptimize* s = Optimizer();
  DestroyImmediate(distances);
  // The object is 100 units off and would be hidden at a limit of 10. With the table destroyed
  // there is no limit to compare with, so both calls must leave it shown.
  s->UpdateCull();
  s->SetCullEnable(false, true);
  EXPECT_TRUE(Shown(far));
}

TEST_F(SceneCulling, The200ObjectWindowWalksTheListAcrossFrames) {
  for (int i = 0; i < 201; ++i) Object(100, {{1, 1, 1}});  // class 0, far away
  SceneOptimize* s = Optimizer();
  ASSERT_EQ(s->cullingList.size(), 201u);
  // The first call checks items 0 to 199 and stores 200 as the place to go on. The second checks
  // item 200, reaches the end of the list and sets the index back to 0. A change of distance can
  // therefore take several calls to show in a long list.
  s->UpdateCull();
  EXPECT_EQ(s->curCheckCullingIndex, 200);
  EXPECT_FALSE(s->cullingList[199].isActive);
  EXPECT_TRUE(s->cullingList[200].isActive);  // not reached yet
  {
    // The block limits the count to the second call, so building the scene and the first pass stay
    // out of it.
    corvath_test::AllocationCounter allocations;
    s->UpdateCull();
    EXPECT_EQ(allocations.Count(), 0);
  }
  EXPECT_EQ(s->curCheckCullingIndex, 0);
  EXPECT_FALSE(s->cullingList[200].isActive);
}

TEST_F(SceneCulling, DistancesFactorsAndRefinement) {
  SceneObject* near = Object(5, {{1, 1, 1}});
  SceneObject* far = Object(50, {{1, 1, 1}});
  // A big object (class 8, no distance: always shown) with a large part and a tiny one, 150
  // away: past the tiny part's own 10 and the 100 every part keeps.
  SceneObject* big = Object(150, {{0.5f, 0.5f, 0.5f}, {60, 60, 60}});
  SceneOptimize* s = Optimizer();
  s->UpdateCull();
  EXPECT_TRUE(Shown(near));
  EXPECT_FALSE(Shown(far));
  EXPECT_TRUE(Shown(big, 1));
  EXPECT_FALSE(Shown(big, 0));
  // A factor of 0 keeps every class visible.
  SceneOptimizeMgr::SetCullDistanceFactor(0);
  // The factor scales the limit, and 10 * 0 = 0 means no limit, not "hide everything beyond 0".
  s->UpdateCull();
  EXPECT_TRUE(Shown(far));
  // Off without "immediately": what is hidden stays hidden until the window passes; with it,
  // every item at once.
  SceneOptimizeMgr::SetCullDistanceFactor(1);
  // Brings the limit of 10 back and hides the object at 50 again; without this pass the switch
  // below would have nothing to undo.
  s->UpdateCull();
  SceneOptimizeMgr::SetCullEnable(false);
  EXPECT_FALSE(Shown(far));
  SceneOptimizeMgr::SetCullEnable(false, true);
  EXPECT_TRUE(Shown(far));
}

TEST_F(SceneCulling, AMisplacedOptimiserAndMissingGroupsAreReported) {
  corvath_test::LogCapture log;
  SceneObject::Create("Other")->AddComponent<SceneOptimize>();
  EXPECT_EQ(log.Count("请将SceneOptimize脚本挂在Main节点上，当前节点名称：Other"), 1);
  // The group has to be gone before the optimiser is added, since the missing node is reported
  // while the component is being added.
  Lifecycle::DestroyObjectNow(SceneObject::Find("Main/Waters"));
  main->AddComponent<SceneOptimize>();
  EXPECT_EQ(log.Count("找不到节点 Main/Waters"), 1);
  // The capture also covers the optimiser on "Other", so only one of the two components logs this
  // failure.
  EXPECT_EQ(log.Count("InitializeMeshLoad 失败"), 1);
}

}  // namespace
}  // namespace Corvath
