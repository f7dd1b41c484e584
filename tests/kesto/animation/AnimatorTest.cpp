// Clips, the animator and its controllers, the clip player and the timeline, on a root with one
// bone, stepped by whole frames of a fixed clock; skinning checked against the test model's keys
// and on the GPU against the CPU.
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "../gfx/SceneTestSupport.h"
#include "kesto/animation/Animation.h"
#include "kesto/animation/Animator.h"
#include "kesto/animation/ModelInstance.h"
#include "kesto/animation/SkinnedMeshRenderer.h"
#include "kesto/animation/Timeline.h"
#include "kesto/assets/Content.h"
#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/gfx/device/GpuDraw.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/Culling.h"
#include "kesto/gfx/pipeline/QualitySettings.h"
#include "kesto/gfx/pipeline/RenderContext.h"
#include "kesto/gfx/pipeline/RenderPipeline.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "support/AllocationCounter.h"
#include "support/LogCapture.h"

namespace gfx_test {

// Records its calls as "Enter:Run", "Update:Run", "Exit:Run".
class JournalBehaviour : public StateMachineBehaviour {
  KESTO_TYPE(JournalBehaviour, StateMachineBehaviour)
 public:
  static void Describe(Fields<JournalBehaviour>& fields) {
    fields.Add("label", &JournalBehaviour::label);
    fields.Add("unbind", &JournalBehaviour::unbind);
    fields.Add("raise", &JournalBehaviour::raise);
  }
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  std::string label;
  bool unbind = false;  // takes the animator's controller away on entering, as a script may
  bool raise = false;   // throws on every update, as a failing script does
  void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
    Log().push_back("Enter:" + label);
    if (unbind) animator.SetController(nullptr);
  }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int) override {
    Log().push_back("Update:" + label);
    lastNormalized = s.normalizedTime;
    if (raise) throw InvalidOperationException("a listener failed");
  }
  void OnStateExit(Animator&, const AnimatorStateInfo&, int) override {
    Log().push_back("Exit:" + label);
  }
  float lastNormalized = 0;
};
KESTO_DEFINE_TYPE(JournalBehaviour)

// Stops a director when it is shown, as a script's enable hook may.
class StopsDirectorOnEnable : public ScriptComponent {
  KESTO_TYPE(StopsDirectorOnEnable, ScriptComponent)
 public:
  void OnEnable() override {
    if (PlayableDirector* d = director.TryGet()) d->Stop();
  }
  Handle<PlayableDirector> director;
};
KESTO_DEFINE_TYPE(StopsDirectorOnEnable)

namespace {

constexpr float kDt = gfx_test::kFrameStep;

// A clip that moves "Bone" along x from `from` to `to` over `length` seconds.
Ref<AnimationClip> Slide(const char* name, float from, float to, float length = 1) {
  Ref<AnimationClip> c = MakeRef<AnimationClip>();
  c->SetName(name);
  c->length = length;
  c->wrapMode = AnimationWrapMode::Loop;
  BoneTrack t;
  t.path = "Bone";
  t.positionTimes = {0, length};
  t.positions = {{from, 0, 0}, {to, 0, 0}};
  c->tracks.push_back(t);
  return c;
}

const char* kController = R"({"kind": "data", "type": "AnimatorController",
  "parameters": [{"name": "speed", "type": "Float"}, {"name": "cast", "type": "Trigger"},
                 {"name": "hurt", "type": "Bool"}],
  "layers": [{"name": "Base Layer", "defaultState": "Idle",
    "states": [{"name": "Idle", "clip": "idle", "behaviours": [{"type": "JournalBehaviour", "label": "Idle"}]},
               {"name": "Run", "clip": "run", "behaviours": [{"type": "JournalBehaviour", "label": "Run"}]},
               {"name": "Cast", "clip": "cast", "loop": false}],
    "transitions": [
      {"from": "Idle", "to": "Run", "duration": 0.4,
       "conditions": [{"mode": "Greater", "parameter": "speed", "threshold": 0.5}]},
      {"from": "Any", "to": "Cast", "duration": 0,
       "conditions": [{"mode": "If", "parameter": "cast"}]},
      {"from": "Cast", "to": "Idle", "duration": 0, "hasExitTime": true, "exitTime": 1}]},
   {"name": "Upper", "defaultWeight": 0, "states": [{"name": "Hold", "clip": "hold"}]}]})";

class AnimatorTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    JournalBehaviour::Log().clear();
  }

  // A root with one child "Bone" and an animator on the root.
  Animator* MakeActor(Ref<RuntimeAnimatorController> controller) {
    auto root = SceneObject::Create("actor");
    bone = SceneObject::Create("Bone")->GetTransform();
    bone->SetParent(root->GetTransform());
    auto* a = root->AddComponent<Animator>();
    a->SetController(std::move(controller));
    return a;
  }

  // The controller above; `runBehaviour` replaces the fields of the Run state's behaviour.
  Ref<AnimatorController> Controller(std::string_view runBehaviour = {}) {
    std::string text = kController;
    if (!runBehaviour.empty()) {
      const std::string run = R"("label": "Run")";
      text.replace(text.find(run), run.size(), runBehaviour);
    }
    Ref<AnimatorController> c(
        static_cast<AnimatorController*>(Content::ReadData("hero.json", text).get()));
    c->clips = {Slide("idle", 0, 0), Slide("run", 0, 10), Slide("cast", 5, 5, 0.3f),
                Slide("hold", -4, -4)};
    return c;
  }

  float X() const { return bone->LocalPosition().x; }
  Transform* bone = nullptr;
};

// A sample that starts its key search where the last one ended finds what a fresh search finds,
// however the time moves between samples: on, forward a little or a lot, back, past either end.
TEST_F(AnimatorTest, ASampleFromTheLastKeysFindsWhatAFreshSearchFinds) {
  AnimationClip clip;
  clip.length = 2;
  BoneTrack t;
  t.positionTimes = {0, 0.1f, 0.25f, 0.5f, 1.2f, 2};
  for (float k : t.positionTimes) t.positions.emplace_back(k * k, k, 1 - k);
  t.rotationTimes = {0, 0.7f, 2};
  for (float a : {0.0f, 1.0f, 2.5f}) t.rotations.push_back(glm::angleAxis(a, glm::vec3(0, 1, 0)));
  t.scaleTimes = {0.3f, 0.4f};
  t.scales = {Vector3(1), Vector3(2)};
  KeyHint hint;
  for (float time : {0.0f, 0.05f, 0.1f, 0.1f, 0.2f, 0.3f, 0.35f, 1.9f, 0.26f, 0.6f, 0.5f, 2.0f,
                     2.5f, 0.01f, -1.0f, 1.3f, 0.0f}) {
    Vector3 p, s, hp, hs;
    glm::quat r, hr;
    clip.Sample(t, time, p, r, s);
    clip.Sample(t, time, hp, hr, hs, false, &hint);
    EXPECT_EQ(hp, p) << time;
    EXPECT_EQ(hr, r) << time;
    EXPECT_EQ(hs, s) << time;
  }
}

// A pose samples a rig's bones as a clip's own sample does, whatever shape the track has: keys
// at the same times for position and rotation (which the walk samples inline), a held value, a
// scale of its own, rotation keys at other times; the channels it leaves alone are the bone's.
TEST_F(AnimatorTest, APoseSamplesEachShapeOfTrackAsTheClipDoes) {
  auto root = SceneObject::Create("rig");
  Transform* bone = SceneObject::Create("B")->GetTransform();
  bone->SetParent(root->GetTransform());
  bone->SetLocalPose({1, 2, 3}, Rotation::Euler({0, 40, 0}), {2, 3, 4});
  BoneRig rig;
  rig.Build(root->GetTransform());
  auto track = [](bool step, bool scaled, bool otherRotationTimes) {
    BoneTrack t;
    t.path = "B";
    t.step = step;
    t.positionTimes = {0, 0.1f, 0.25f, 0.5f, 1.2f, 2};
    for (float k : t.positionTimes) {
      t.positions.emplace_back(k * k, -k, 1 - k);
      t.rotations.push_back(glm::angleAxis(3 * k, glm::normalize(glm::vec3(1, k, -0.5f))));
    }
    t.rotationTimes = t.positionTimes;
    if (otherRotationTimes) t.rotationTimes = {0, 0.3f, 0.4f, 0.6f, 1.5f, 2};
    if (scaled) {
      t.scaleTimes = {0.3f, 0.4f};
      t.scales = {Vector3(1), Vector3(2)};
    }
    return t;
  };
  const struct {
    const char* what;
    BoneTrack track;
  } cases[] = {{"shared times", track(false, false, false)},
               {"held values", track(true, false, false)},
               {"a scale of its own", track(false, true, false)},
               {"rotations at other times", track(false, false, true)}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Ref<AnimationClip> clip = MakeRef<AnimationClip>();
    clip->length = 2;
    clip->tracks = {k.track};
    Pose pose;
    for (float time :
         {0.0f, 0.05f, 0.1f, 0.1f, 0.2f, 0.3f, 1.9f, 0.26f, 0.6f, 2.0f, 2.5f, 0.01f, -1.0f, 1.3f}) {
      pose.Reset(rig.Size());
      pose.Add(rig, *clip, time, 1);
      Vector3 p, s;
      glm::quat r;
      float w;
      pose.Get(1, p, r, s, w);
      Vector3 ep = bone->LocalPosition(), es = bone->LocalScale();
      glm::quat er = bone->LocalRotation().q;
      clip->Sample(clip->tracks[0], time, ep, er, es);
      EXPECT_EQ(p, ep) << time;
      EXPECT_EQ(r, glm::normalize(er)) << time;
      EXPECT_EQ(s, es) << time;
    }
  }
}

// A clip made where a freed one lay is a clip of its own: the rig binds its tracks to its own
// bones, not as it had bound the dead clip's.
TEST_F(AnimatorTest, ARigBindsAClipMadeWhereADeadOneLayAnew) {
  auto root = SceneObject::Create("rig");
  Transform* a = SceneObject::Create("A")->GetTransform();
  Transform* b = SceneObject::Create("B")->GetTransform();
  a->SetParent(root->GetTransform());
  b->SetParent(root->GetTransform());
  BoneRig rig;
  rig.Build(root->GetTransform());
  auto holding = [](const char* path, float x) {
    Ref<AnimationClip> c = MakeRef<AnimationClip>();
    c->length = 1;
    BoneTrack t;
    t.path = path;
    t.positionTimes = {0};
    t.positions = {{x, 0, 0}};
    c->tracks.push_back(t);
    return c;
  };
  auto play = [&](const AnimationClip& clip) {
    Pose pose;
    pose.Reset(rig.Size());
    pose.Add(rig, clip, 0, 1);
    pose.Apply(rig);
  };
  Ref<AnimationClip> first = holding("A", 3);
  const AnimationClip* where = first.get();
  play(*first);
  first = nullptr;
  // The allocator soon hands the freed block out again.
  std::vector<Ref<AnimationClip>> made;
  do made.push_back(holding("B", 5));
  while (made.back().get() != where && made.size() < 64);
  if (made.back().get() != where) GTEST_SKIP() << "the allocator did not hand the block out again";
  play(*made.back());
  EXPECT_EQ(a->LocalPosition().x, 3);
  EXPECT_EQ(b->LocalPosition().x, 5);
}

TEST_F(AnimatorTest, ConditionsCrossFadeIntoAStateWhoseTimeGrowsPastOne) {
  Animator* a = MakeActor(Controller());
  Frames(2);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  a->SetFloat("speed", 1.0f);
  Frames(1);  // the transition starts this frame
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Run"));
  Frames(1);  // 0.1 of 0.4 s: Run (at 0.1 s, x = 1) weighs a quarter... of x = 2
  EXPECT_NEAR(X(), 0.25f * 1.0f + 0.0f, 1e-4);
  Frames(3);  // the fade ends: Run alone, 0.4 s in
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Run"));
  Frames(11);  // 1.5 s into Run: the second loop, halfway
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-4);
  EXPECT_NEAR(X(), 5, 1e-3);
}

TEST_F(AnimatorTest, TriggersAreUsedOnceAndExitTimeReturns) {
  Animator* a = MakeActor(Controller());
  Frames(1);
  a->SetTrigger(Animator::StringToHash("cast"));
  Frames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Cast"));
  EXPECT_FALSE(a->GetBool("cast"));  // used by the transition
  EXPECT_NEAR(X(), 5, 1e-4);
  Frames(4);  // 0.3 s clip ends: exit time 1 takes it back
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  // Unknown parameters are ignored.
  a->SetFloat("nothing", 1);
  EXPECT_EQ(a->GetFloat("nothing"), 0);
}

TEST_F(AnimatorTest, BehavioursHearEnterUpdateAndExitOfTheirOwnState) {
  Animator* a = MakeActor(Controller());
  Frames(1);
  a->Play("Run");
  Frames(1);
  a->Play("Idle");
  Frames(1);
  EXPECT_EQ(JournalBehaviour::Log(),
            (std::vector<std::string>{"Enter:Idle", "Update:Idle", "Exit:Idle", "Enter:Run",
                                      "Update:Run", "Exit:Run", "Enter:Idle", "Update:Idle"}));
  // Each animator has its own copies.
  Animator* other = MakeActor(Controller());
  EXPECT_NE(a->GetBehaviours<JournalBehaviour>()[0], other->GetBehaviours<JournalBehaviour>()[0]);
}

TEST_F(AnimatorTest, AnEnterBehaviourThatTakesTheControllerAwayEndsTheCrossFade) {
  Animator* a = MakeActor(Controller(R"("label": "Run", "unbind": true)"));
  Frames(1);
  a->CrossFadeInFixedTime(Animator::StringToHash("Run"), 0.4f, -1, 0, 0.5f);
  EXPECT_EQ(a->LayerCount(), 0);
  Frames(2);
  EXPECT_EQ(JournalBehaviour::Log().back(), "Enter:Run");
}

TEST_F(AnimatorTest, AnAnimatorWhoseBehaviourFailsLeavesTheOthersTheirFrame) {
  corvath_test::LogCapture log;
  Animator* failing = MakeActor(Controller(R"("label": "Run", "raise": true)"));
  Animator* other = MakeActor(Controller());
  failing->Play("Run");
  other->Play("Run");
  Frames(3);
  EXPECT_GT(X(), 1.0f);
  EXPECT_GE(log.Count("a listener failed"), 3);
}

TEST_F(AnimatorTest, ADampedFloatEasesTowardItsValue) {
  Animator* a = MakeActor(Controller());
  Frames(1);
  a->SetFloat("speed", 1.0f, 0.5f, 0.1f);
  const float first = a->GetFloat("speed");
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 0.5f);
  for (int i = 0; i < 40; ++i) a->SetFloat("speed", 1.0f, 0.5f, 0.1f);
  EXPECT_NEAR(a->GetFloat("speed"), 1.0f, 0.01f);
}

TEST_F(AnimatorTest, ALayerOverridesByItsWeight) {
  Animator* a = MakeActor(Controller());
  Frames(1);
  EXPECT_NEAR(X(), 0, 1e-5);
  a->SetLayerWeight(1, 0.25f);
  Frames(1);
  EXPECT_NEAR(X(), -1, 1e-4);  // a quarter of the way to -4
  a->SetLayerWeight(1, 1);
  Frames(1);
  EXPECT_NEAR(X(), -4, 1e-4);
}

TEST_F(AnimatorTest, AnOverrideControllerSwapsClipsAndReEnablingRestarts) {
  Ref<AnimatorOverrideController> o = MakeRef<AnimatorOverrideController>();
  o->runtimeAnimatorController = Controller();
  o->clips = {Slide("walk", 7, 7)};
  o->overrides = {{"idle", "walk"}};
  Animator* a = MakeActor(o);
  Frames(1);
  EXPECT_NEAR(X(), 7, 1e-5);  // Idle plays the override
  EXPECT_EQ(o->ClipFor("run")->GetName(), "run");
  a->SetFloat("speed", 1);
  a->Play("Run");
  Frames(3);
  a->SetEnabled(false);
  a->SetEnabled(true);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_EQ(a->GetFloat("speed"), 0);
}

TEST_F(AnimatorTest, CullCompletelyStopsAnUnseenAnimator) {
  Animator* a = MakeActor(Controller());
  RenderPipelineManager::SetPipeline(
      MakeRef<QueuePipeline>(kSortCommonOpaque, RenderQueueRange::All()));
  a->cullingMode = AnimatorCullingMode::CullCompletely;
  auto* r = bone->GetSceneObject()->AddComponent<SkinnedMeshRenderer>();
  r->sharedMesh = Mesh::CreatePrimitive(PrimitiveType::Cube);
  a->Rebind();
  auto cam = SceneObject::Create("cam");
  cam->AddComponent<Camera>();
  cam->GetTransform()->SetPosition({0, 0, 10});  // looking along +z, away from the actor
  a->Play("Run");
  auto frame = [] {
    FrameLoop::Tick();
    RenderPipelineManager::RenderFrame();
  };
  frame();  // no camera had looked yet: it animates
  const float before = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
  a->cullingMode = AnimatorCullingMode::AlwaysAnimate;
  frame();
  EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
}

TEST_F(AnimatorTest, TheClipPlayerPlaysCrossFadesAndEndsAOnceClip) {
  auto root = SceneObject::Create("fx");
  bone = SceneObject::Create("Bone")->GetTransform();
  bone->SetParent(root->GetTransform());
  auto* anim = root->AddComponent<Animation>();
  anim->AddClip(Slide("a", 0, 2), "a");
  Ref<AnimationClip> once = Slide("b", 10, 10, 0.3f);
  once->wrapMode = AnimationWrapMode::Once;
  anim->AddClip(once, "b");
  EXPECT_TRUE(anim->Play("a"));
  EXPECT_FALSE(anim->Play("none"));
  Frames(5);
  EXPECT_NEAR(X(), 1, 1e-4);
  anim->CrossFade("b", 0.2f);
  Frames(1);
  EXPECT_NEAR(X(), 0.5f * 1.2f + 0.5f * 10, 1e-3);
  Frames(2);
  EXPECT_FALSE(anim->IsPlaying("a"));
  EXPECT_FALSE(anim->IsPlaying("b"));  // 0.3 s played once
  EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AnimatorTest, ATimelineMovesBoundObjectsSkipsMutedTracksAndHoldsOrStops) {
  Ref<TimelineAsset> tl(static_cast<TimelineAsset*>(Content::ReadData("cg.json", R"({
    "kind": "data", "type": "TimelineAsset", "tracks": [
      {"name": "Hero", "clips": [{"start": 0, "duration": 1, "clip": "move"}]},
      {"name": "Group", "kind": "Group", "children": [
        {"name": "Extra", "clips": [{"start": 0, "duration": 1, "clip": "move"}],
         "children": [{"name": "Child", "clips": [{"start": 0, "duration": 1, "clip": "move"}]}]}]}]})")
                                                        .get()));
  Ref<AnimationClip> move = MakeRef<AnimationClip>();
  move->SetName("move");
  move->length = 1;
  BoneTrack t;  // the bound object itself
  t.positionTimes = {0, 1};
  t.positions = {{0, 0, 0}, {0, 0, 4}};
  move->tracks.push_back(t);
  tl->clips = {move};
  auto dir = SceneObject::Create("cg")->AddComponent<PlayableDirector>();
  dir->playableAsset = tl;
  auto hero = SceneObject::Create("hero"), extra = SceneObject::Create("extra");
  std::vector<PlayableBinding> outs = tl->Outputs();
  ASSERT_EQ(outs.size(), 3u);
  EXPECT_EQ(outs[1].streamName, "Extra");
  EXPECT_EQ(outs[2].streamName, "Child");  // a playing track's child plays on its own binding
  auto child = SceneObject::Create("child");
  dir->SetGenericBinding(outs[2].sourceObject, child.get());
  dir->SetGenericBinding(outs[0].sourceObject, hero.get());
  dir->SetGenericBinding(outs[1].sourceObject, extra.get());
  EXPECT_EQ(tl->Duration(), 1);
  outs[1].sourceObject->muted = true;
  dir->extrapolationMode = DirectorWrapMode::Hold;
  dir->Play();
  outs[1].sourceObject->muted = false;  // read at the rebuild only
  Frames(5);
  EXPECT_NEAR(hero->GetTransform()->Position().z, 2, 1e-4);
  EXPECT_EQ(extra->GetTransform()->Position().z, 0);
  EXPECT_EQ(child->GetTransform()->Position().z, 0);  // muted with its parent
  Frames(10);
  EXPECT_EQ(dir->State(), PlayState::Playing);  // held at the end
  EXPECT_NEAR(hero->GetTransform()->Position().z, 4, 1e-4);
  // Rebuilt, the track now unmuted moves too; without hold the end stops the director.
  dir->Stop();
  dir->extrapolationMode = DirectorWrapMode::None;
  dir->Play();
  Frames(3);
  EXPECT_NEAR(extra->GetTransform()->Position().z, 1.2f, 1e-4);
  Frames(8);
  EXPECT_EQ(dir->State(), PlayState::Paused);
}

TEST_F(AnimatorTest, AnObjectShownByATimelineMayStopItsDirector) {
  Ref<TimelineAsset> tl(static_cast<TimelineAsset*>(Content::ReadData("cg.json", R"({
    "kind": "data", "type": "TimelineAsset", "tracks": [
      {"name": "Show", "kind": "Activation", "clips": [{"start": 0, "duration": 1}]},
      {"name": "Later", "kind": "Activation", "clips": [{"start": 0, "duration": 1}]}]})")
                                                        .get()));
  auto dir = SceneObject::Create("cg")->AddComponent<PlayableDirector>();
  dir->playableAsset = tl;
  auto shown = SceneObject::Create("shown"), later = SceneObject::Create("later");
  shown->SetActive(false);
  later->SetActive(false);
  shown->AddComponent<StopsDirectorOnEnable>()->director = Handle<PlayableDirector>(dir);
  std::vector<PlayableBinding> outs = tl->Outputs();
  dir->SetGenericBinding(outs[0].sourceObject, shown.get());
  dir->SetGenericBinding(outs[1].sourceObject, later.get());
  dir->Play();
  EXPECT_TRUE(shown->IsActiveSelf());
  EXPECT_FALSE(later->IsActiveSelf());  // the walk ended with the graph it walked
  EXPECT_EQ(dir->State(), PlayState::Paused);
  Frames(2);
}

constexpr const char* kSimpleSkin = "/usr/share/assimp/models/glTF2/simple_skin/simple_skin.gltf";

// A skinned renderer in view sets its pose into its own values each frame: a warm frame that
// draws it, posed anew, allocates nothing.
TEST_F(AnimatorTest, AWarmFrameOfASkinInViewAllocatesNothing) {
  Ref<GltfModel> model = GltfModel::LoadFile(kSimpleSkin);
  auto root = SceneObject::Create("model");
  Ref<Material> white = UnlitWhite();
  std::vector<SceneObject*> nodes = ModelInstance::Build(*model, white.get(), root->GetTransform());
  auto* skin = nodes[0]->GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(skin, nullptr);
  auto* anim = root->AddComponent<Animation>();
  anim->model = model;
  ASSERT_EQ(anim->GetClipCount(), 1);
  anim->Play(anim->States()[0]->GetName());
  RenderPipelineManager::SetPipeline(
      MakeRef<QueuePipeline>(kSortCommonOpaque, RenderQueueRange::All()));
  auto cam = SceneObject::Create("cam");
  cam->AddComponent<Camera>();
  cam->GetTransform()->SetPosition({0, 1, -6});
  auto frame = [] {
    FrameLoop::Tick();
    RenderPipelineManager::RenderFrame();
  };
  for (int i = 0; i < 4; ++i) frame();
  const int64_t draws = GpuDraw::Stats().draws;
  FrameLoop::Tick();
  long allocations;
  {
    corvath_test::AllocationCounter count;
    RenderPipelineManager::RenderFrame();
    allocations = count.Count();
  }
  EXPECT_GT(GpuDraw::Stats().draws, draws);
  EXPECT_EQ(allocations, 0);
}

TEST_F(AnimatorTest, TheTestModelsSkinBendsAsItsKeysSay) {
  Ref<GltfModel> model = GltfModel::LoadFile(kSimpleSkin);
  ASSERT_EQ(model->skins.size(), 1u);
  auto root = SceneObject::Create("model");
  std::vector<SceneObject*> nodes = ModelInstance::Build(*model, nullptr, root->GetTransform());
  auto* skin = nodes[0]->GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(skin, nullptr);
  auto* anim = root->AddComponent<Animation>();
  anim->model = model;
  ASSERT_EQ(anim->GetClipCount(), 1);
  ClipState* s = anim->States()[0].get();
  anim->Play(s->GetName());
  Mesh baked;
  // At 1 s the upper joint has turned 90 degrees about z (keys 0, 0, 0.707, 0.707).
  struct Case {
    float time;
    Vector3 top, middle;  // vertex 8 (all upper joint) and 4 (half each)
  } cases[] = {{0, {0.5f, 2, 0}, {0.5f, 1, 0}}, {1, {1, 0.5f, 0}, {0.25f, 0.75f, 0}}};
  for (const Case& k : cases) {
    s->time = k.time;
    anim->Sample();
    skin->BakeMesh(baked);
    EXPECT_NEAR(baked.vertices[8].x, k.top.x, 2e-3) << k.time;
    EXPECT_NEAR(baked.vertices[8].y, k.top.y, 2e-3) << k.time;
    EXPECT_NEAR(baked.vertices[4].x, k.middle.x, 2e-3) << k.time;
    EXPECT_NEAR(baked.vertices[4].y, k.middle.y, 2e-3) << k.time;
  }
}

// Every pass that draws a skinned renderer sets its matrices; a pose already on the GPU is not
// sent again (the driver would wait for the draws that read the old copy).
TEST_F(AnimatorTest, ASkinPoseIsSentToTheGpuOnceHoweverManyPassesDrawIt) {
  RenderPipelineManager::SetPipeline(
      MakeRef<QueuePipeline>(kSortCommonOpaque, RenderQueueRange::All()));
  Ref<GltfModel> model = GltfModel::LoadFile(kSimpleSkin);
  auto root = SceneObject::Create("model");
  Ref<Material> white = UnlitWhite();
  std::vector<SceneObject*> nodes = ModelInstance::Build(*model, white.get(), root->GetTransform());
  auto* skin = nodes[0]->GetComponent<SkinnedMeshRenderer>();
  auto* anim = root->AddComponent<Animation>();
  anim->model = model;
  ClipState* s = anim->States()[0].get();
  anim->Play(s->GetName());
  auto cam = SceneObject::Create("cam");
  Camera* camera = cam->AddComponent<Camera>();
  cam->GetTransform()->SetPosition({0.5f, 1, -4});
  const FloatTexture& bones = skin->BoneTexture();
  s->time = 1;
  anim->Sample();
  for (int frame = 0; frame < 3; ++frame) {
    skin->MeshFor(camera);  // as a second pass of the frame would
    RenderPipelineManager::RenderFrame();
  }
  EXPECT_EQ(bones.UploadCount(), 1);
  s->time = 0;
  anim->Sample();
  RenderPipelineManager::RenderFrame();
  EXPECT_EQ(bones.UploadCount(), 2);
}

TEST_F(AnimatorTest, GpuSkinningDrawsWhatTheCpuBakes) {
  RenderPipelineManager::SetPipeline(
      MakeRef<QueuePipeline>(kSortCommonOpaque, RenderQueueRange::All()));
  Ref<Material> white = UnlitWhite();
  Ref<GltfModel> model = GltfModel::LoadFile(kSimpleSkin);
  auto root = SceneObject::Create("model");
  std::vector<SceneObject*> nodes = ModelInstance::Build(*model, white.get(), root->GetTransform());
  auto* skin = nodes[0]->GetComponent<SkinnedMeshRenderer>();
  auto* anim = root->AddComponent<Animation>();
  anim->model = model;
  ClipState* s = anim->States()[0].get();
  anim->Play(s->GetName());
  s->time = 1;
  anim->Sample();
  auto cam = SceneObject::Create("cam");
  cam->AddComponent<Camera>()->fieldOfView = 60;
  cam->GetTransform()->SetPosition({0.5f, 1, -4});
  RenderPipelineManager::RenderFrame();
  Image gpu = Graphics::ReadScreen();
  // The same pose baked on the CPU and drawn as a plain mesh.
  Ref<Mesh> baked = MakeRef<Mesh>();
  skin->BakeMesh(*baked);
  skin->SetEnabled(false);
  auto plain = SceneObject::Create("plain");
  plain->AddComponent<MeshFilter>()->mesh = baked;
  plain->AddComponent<MeshRenderer>()->SetSharedMaterial(white);
  RenderPipelineManager::RenderFrame();
  Image cpu = Graphics::ReadScreen();
  int lit = 0, differ = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      lit += gpu.At(x, y).r > 128;
      differ += (gpu.At(x, y).r > 128) != (cpu.At(x, y).r > 128);
    }
  EXPECT_GT(lit, 50);
  EXPECT_LE(differ, 8);  // edge pixels may round either way
  // The bent pose covers pixels the bind pose leaves dark: the top now points to +x.
  s->time = 0;
  anim->Sample();
  skin->SetEnabled(true);
  plain->SetActive(false);
  RenderPipelineManager::RenderFrame();
  Image rest = Graphics::ReadScreen();
  int moved = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) moved += (rest.At(x, y).r > 128) != (gpu.At(x, y).r > 128);
  EXPECT_GT(moved, 50);
}

}  // namespace
}  // namespace gfx_test

namespace gfx_test {
namespace {

// glTF's counter-clockwise front faces stay front faces: a closed box drawn with back faces
// culled shows its near face, whose colour is the near face's own.
TEST_F(AnimatorTest, AGltfBoxShowsItsOutsideWithBackFacesCulled) {
  RenderPipelineManager::SetPipeline(
      MakeRef<QueuePipeline>(kSortCommonOpaque, RenderQueueRange::All()));
  Ref<Material> facing = MakeRef<Material>(Shader::Parse(R"(@shader Test/Facing
@pass Forward
@cull Back
@vertex
out vec3 n;
void main() { n = kesto_Normal; gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
in vec3 n;
out vec4 c;
void main() { c = vec4(max(-n.z, 0.0), max(n.z, 0.0), 0.0, 1.0); }
)",
                                                         "test/facing.shader"));
  Ref<GltfModel> box =
      GltfModel::LoadFile(std::string(CORVATH_SOURCE_DIR) + "/sample/assets/common/block.gltf");
  auto root = SceneObject::Create("box");
  root->GetTransform()->SetPosition({0, 0, 3});
  ModelInstance::Build(*box, facing.get(), root->GetTransform());
  SceneObject::Create("cam")->AddComponent<Camera>();
  RenderPipelineManager::RenderFrame();
  // The near face looks along -z, towards the camera: red, not the far face's green.
  EXPECT_EQ(Graphics::ReadScreen().At(32, 32), Color32(255, 0, 0, 255));
}

}  // namespace
}  // namespace gfx_test

#include "support/AllocationCounter.h"

namespace gfx_test {
namespace {

TEST_F(AnimatorTest, AWarmCrossFadeUpToTheSkinMatricesAllocatesNothing) {
  Ref<AnimatorController> c = Controller();
  for (auto& s : c->layers[0].states) s.behaviours.items.clear();  // they log, allocating
  Animator* a = MakeActor(c);
  auto* skin = a->GetSceneObject()->AddComponent<SkinnedMeshRenderer>();
  skin->sharedMesh = MakeRef<Mesh>();
  skin->sharedMesh->bindposes.assign(2, glm::mat4(1.0f));
  skin->bones = {Handle<Transform>(a->GetTransform()), Handle<Transform>(bone)};
  Frames(2);
  a->CrossFadeInFixedTime(StringToHash("Run"), 100);
  Frames(2);
  (void)skin->SkinMatrices();
  corvath_test::AllocationCounter count;
  for (int i = 0; i < 5; ++i) {
    a->Update(kDt);
    (void)skin->SkinMatrices();
  }
  EXPECT_EQ(count.Count(), 0);
}

}  // namespace
}  // namespace gfx_test

namespace gfx_test {
namespace {

Transform* FindNamed(Transform* t, std::string_view name) {
  if (t->GetSceneObject()->GetName() == name) return t;
  for (int i = 0; i < t->ChildCount(); ++i)
    if (Transform* f = FindNamed(t->GetChild(i), name)) return f;
  return nullptr;
}

// The sample hero running, its bone objects folded into the animator and brought back.
TEST_F(AnimatorTest, AnOptimizedHierarchyAnimatesWithoutItsBonesAndComesBack) {
  Ref<GltfModel> model =
      GltfModel::LoadFile(std::string(CORVATH_SOURCE_DIR) + "/sample/assets/common/hero.gltf");
  Ref<AnimatorController> c = MakeRef<AnimatorController>();
  c->models = {model};
  c->layers.resize(1);
  AnimatorState run;
  run.name = "Run";
  run.clip = "run";
  c->layers[0].states.push_back(run);
  auto hero = SceneObject::Create("hero");
  ModelInstance::Build(*model, nullptr, hero->GetTransform());
  auto* skin = FindNamed(hero->GetTransform(), "Body")
                   ->GetSceneObject()
                   ->GetComponent<SkinnedMeshRenderer>();
  auto* a = hero->AddComponent<Animator>();
  a->SetController(c);
  Frames(3);
  Mesh before, flat, after;
  skin->BakeMesh(before);
  a->OptimizeTransformHierarchy({"ArmR"});
  EXPECT_TRUE(a->IsOptimized());
  EXPECT_EQ(FindNamed(hero->GetTransform(), "LegL"), nullptr);
  Transform* arm = FindNamed(hero->GetTransform(), "ArmR");
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm->GetParent(), hero->GetTransform());            // exposed: directly under the root
  EXPECT_NE(FindNamed(hero->GetTransform(), "Body"), nullptr);  // it carries the renderer
  skin->BakeMesh(flat);
  ASSERT_EQ(flat.vertices.size(), before.vertices.size());
  for (size_t v = 0; v < flat.vertices.size(); ++v)
    ASSERT_NEAR(glm::distance(flat.vertices[v], before.vertices[v]), 0, 1e-4) << v;
  // It still runs: the legs move, and the exposed arm follows its bone.
  const Vector3 armAt = arm->Position();
  Frames(2);
  skin->BakeMesh(flat);
  float moved = 0;
  for (size_t v = 0; v < flat.vertices.size(); ++v)
    moved = std::max(moved, glm::distance(flat.vertices[v], before.vertices[v]));
  EXPECT_GT(moved, 0.05f);
  EXPECT_GT(glm::distance(arm->Position(), armAt), 1e-4f);
  // Back: the bones return with their names and parents, the mesh where it was.
  a->DeoptimizeTransformHierarchy();
  EXPECT_FALSE(a->IsOptimized());
  Transform* leg = FindNamed(hero->GetTransform(), "LegL");
  ASSERT_NE(leg, nullptr);
  EXPECT_EQ(leg->GetParent()->GetSceneObject()->GetName(), "Hips");
  EXPECT_EQ(FindNamed(hero->GetTransform(), "ArmR")->GetParent()->GetSceneObject()->GetName(),
            "Spine");
  skin->BakeMesh(after);
  for (size_t v = 0; v < after.vertices.size(); ++v)
    ASSERT_NEAR(glm::distance(after.vertices[v], flat.vertices[v]), 0, 1e-4) << v;
  Frames(1);  // and animates through its objects again (0.6 s in: 0.5 s mirrors 0.7 s)
  skin->BakeMesh(after);
  moved = 0;
  for (size_t v = 0; v < after.vertices.size(); ++v)
    moved = std::max(moved, glm::distance(after.vertices[v], flat.vertices[v]));
  EXPECT_GT(moved, 0.05f);
}

}  // namespace
}  // namespace gfx_test

namespace gfx_test {
namespace {

// Each game loads its models again: the clips of a model that only the clip cache still holds
// go, with the model, once another model's clips are asked for.
TEST_F(AnimatorTest, ClipsOfAModelNoLongerHeldAreLetGo) {
  const std::string hero = std::string(CORVATH_SOURCE_DIR) + "/sample/assets/common/hero.gltf";
  int64_t held = 0;
  {
    Ref<GltfModel> first = GltfModel::LoadFile(hero);
    ASSERT_FALSE(AnimationClip::FromModel(*first).empty());
    held = Object::LiveCount();
  }
  Ref<GltfModel> second = GltfModel::LoadFile(hero);
  EXPECT_FALSE(AnimationClip::FromModel(*second).empty());
  EXPECT_EQ(Object::LiveCount(), held);
}

// Auto skinning follows the quality level's skin weights; a set quality ignores them. One vertex
// at the origin, weighed 0.5, 0.25 and 0.25 on three bones that stand apart.
TEST_F(AnimatorTest, AutoSkinQualityTakesTheQualityLevelsSkinWeights) {
  Ref<Mesh> mesh = MakeRef<Mesh>();
  mesh->vertices = {Vector3(0)};
  mesh->boneWeights = {Vector4(0.5f, 0.25f, 0.25f, 0)};
  mesh->boneIndices = {Vector4(0, 1, 2, 0)};
  mesh->bindposes.assign(3, glm::mat4(1.0f));
  auto obj = SceneObject::Create("skinned");
  auto* skin = obj->AddComponent<SkinnedMeshRenderer>();
  skin->sharedMesh = mesh;
  const Vector3 at[3] = {Vector3(0), Vector3(2, 0, 0), Vector3(0, 4, 0)};
  for (const Vector3& p : at) {
    auto bone = SceneObject::Create("bone");
    bone->GetTransform()->SetPosition(p);
    skin->bones.push_back(bone->GetTransform());
  }
  auto skinned = [&](SkinQuality q, int weights) {
    skin->quality = q;
    QualitySettings::Edit().skinWeights = weights;
    Mesh out;
    skin->BakeMesh(out);
    return out.vertices.at(0);
  };
  const Vector3 one(0), two(2.0f / 3.0f, 0, 0), four(0.5f, 1, 0);
  struct Case {
    SkinQuality quality;
    int weights;
    Vector3 want;
  } cases[] = {{SkinQuality::Auto, 1, one},    {SkinQuality::Auto, 2, two},
               {SkinQuality::Auto, 3, two},    {SkinQuality::Auto, 4, four},
               {SkinQuality::Auto, 255, four}, {SkinQuality::Bone1, 4, one},
               {SkinQuality::Bone4, 1, four}};
  for (const Case& c : cases)
    EXPECT_LT(glm::distance(skinned(c.quality, c.weights), c.want), 1e-5f)
        << static_cast<int>(c.quality) << " with " << c.weights;
}

// A chain of three bones under an actor that stands away from the origin, turned and scaled
// (so that a matrix worked out in another order rounds differently), a cross-fade between two
// clips that key the first two bones (the third follows its parent), and a skinned mesh on the
// actor with a bind pose a bone.
struct Chain {
  Animator* animator = nullptr;
  SkinnedMeshRenderer* skin = nullptr;
  std::vector<Transform*> bones;   // the actor first
  Transform* elsewhere = nullptr;  // an object outside the actor
};

Ref<AnimationClip> Sway(const char* name, float phase) {
  Ref<AnimationClip> c = MakeRef<AnimationClip>();
  c->SetName(name);
  c->length = 1;
  for (const char* path : {"A", "A/B"}) {
    BoneTrack t;
    t.path = path;
    for (int k = 0; k < 5; ++k) {
      const float time = 0.25f * static_cast<float>(k), a = std::sin(time * 6.3f + phase);
      t.positionTimes.push_back(time);
      t.positions.emplace_back(0.1f * a, 1.3f, 0.2f);
      t.rotationTimes.push_back(time);
      t.rotations.push_back(glm::angleAxis(a, glm::normalize(glm::vec3(1, 0.3f, -0.2f))));
    }
    c->tracks.push_back(std::move(t));
  }
  return c;
}

Chain MakeChain() {
  Chain c;
  auto holder = SceneObject::Create("holder");
  holder->GetTransform()->SetPosition({0.3f, -1.7f, 5.1f});
  auto actor = SceneObject::Create("actor");
  actor->GetTransform()->SetParent(holder->GetTransform(), false);
  actor->GetTransform()->SetLocalPose({3.1f, 0.7f, -2.9f}, Rotation::Euler({10, 37, -5}),
                                      {1.1f, 0.9f, 1.3f});
  c.bones = {actor->GetTransform()};
  for (const char* name : {"A", "B", "C"}) {
    auto bone = SceneObject::Create(name);
    bone->GetTransform()->SetParent(c.bones.back(), false);
    bone->GetTransform()->SetLocalPosition({0, 1.3f, 0});
    c.bones.push_back(bone->GetTransform());
  }
  c.elsewhere = SceneObject::Create("elsewhere")->GetTransform();
  c.elsewhere->SetPosition({-2, 4, 1});
  Ref<AnimatorController> controller = MakeRef<AnimatorController>();
  controller->clips = {Sway("walk", 0), Sway("run", 1.7f)};
  controller->layers.resize(1);
  for (const char* state : {"walk", "run"}) {
    AnimatorState st;
    st.name = state;
    st.clip = state;
    controller->layers[0].states.push_back(st);
  }
  c.skin = actor->AddComponent<SkinnedMeshRenderer>();
  c.skin->sharedMesh = MakeRef<Mesh>();
  for (Transform* b : c.bones) {
    c.skin->bones.emplace_back(b);
    c.skin->sharedMesh->bindposes.push_back(
        glm::inverse(glm::inverse(actor->GetTransform()->LocalToWorld()) * b->LocalToWorld()));
  }
  c.animator = actor->AddComponent<Animator>();
  c.animator->SetController(controller);
  c.animator->Play("walk");
  c.animator->CrossFadeInFixedTime(StringToHash("run"), 100);
  return c;
}

// What the skin's matrices are: each bone's own world below the actor's inverse, times its bind
// pose; identity for a slot without a bone.
std::vector<glm::mat4> FromTransforms(SkinnedMeshRenderer* skin) {
  const glm::mat4 toRoot = glm::inverse(skin->GetTransform()->LocalToWorld());
  std::vector<glm::mat4> out;
  for (size_t i = 0; i < skin->sharedMesh->bindposes.size(); ++i) {
    Transform* b = i < skin->bones.size() ? skin->bones[i].TryGet() : nullptr;
    out.push_back(b ? toRoot * b->LocalToWorld() * skin->sharedMesh->bindposes[i]
                    : glm::mat4(1.0f));
  }
  return out;
}

// The skin takes its bones' worlds from the animator's pass while nothing has changed them since,
// and from the transforms once something has: whatever moved, the matrices are, to the last bit,
// the ones the transforms give, in the frame of the change and the frame after.
TEST_F(AnimatorTest, ASkinsMatricesAreItsBonesOwnWhateverMovedThemAfterTheAnimator) {
  struct Case {
    const char* what;
    void (*change)(Chain&);
  } cases[] = {
      {"nothing", [](Chain&) {}},
      {"a script moves a bone the clips key",
       [](Chain& c) {
         c.bones[2]->SetLocalPosition({0.4f, 1.1f, 0});
       }},
      {"a script turns the first bone, above the others",
       [](Chain& c) {
         c.bones[1]->SetLocalRotation(Rotation::Euler({0, 0, 31}));
       }},
      {"a script scales the bone the clips leave alone",
       [](Chain& c) {
         c.bones[3]->SetLocalScale({2, 1, 1});
       }},
      {"the actor moves",
       [](Chain& c) {
         c.bones[0]->SetPosition({-4, 2, 9});
       }},
      {"the actor's parent turns",
       [](Chain& c) {
         c.bones[0]->GetParent()->SetLocalRotation(Rotation::Euler({0, 90, 0}));
       }},
      {"a bone moves under another", [](Chain& c) { c.bones[3]->SetParent(c.bones[1], false); }},
      {"a bone moves out of the actor", [](Chain& c) { c.bones[2]->SetParent(c.elsewhere, true); }},
      {"a bone is destroyed", [](Chain& c) { DestroyImmediate(c.bones[3]->GetSceneObject()); }},
      {"the slots are swapped", [](Chain& c) { std::swap(c.skin->bones[1], c.skin->bones[3]); }},
      {"a slot takes a bone from elsewhere",
       [](Chain& c) { c.skin->bones[2] = Handle<Transform>(c.elsewhere); }},
      {"the animator is disabled and a bone moves",
       [](Chain& c) {
         c.animator->SetEnabled(false);
         c.bones[2]->SetLocalPosition({0, 0.5f, 0});
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Chain c = MakeChain();
    // The skin's matrices first, then the transforms' (reading those settles them).
    auto same = [&c] {
      const std::vector<glm::mat4> skinned = c.skin->SkinMatrices();
      return skinned == FromTransforms(c.skin);
    };
    Frames(3);
    ASSERT_TRUE(same());
    Frames(1);
    k.change(c);
    EXPECT_TRUE(same());
    Frames(1);
    EXPECT_TRUE(same());
    EXPECT_TRUE(same());  // and again with the transforms settled
    DestroyImmediate(c.bones[0]->GetParent()->GetSceneObject());
    DestroyImmediate(c.elsewhere->GetSceneObject());
  }
}

}  // namespace
}  // namespace gfx_test
