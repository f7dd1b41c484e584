/*
 * Loads scenes from registered builder functions and checks what each kind of load replaces, keeps
 * and reports. LoadScene and LoadSceneAsync take effect while a frame runs, so the tests call
 * Frame() before they look for the new objects; LoadSceneNow acts within the call. The builders
 * return detached objects, whose hooks wait until the scene is placed.
 */
#include "SceneTestSupport.h"

#include "kesto/base/Time.h"

namespace scene_test {
namespace {

using Lines = std::vector<std::string>;

std::vector<Ref<SceneObject>> OneObject(const char* name) {
  auto o = SceneObject::CreateDetached(name);
  o->AddComponent<Recorder>();  // detached: no hooks yet
  return {o};
}

TEST_F(SceneTest, SingleLoadsReplaceScenesButKeepPersistentObjects) {
  SceneManager::Register("one", [] { return OneObject("x"); });
  SceneManager::Register("two", [] { return OneObject("y"); });
  auto kept = SceneObject::Create("kept");
  kept->AddComponent<Recorder>();
  SceneManager::DontDestroyOnLoad(kept.get());
  Journal().clear();
  SceneManager::LoadScene("one");
  EXPECT_TRUE(Journal().empty());  // at the end of the frame
  Frame();
  EXPECT_NE(SceneObject::Find("x"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "one");
  SceneManager::LoadScene("two", LoadSceneMode::Additive);
  Frame();
  EXPECT_NE(SceneObject::Find("x"), nullptr);
  EXPECT_NE(SceneObject::Find("y"), nullptr);
  EXPECT_EQ(SceneManager::SceneCount(), 2);
  // This scene is already loaded, yet a single load still replaces everything: the old "x" and "y"
  // go and a new "y" is built.
  SceneManager::LoadScene("two");
  Frame();
  EXPECT_EQ(SceneObject::Find("x"), nullptr);
  EXPECT_NE(SceneObject::Find("y"), nullptr);
  EXPECT_FALSE(kept->IsDestroyed());
  EXPECT_TRUE(kept->IsActiveInHierarchy());
  // The journal has run on since before the first load, so this also shows that "x" was not
  // destroyed twice.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "x:Destroy"), 1);
}

TEST_F(SceneTest, TheLevelClockRestartsOnSingleLoadsOnly) {
  SceneManager::Register("one", [] { return OneObject("x"); });
  SceneManager::Register("two", [] { return OneObject("y"); });
  Time::SetFrameStep(0.1f);
  // Time and the fixture's clock are separate, so both are advanced. Twenty steps of 0.1 make 2.0
  // seconds; the limit of 1.9 leaves room for rounding.
  const auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      Time::BeginFrame();
      Frame();
    }
  };
  frames(20);
  EXPECT_GT(Time::TimeSinceLevelLoad(), 1.9);
  SceneManager::LoadScene("one");
  frames(1);
  EXPECT_LT(Time::TimeSinceLevelLoad(), 0.15);
  EXPECT_GT(Time::Now(), 1.9);
  frames(5);
  SceneManager::LoadScene("two", LoadSceneMode::Additive);
  frames(1);
  // Six frames have passed since the single load, about 0.6 seconds; a restart by the additive
  // load would leave 0.1 at most.
  EXPECT_GT(Time::TimeSinceLevelLoad(), 0.5);
}

TEST_F(SceneTest, AsyncLoadsReportThroughTheirOperation) {
  SceneManager::Register("one", [] { return OneObject("x"); });
  auto op = SceneManager::LoadSceneAsync("one");
  // Holds the finished load at 0.9, however many frames pass, until activation is allowed.
  op->SetAllowSceneActivation(false);
  bool completed = false;
  op->OnCompleted([&](AsyncOperation*) { completed = true; });
  Frame();
  Frame();
  EXPECT_FALSE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_EQ(SceneObject::Find("x"), nullptr);
  op->SetAllowSceneActivation(true);
  Frame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(completed);
  EXPECT_NE(SceneObject::Find("x"), nullptr);
}

TEST_F(SceneTest, ABuilderThatFailsLeavesTheLoadedScenes) {
  SceneManager::Register("bad", []() -> std::vector<Ref<SceneObject>> {
    // Held by the builder's own reference alone, so the exception releases it on the way out.
    auto half = SceneObject::CreateDetached("half");
    throw ContentException("bad.json: /objects/0: unknown component 'Nope'");
  });
  auto o = SceneObject::Create("stays");
  EXPECT_THROW(SceneManager::LoadSceneNow("bad"), ContentException);
  EXPECT_EQ(SceneObject::Find("stays"), o.get());
  EXPECT_EQ(SceneObject::Find("half"), nullptr);
  // An unknown name is refused at the call, not at the end of the frame.
  EXPECT_THROW(SceneManager::LoadScene("missing"), ArgumentException);
}

}  // namespace
}  // namespace scene_test
