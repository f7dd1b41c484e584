// Components that look below themselves when they start, loaded as a game ships them: a scene
// file and a template in a bundle. Every object of a hierarchy that becomes active counts as
// active before any creation or enable hook of it runs, so these hooks find their children
// whether the hierarchy arrives by a scene load, a template or SetActive(true) on a parent.
#include <gtest/gtest.h>

#include "kesto/assets/AssetBundle.h"
#include "kesto/assets/BundleWriter.h"
#include "kesto/assets/Content.h"
#include "kesto/base/Shutdown.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/particles/TrailRenderer.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "support/LogCapture.h"
#include "world/effects/AttachPoints.h"
#include "world/looks/ActorRender.h"

namespace Corvath {
namespace {

using namespace KestoEngine;

// Notes, as its object is switched off, which of the unload scene's objects are still active.
class RootWatch : public ScriptComponent {
  KESTO_TYPE(RootWatch, ScriptComponent)
 public:
  void OnDisable() override {
    std::string line = GetSceneObject()->GetName() + " off, active:";
    for (const char* path : {"First", "First/Inner", "Last"})
      if (SceneObject::Find(path)) line += std::string(" ") + path;
    Seen().push_back(line);
  }
  static std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
  }
};
KESTO_DEFINE_TYPE(RootWatch)

class ActivationOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    Content::LoadLayerNames(std::string(CORVATH_SOURCE_DIR) + "/content/settings/layers.json");
    bundle_ = AssetBundle::LoadFromMemory(
        BundleWriter::PackFolder(std::string(CORVATH_SOURCE_DIR) + "/tests/world/scene/activation",
                                 "activation"),
        0, "activation");
    ASSERT_TRUE(bundle_);
  }
  void TearDown() override {
    bundle_->Unload(true);
    Shutdown::Run();
  }
  void Frame() {
    clock_.time += 0.05;
    clock_.unscaledTime += 0.05;
    clock_.realTime += 0.05;
    FrameLoop::RunFrame(clock_);
  }
  static bool Culled(const char* path) {
    return SceneObject::Find(path)->GetComponent<MeshRenderer>()->forceRenderingOff;
  }
  // The part's attach point and trail, as its components gathered them when they started.
  static void ExpectPartSeesItsChildren(SceneObject* part) {
    SceneObject* point = part->GetTransform()->Find("Point")->GetSceneObject();
    auto* render = part->GetComponent<ActorRender>();
    render->SetIsDisableAllAttachEffects(true, 2);
    EXPECT_TRUE(point->GetComponent<GameObjectAttach>()->IsSceneOptimize());
    const auto& trails = part->GetComponent<TrailRendererController>()->Items();
    ASSERT_EQ(trails.size(), 1u);
    EXPECT_EQ(trails[0].renderer.TryGet(), point->GetComponent<TrailRenderer>());
  }
  Ref<AssetBundle> bundle_;
  FrameClock clock_;
};

TEST_F(ActivationOrder, ASceneFileCullsAndItsPartsFindTheirChildren) {
  corvath_test::LogCapture log;
  SceneManager::LoadSceneNow("activation");
  EXPECT_EQ(log.Count("找不到节点"), 0);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(Culled("Main/Models/Near"));
  EXPECT_TRUE(Culled("Main/Models/Far"));  // 55 units off, its class reaches 10
  ExpectPartSeesItsChildren(SceneObject::Find("Part"));
}

TEST_F(ActivationOrder, ATemplateAndAParentSwitchedOnStartTheirPartsTheSameWay) {
  SceneManager::LoadSceneNow("activation");
  auto part = As<Template>(bundle_->LoadAsset("part.json").get());
  ASSERT_TRUE(part);
  ExpectPartSeesItsChildren(part->Instantiate(nullptr).get());

  SceneObject* hidden = SceneObject::Find("Hidden");
  ASSERT_EQ(hidden, nullptr);  // inactive objects are not found by path
  for (auto& root : SceneManager::GetActiveScene()->Roots())
    if (root->GetName() == "Hidden") hidden = root.get();
  ASSERT_TRUE(hidden);
  hidden->SetActive(true);
  ExpectPartSeesItsChildren(hidden->GetTransform()->Find("Part")->GetSceneObject());
}

// An unload mirrors the load: every root goes inactive before any disable hook runs, so no hook
// sees another root of the scene still active; the last root's hooks run first.
TEST_F(ActivationOrder, AnUnloadSwitchesEveryRootOffBeforeAnyDisableHookRuns) {
  SceneManager::Register("nothing", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("unload");
  ASSERT_TRUE(SceneObject::Find("First/Inner"));
  RootWatch::Seen().clear();
  SceneManager::LoadSceneNow("nothing");
  EXPECT_EQ(RootWatch::Seen(),
            (std::vector<std::string>{"Last off, active:", "First off, active:"}));
}

}  // namespace
}  // namespace Corvath
