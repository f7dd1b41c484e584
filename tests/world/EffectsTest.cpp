// Effect playback, projectiles, animation events and cut-scenes, stepped by whole frames of a
// fixed clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/scene/Instantiate.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "render/modules/effects/RAZEffect.h"
#include "support/LogCapture.h"
#include "world/actors/ActorTriggers.h"
#include "world/actors/AnimatorEvents.h"
#include "world/cutscene/CGController.h"
#include "world/effects/AttachPoints.h"
#include "world/effects/EffectControl.h"
#include "world/effects/Projectile.h"

namespace {

using namespace KestoEngine;
using namespace Corvath;

class WorldEffects : public testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Register("effects", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("effects");
    Time::SetFrameStep(0.05f);
  }
  void TearDown() override { Shutdown::Run(); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) FrameLoop::Tick();
  }
};

TEST_F(WorldEffects, AnEffectWaitsPlaysFadesAndFinishesOnItsEffectClock) {
  auto* e = SceneObject::Create("fx")->AddComponent<EffectControl>();
  e->delay = 0.5f;
  e->duration = 2;
  e->fadeout = 1;
  e->SetPlaybackSpeed(2);
  std::vector<std::string> heard;
  e->WaitFadout(Action([&] { heard.push_back("fadeout"); }));
  e->WaitFinsh(Action([&] { heard.push_back("finish"); }));
  e->Pause();  // nothing while pending
  e->Play();
  Frames(4);  // 0.2 s of game time, 0.4 of effect time
  EXPECT_EQ(e->State(), EffectControl::PlayState::Pending);
  Frames(1);  // 0.25 s: the delay is over
  EXPECT_EQ(e->State(), EffectControl::PlayState::Playing);
  Frames(15);  // 1 s: stopped, fading
  EXPECT_EQ(e->State(), EffectControl::PlayState::Fadeouting);
  EXPECT_EQ(heard, (std::vector<std::string>{"fadeout"}));
  e->Stop();   // the fade-out handler was used up
  Frames(10);  // 1.5 s: finished
  EXPECT_TRUE(e->IsStopped());
  EXPECT_EQ(heard, (std::vector<std::string>{"fadeout", "finish"}));
}

TEST_F(WorldEffects, AFinishHandlerSetInsideTheLastOneWaitsForTheNextEnd) {
  auto* e = SceneObject::Create("fx")->AddComponent<EffectControl>();
  e->duration = 0.1f;
  e->fadeout = 0;
  int first = 0, second = 0;
  e->WaitFinsh(Action([&] {
    ++first;
    e->WaitFinsh(Action([&] { ++second; }));
  }));
  e->Play();
  Frames(4);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  // Replayed without Reset, the old timer finishes it within a frame.
  e->Play();
  Frames(1);
  EXPECT_EQ(second, 1);
  corvath_test::LogCapture log;
  e->Play();
  Frames(1);
  EXPECT_EQ(log.Count("没有设置WaitFinsh回调"), 1);
}

TEST_F(WorldEffects, FlightsHitOnceAtTheFirstArrivalAndCompleteAtTheLast) {
  auto caster = SceneObject::Create("caster");
  auto target = SceneObject::Create("target");
  target->GetTransform()->SetPosition({0, 0, 10});
  auto* p = caster->AddComponent<ProjectileMulitiply>();
  p->projectileObjects.resize(2);
  for (auto& f : p->projectileObjects) {
    f.speedBase = 20;
    f.speedMultiplier = 0;
    f.moveXMultiplier = f.moveYMultiplier = 0;
  }
  p->projectileObjects[1].delay = 0.3f;
  std::vector<std::string> heard;
  p->Play(Vector3(1), target->GetTransform(), 0, Action([&] { heard.push_back("hit"); }),
          Action([&] { heard.push_back("complete"); }));
  // A second play while flying completes at once.
  int refused = 0;
  p->Play(Vector3(1), target->GetTransform(), 0, {}, Action([&] { ++refused; }));
  EXPECT_EQ(refused, 1);
  EXPECT_THROW(p->Play(Vector3(1), nullptr, 0, {}, {}), ArgumentNullException);
  Frames(10);  // 10 units at 20 a second: the first lands after 0.5 s
  EXPECT_EQ(heard, (std::vector<std::string>{"hit"}));
  Frames(7);
  EXPECT_EQ(heard, (std::vector<std::string>{"hit", "complete"}));
  // A target on the start itself arrives at once, without dividing by zero.
  target->GetTransform()->SetPosition({0, 0, 0});
  p->Play(Vector3(1), target->GetTransform(), 0, Action([&] { heard.push_back("hit"); }),
          Action([&] { heard.push_back("complete"); }));
  Frames(8);
  EXPECT_EQ(heard.size(), 4u);
  // Without a completion it never flies; without flights it completes in its first frame.
  p->Play(Vector3(1), target->GetTransform(), 0, Action([&] { heard.push_back("hit"); }), {});
  Frames(3);
  EXPECT_EQ(heard.size(), 4u);
  p->projectileObjects.clear();
  p->Play(Vector3(1), target->GetTransform(), 0, Action([&] { heard.push_back("hit"); }),
          Action([&] { heard.push_back("empty"); }));
  Frames(1);
  EXPECT_EQ(heard.back(), "empty");
}

TEST_F(WorldEffects, AFlightLeftWithinATinyDistanceOfItsAimHasArrived) {
  ProjectileObject flight;
  flight.Play(Vector3(1), Vector3(0), 0);
  flight.normalPosition = Vector3(5e-6f, 0, 0);  // a last step stopped just short
  flight.Update(Vector3(0), 0.05f);
  EXPECT_FALSE(flight.Playing());
}

TEST_F(WorldEffects, TheSingleProjectileRestartsItsEffectAndNeverCallsBack) {
  auto o = SceneObject::Create("single");
  auto* e = o->AddComponent<EffectControl>();
  auto* p = o->AddComponent<ProjectileSingle>();
  int calls = 0;
  e->duration = 0.1f;
  p->Play(Vector3(1), nullptr, 0, Action([&] { ++calls; }), Action([&] { ++calls; }));
  EXPECT_EQ(e->State(), EffectControl::PlayState::Pending);
  Frames(40);
  EXPECT_EQ(calls, 0);
}

// A looping state of one second on an animator, its timeline events listened to by name.
class AnimatorEvents : public WorldEffects {
 protected:
  Animator* Actor(float eventTime) {
    auto* a = SceneObject::Create("actor")->AddComponent<Animator>();
    a->SetController(Controller(eventTime));
    return a;
  }
  static Ref<AnimatorController> Controller(float eventTime) {
    Ref<AnimatorController> c = MakeRef<AnimatorController>();
    Ref<AnimationClip> clip = MakeRef<AnimationClip>();
    clip->SetName("loop");
    clip->length = 1;
    c->clips = {clip};
    c->layers.resize(1);
    AnimatorState s;
    s.name = "Loop";
    s.clip = "loop";
    Ref<AnimatorTimelineBehaviour> b = MakeRef<AnimatorTimelineBehaviour>();
    b->timelineEvents.resize(1);
    b->timelineEvents[0].normalizedTime = eventTime;
    b->timelineEvents[0].action.eventName = "step";
    s.behaviours.items.push_back(b);
    c->layers[0].states.push_back(s);
    return c;
  }
};

TEST_F(AnimatorEvents, AMagicCircleStretchesAnAnimatorBelowItThatBindsAfterIt) {
  auto circle = SceneObject::Create("circle");
  circle->SetActive(false);
  auto* fazhen = circle->AddComponent<Fazhen>();
  auto child = SceneObject::Create("animated");
  child->GetTransform()->SetParent(circle->GetTransform());
  auto* a = child->AddComponent<Animator>();
  a->SetController(Controller(0.5f));  // a one-second loop
  fazhen->animator = Handle<Animator>(a);
  circle->SetActive(true);  // the circle is created before the animator binds
  Frames(1);
  fazhen->Play(1, 4);  // four seconds, one of them over
  EXPECT_FLOAT_EQ(a->speed, 0.25f);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-4);
}

TEST_F(AnimatorEvents, EventsKeepTheirNewTimesAlsoWhenTheAnimatorBindsLaterOrAgain) {
  auto actor = SceneObject::Create("actor");
  actor->SetActive(false);
  auto* timing = actor->AddComponent<ActorTimelineEvent>();  // listed before the animator
  auto* a = actor->AddComponent<Animator>();
  a->SetController(Controller(0.95f));
  timing->animator = Handle<Animator>(a);
  timing->eventTimes = {{"step", 0.2f}};
  actor->SetActive(true);
  int heard = 0;
  auto handle = AnimatorExtensions::ListenEvent(
      *a, "step", AnimatorEventDelegate([&](std::string, AnimatorStateInfo) { ++heard; }));
  Frames(8);  // 0.4 s of a one-second loop
  EXPECT_EQ(heard, 1);
  a->SetEnabled(false);
  a->SetEnabled(true);  // from the start again
  Frames(8);
  EXPECT_EQ(heard, 2);
}

TEST_F(AnimatorEvents, AnEffectPausedThenStoppedPlaysItsAnimatorsAgainAtItsSpeed) {
  auto* e = SceneObject::Create("fx")->AddComponent<EffectControl>();
  e->duration = 5;
  Animator* a = Actor(0.5f);
  a->GetTransform()->SetParent(e->GetTransform());
  e->SetPlaybackSpeed(1.5f);
  e->Play();
  Frames(2);
  e->Pause();
  EXPECT_EQ(a->speed, 0);
  e->Stop();
  e->Reset();
  e->Play();  // reused from a pool
  Frames(2);
  EXPECT_FLOAT_EQ(a->speed, 1.5f);
}

TEST_F(AnimatorEvents, ATimelineEventFiresOnceALoopAlsoWhenTheBoundaryHidesIt) {
  Animator* a = Actor(0.95f);
  std::vector<float> at;
  auto handle = AnimatorExtensions::ListenEvent(
      *a, "step", AnimatorEventDelegate([&](std::string, AnimatorStateInfo s) {
        at.push_back(s.normalizedTime);
      }));
  // Steps of 0.2: 0.2 .. 1.0 (fires at 1.0), 1.2 .. 2.0, and so on.
  Time::SetFrameStep(0.2f);
  Frames(10);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[0], 1.0f, 1e-4);
  EXPECT_NEAR(at[1], 2.0f, 1e-4);
  // A one-shot wait hears the next dispatch only; a name nobody heard makes no entry.
  AnimatorEventDispatcher* d = AnimatorExtensions::Dispatcher(*a);
  int once = 0;
  d->WaitEvent("step", AnimatorEventDelegate([&](std::string, AnimatorStateInfo) { ++once; }));
  Ref<AnimatorEventWait> wait = d->WaitEvent("step");
  EXPECT_TRUE(wait->KeepWaiting());
  Frames(10);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(wait->KeepWaiting());
  const size_t names = d->EventCount();
  d->DispatchEvent("nobody", "", {});
  EXPECT_EQ(d->EventCount(), names);
  // Disposed, the listener hears nothing more.
  handle->Dispose();
  Frames(10);
  EXPECT_EQ(at.size(), 4u);
}

TEST_F(AnimatorEvents, AnEventPastOneNeverCatchesUp) {
  Animator* a = Actor(1.5f);
  int heard = 0;
  AnimatorExtensions::ListenEvent(
      *a, "step", AnimatorEventDelegate([&](std::string, AnimatorStateInfo) { ++heard; }));
  Frames(100);
  EXPECT_EQ(heard, 0);
}

TEST_F(AnimatorEvents, AHaltSlowsTheGameClockForRealSecondsAndEndsWithItsHost) {
  // Triggers are authored: the host subscribes them as it is created.
  auto model = SceneObject::CreateDetached("model");
  auto* triggers = model->AddComponent<ActorTriggers>();
  triggers->halts.resize(1);
  triggers->halts[0].eventName = "step";
  triggers->halts[0].haltTime = 0.2f;
  triggers->halts[0].slowDown = 0.1f;
  Ref<SceneObject> placed = Instantiate(model.get(), nullptr);
  auto* host = placed->GetComponent<ActorTriggers>();
  auto* d = placed->GetComponent<AnimatorEventDispatcher>();
  ASSERT_NE(d, nullptr);
  d->DispatchEvent("step", "", {});
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f);
  Frames(3);  // 0.15 s of real time (0.015 of game time)
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f);
  Frames(2);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  d->DispatchEvent("step", "", {});
  host->SetEnabled(false);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

// A timeline with two outputs named "Hero" (the first an animation track) and an activation
// track, on a cut-scene root with a controller.
class CutScenes : public WorldEffects {
 protected:
  void SetUp() override {
    WorldEffects::SetUp();
    tl = MakeRef<TimelineAsset>();
    TimelineTrackDef hero;
    hero.name = "Hero";
    hero.clips = {{0, 1, "move", 0, 1}};
    TimelineTrackDef again = hero;
    TimelineTrackDef show;
    show.name = "Show";
    show.kind = TimelineTrackKind::Activation;
    tl->tracks = {hero, again, show};
    Ref<AnimationClip> move = MakeRef<AnimationClip>();
    move->SetName("move");
    move->length = 1;
    BoneTrack t;
    t.positionTimes = {0, 1};
    t.positions = {{0, 0, 0}, {0, 0, 4}};
    move->tracks.push_back(t);
    tl->clips = {move};
    auto root = SceneObject::Create("cg");
    director = SceneObject::Create("director")->AddComponent<PlayableDirector>();
    director->GetTransform()->SetParent(root->GetTransform());
    director->playableAsset = tl;
    placeholder = SceneObject::Create("placeholder");
    director->SetGenericBinding(tl->Outputs()[0].sourceObject, placeholder.get());
    cg = root->AddComponent<CGController>();
  }
  Ref<TimelineAsset> tl;
  PlayableDirector* director = nullptr;
  Ref<SceneObject> placeholder;
  CGController* cg = nullptr;
};

TEST_F(CutScenes, AnActorTakesTheFirstTrackOfItsNameAndMovesUnlessMuted) {
  auto actor = SceneObject::Create("actor");
  EXPECT_FALSE(cg->AddActor(actor.get(), "Nobody"));
  EXPECT_FALSE(cg->AddActor(actor.get(), "Show"));  // not an animation track: nothing bound
  EXPECT_TRUE(cg->AddActor(actor.get(), "Hero"));
  EXPECT_FALSE(placeholder->IsActiveSelf());
  EXPECT_EQ(director->GetGenericBinding(tl->Outputs()[0].sourceObject), actor.get());
  EXPECT_EQ(director->GetGenericBinding(tl->Outputs()[1].sourceObject), nullptr);
  cg->Play();
  Frames(10);
  EXPECT_NEAR(actor->GetTransform()->Position().z, 2, 1e-4);
  // Muted, the track leaves it where it is from the next play.
  cg->SetTrackMute("Hero", true);
  cg->Stop();
  EXPECT_TRUE(cg->AddActor(actor.get(), "Hero"));
  actor->GetTransform()->SetPosition({0, 0, 0});
  cg->Play();
  Frames(10);
  EXPECT_EQ(actor->GetTransform()->Position().z, 0);
}

TEST_F(CutScenes, SkipEndsOnceAndStopNeverCallsBack) {
  int ends = 0, later = 0;
  cg->Skip();  // not playing: nothing
  cg->SetPlayEndCallback(Action([&] {
    ++ends;
    cg->SetPlayEndCallback(Action([&] { ++later; }));
  }));
  cg->Play();
  Frames(2);
  cg->Skip();
  Frames(3);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(later, 0);  // set inside the end, it waits for the next end
  cg->Play();
  Frames(30);  // the timeline's 1 s runs out by itself
  EXPECT_EQ(later, 1);
  cg->SetPlayEndCallback(Action([&] { ++ends; }));
  cg->Play();
  Frames(2);
  cg->Stop();
  Frames(3);
  EXPECT_EQ(ends, 1);
  EXPECT_THROW(cg->SetOperaBtnCallback(-1, {}), ArgumentOutOfRangeException);
  cg->SetOperaBtnCallback(0, {});  // no such button: ignored
}

TEST_F(WorldEffects, ALoadedEffectTakesTheAttachPointsOverrideTier) {
  auto* point = SceneObject::Create("point")->AddComponent<GameObjectAttach>();
  point->SetIsSceneOptimize(true, 2);
  EXPECT_TRUE(point->IsSceneOptimize());
  auto effect = SceneObject::Create("effect");
  auto* budget = effect->AddComponent<RazEngine::Modules::RAZEffect>();
  point->OnLoadComplete(effect.get());
  EXPECT_EQ(budget->overrideQualityLevel, 2);
  // An effect without the budget component is left alone; none at all is an error.
  point->OnLoadComplete(SceneObject::Create("plain").get());
  EXPECT_THROW(point->OnLoadComplete(nullptr), ArgumentNullException);
}

}  // namespace
