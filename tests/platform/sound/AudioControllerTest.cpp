/*
 * Steps single and sequence controllers by hand and judges them by the sound that comes out. A
 * playing test gets a controller from an item, calls Play, and then runs frames that update it and
 * append to the mix, whose loudness is measured over short windows. Window times count from the
 * first frame, since the mix is empty until then. Stop only begins the end of a play; FinshAudio
 * gives back its count and its source, so counts are checked after it.
 */
#include "SoundFixture.h"
#include "kesto/audio/AudioListener.h"
#include "kesto/scene/Lifecycle.h"
#include "platform/sound/AudioSequenceController.h"
#include "platform/sound/AudioSingleController.h"

namespace sound_test {
namespace {

using Mode = AudioItem::AudioPlayMode;

// Plays until the controller stops playing, at most `limit` seconds; the seconds it took.
double RunOut(SoundTest& t, IAudioController* c, double limit,
              void (SoundTest::*frame)(std::initializer_list<IAudioController*>)) {
  // Time is counted in whole frames, so a 2 s fade comes to 100 steps of 0.02 s. The limit keeps a
  // controller that never stops from hanging the test; the result then reaches the limit and the
  // caller's check fails.
  double took = 0;
  while (c->IsPlaying() && took < limit) {
    (t.*frame)({c});
    took += kStep;
  }
  return took;
}

// Frame is protected in the fixture. The using-declaration makes it public, so that a pointer to
// it can be formed and handed to RunOut, which is a free function.
class ControllerTest : public SoundTest {
 public:
  using SoundTest::Frame;
};

TEST_F(ControllerTest, ADelayedFadeInIsSilentThenRampsToTheFullVolume) {
  auto sub = Sub(Sine(440, 4.0f));
  // The fade's clock runs during the delay as well. With a 1 s delay and a 2 s fade the sound
  // enters at 1/2 of its target, has 1.5/2 = 0.75 at 1.5 s and is full at 2 s, not at 3 s.
  sub.delay = 1.0f;
  sub.fadeInTime = 2.0f;
  auto item = Item(Mode::SequencePick, {sub});
  auto c = item->Play(pool_.get());
  c->Play();
  Frames(3.0, {c.get()});
  // The reference is taken after the fade has ended. The other windows are compared as ratios to
  // it, so the checks don't depend on the absolute level of the mix.
  const float full = Rms(mixed, 2.2, 2.8);
  // An assertion, not an expectation: the ratios below divide by this value and would mean nothing
  // for a silent play.
  ASSERT_GT(full, 0.1f);
  EXPECT_EQ(Rms(mixed, 0.0, 0.98), 0.0f) << "silent through the delay";
  EXPECT_NEAR(Rms(mixed, 1.02, 1.1) / full, 0.5f, 0.06f) << "half the target one second in";
  EXPECT_NEAR(Rms(mixed, 1.5, 1.52) / full, 0.75f, 0.06f);
  EXPECT_LT(Rms(mixed, 1.02, 1.1), Rms(mixed, 1.5, 1.6));
  EXPECT_LT(Rms(mixed, 1.5, 1.6), Rms(mixed, 1.9, 1.98));
  EXPECT_NEAR(Rms(mixed, 2.02, 2.2) / full, 1.0f, 0.03f) << "the full target two seconds in";
  c->Stop();
  c->FinshAudio();
}

TEST_F(ControllerTest, ASecondStopStartsTheFadeOutAgain) {
  auto sub = Sub(Sine(440, 6.0f));
  sub.fadeOutTime = 2.0f;
  auto item = Item(Mode::SequencePick, {sub});
  auto c = item->Play(pool_.get());
  c->Play();
  Frames(0.5, {c.get()});
  const float full = Rms(mixed, 0.1, 0.5);
  ASSERT_GT(full, 0.1f);
  // Stopped at 0.5 s and again at 1.5 s: the fade runs from 1.5 s to 3.5 s.
  c->Stop();
  Frames(1.0, {c.get()});
  // The window's middle, 1.44 s, is 0.94 s into a 2 s fade that began at 0.5 s: 1 - 0.94/2 = 0.53.
  EXPECT_NEAR(Rms(mixed, 1.4, 1.48) / full, 0.53f, 0.08f) << "halfway down the first fade";
  c->Stop();
  const double took = RunOut(*this, c.get(), 4.0, &ControllerTest::Frame);
  EXPECT_FALSE(c->IsPlaying());
  // Counted from the second Stop. Had that call been ignored, the first fade would have ended
  // after about 1 s more.
  EXPECT_NEAR(took, 2.0, 0.05);
  EXPECT_NEAR(Rms(mixed, 1.52, 1.6) / full, 0.98f, 0.06f) << "back at the top of the fade";
  EXPECT_NEAR(Rms(mixed, 2.48, 2.52) / full, 0.5f, 0.08f) << "halfway down the second fade";
  c->FinshAudio();
  EXPECT_EQ(item->PlayingCount(), 0);
}

TEST_F(ControllerTest, ASecondFinishChangesNothingAndAFinishedControllerLetsGoOfItsSource) {
  auto group = MakeRef<AudioGroup>();
  auto item = Item(Mode::SequencePick, {Sub(Sine(440, 2.0f))});
  item->audioGroup = group;
  auto a = item->Play(pool_.get());
  auto b = item->Play(pool_.get());
  a->Play();
  b->Play();
  Frame({a.get(), b.get()});
  a->Stop();
  a->FinshAudio();
  // The second call must not take another count or free the source twice: two plays less one
  // leaves 1 in both the item and the group.
  a->FinshAudio();
  EXPECT_EQ(item->PlayingCount(), 1);
  EXPECT_EQ(group->PlayingCount(), 1);
  EXPECT_EQ(pool_->FreeCount(), 1u) << "the source went back once";
  EXPECT_EQ(a->LeftTime(), 0.0f);

  auto c = item->Play(pool_.get());  // reuses a's source
  EXPECT_EQ(SourcesMade(), 2u);
  c->SetPosition({1, 2, 3});
  c->Play();
  // The finished controller is called while its former source belongs to another play. If it still
  // held that source, these calls would move it to 9, 9, 9 or stop it.
  a->SetPosition({9, 9, 9});
  a->Play();
  a->Stop();
  a->Update();
  Frame({b.get(), c.get()});
  // A reused source is hung under the using root again as its last child, so the back of the list
  // is the one c plays on.
  AudioSource* reused = using_->Children().back()->GetComponent<AudioSource>();
  EXPECT_EQ(reused->GetTransform()->Position(), glm::vec3(1, 2, 3));
  EXPECT_TRUE(c->IsPlaying());
  EXPECT_FALSE(a->IsPlaying());
  for (auto* p : {b.get(), c.get()}) {
    p->Stop();
    p->FinshAudio();
  }
  EXPECT_EQ(item->PlayingCount(), 0);
  EXPECT_EQ(group->PlayingCount(), 0);
}

TEST_F(ControllerTest, ASequenceLoopFadesEachClipOutAndStartsTheNextAtFullVolume) {
  auto low = Sub(Sine(300, 2.0f, "low"));
  auto high = Sub(Sine(600, 2.0f, "high"));
  // The fade takes the last second of each 2 s clip, so every clip is full for 1 s and then falls.
  low.fadeOutTime = high.fadeOutTime = 1.0f;
  auto item = Item(Mode::SequenceLoop, {low, high});
  auto c = item->Play(pool_.get());
  c->Play();
  Frames(6.0, {c.get()});
  EXPECT_TRUE(c->IsPlaying()) << "loops until stopped";
  // The clips take turns on a single source; the loop doesn't allocate one for each clip.
  EXPECT_EQ(SourcesMade(), 1u);
  const float full = Rms(mixed, 0.1, 0.9);
  ASSERT_GT(full, 0.1f);
  // The clips begin at 0, 2 and 4 s. In each, 1.5 s is the middle of the fade (0.5), and 1.8 to
  // 1.9 s averages about 0.15, below the 0.25 bound.
  for (double start : {0.0, 2.0, 4.0}) {
    EXPECT_NEAR(Rms(mixed, start + 0.1, start + 0.9) / full, 1.0f, 0.05f) << start;
    EXPECT_NEAR(Rms(mixed, start + 1.48, start + 1.52) / full, 0.5f, 0.08f) << start;
    EXPECT_LT(Rms(mixed, start + 1.8, start + 1.9) / full, 0.25f) << start;
  }
  c->Stop();
  // The 1 s fade-out plus a few frames. The limit of 2 s is larger, so a loop that went on would
  // break this bound.
  EXPECT_LE(RunOut(*this, c.get(), 2.0, &ControllerTest::Frame), 1.1);
  EXPECT_FALSE(c->IsPlaying());
  c->FinshAudio();
  EXPECT_EQ(item->PlayingCount(), 0);
  EXPECT_EQ(pool_->FreeCount(), 1u);
}

TEST_F(ControllerTest, MissingClipsEmptyListsAndDestroyedObjectsGiveSilence) {
  // A sub-item without a clip.
  auto item = Item(Mode::SequencePick, {AudioSubItem{}});
  auto quiet = item->Play(pool_.get());
  quiet->Play();
  Frame({quiet.get()});
  EXPECT_FALSE(quiet->IsPlaying());
  EXPECT_EQ(quiet->LeftTime(), 0.0f);
  quiet->FinshAudio();

  // A sequence over no sub-items, and one over clipless sub-items.
  auto none = MakeRef<AudioSequenceController>(item.get(), pool_.get(), pool_->Allocate("none"),
                                               std::vector<AudioSubItem>{});
  none->Play();
  none->Update();
  EXPECT_FALSE(none->IsPlaying());
  // No entry of this loop can be played. An unbounded search for the next clip would hang the test
  // here.
  auto blank = Item(Mode::SequenceLoop, {AudioSubItem{}, AudioSubItem{}});
  auto loop = blank->Play(pool_.get());
  loop->Play();
  Frames(0.1, {none.get(), loop.get()});
  loop->Stop();
  Frame({loop.get()});
  EXPECT_FALSE(loop->IsPlaying());
  none->FinshAudio();
  loop->FinshAudio();

  // A followed transform and the playing source destroyed under the play.
  auto sound = Item(Mode::SequencePick, {Sub(Sine(440, 1.0f))});
  auto target = SceneObject::Create("target");
  target->GetTransform()->SetPosition({4, 0, 0});
  auto c = sound->Play(pool_.get());
  c->SetTransform(target->GetTransform());
  c->Play();
  Frame({c.get()});
  AudioSource* s = using_->Children().back()->GetComponent<AudioSource>();
  EXPECT_EQ(s->GetTransform()->Position(), glm::vec3(4, 0, 0));
  // The target goes first, while the source still lives: the next frame must keep playing without
  // a transform to follow. Only then is the source itself destroyed.
  DestroyImmediate(target.get());
  Frame({c.get()});
  DestroyImmediate(s->GetSceneObject());
  Frame({c.get()});
  EXPECT_FALSE(c->IsPlaying());
  EXPECT_EQ(c->LeftTime(), 0.0f);
  c->FinshAudio();
  EXPECT_EQ(sound->PlayingCount(), 0);
  // Measured back from the end, because the earlier parts of the test have added frames too. Of
  // the last three frames, the first two still sound, the second without its target, and the third
  // is silent.
  const double end = double(mixed.size()) / kRate;
  EXPECT_GT(Rms(mixed, end - 3 * kStep, end - kStep), 0.1f);
  EXPECT_EQ(Rms(mixed, end - kStep, end), 0.0f) << "silent once its source is gone";
}

TEST_F(ControllerTest, AFollowedTransformCarriesTheSoundFromLeftToRight) {
  SceneObject::Create("ears")->AddComponent<AudioListener>();
  auto sound = Item(Mode::SequencePick, {Sub(Sine(440, 2.0f))});
  // Fully spatial, so that the position decides how loud each ear is.
  sound->spatialBlend = 1.0f;
  auto walker = SceneObject::Create("walker");
  walker->GetTransform()->SetPosition({-2, 0, 0});
  auto c = sound->Play(pool_.get());
  c->SetTransform(walker->GetTransform());
  c->Play();
  // Left and right loudness over the next 0.2 s, the controller following the walker.
  auto hear = [&] {
    c->Update();
    FrameLoop::Tick();
    // A fifth of a second, 9600 frames, with left and right samples interleaved.
    std::vector<float> out(kRate / 5 * 2);
    AudioSystem::Render(out);
    double l = 0, r = 0;
    for (size_t i = 0; i < out.size(); i += 2) l += out[i] * out[i], r += out[i + 1] * out[i + 1];
    return std::pair{l, r};
  };
  // The first stretch after each placement is thrown away, so the change to the new position isn't
  // part of the measurement.
  hear();
  auto [l1, r1] = hear();
  walker->GetTransform()->SetPosition({2, 0, 0});
  hear();
  auto [l2, r2] = hear();
  // These are sums of squares, so a factor of 9 means 3 times the amplitude.
  EXPECT_GT(l1, 9 * r1);
  EXPECT_GT(r2, 9 * l2);
  c->Stop();
  c->FinshAudio();
}

TEST_F(ControllerTest, ThePoolSkipsDestroyedSourcesAndSurvivesDestroyedRoots) {
  AudioSource* first = pool_->Allocate("one");
  pool_->Free(first);
  EXPECT_EQ(first->GetSceneObject()->GetName(), "Free Audio Source");
  EXPECT_FALSE(first->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(pool_->Allocate("two"), first);
  EXPECT_EQ(first->GetSceneObject()->GetName(), "two");
  EXPECT_TRUE(first->GetSceneObject()->IsActiveInHierarchy());

  pool_->Free(first);
  // Destroyed while it lies in the pool, so the pool holds a dead entry that the next Allocate
  // must pass over.
  DestroyImmediate(first->GetSceneObject());
  pool_->Free(first);  // a dead source is not taken back
  // With both roots gone, Allocate must still deliver a working source, and Free and reuse must go
  // on as before.
  DestroyImmediate(using_.get());
  DestroyImmediate(cache_.get());
  AudioSource* fresh = pool_->Allocate("three");
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, first);
  EXPECT_EQ(fresh->GetSceneObject()->GetName(), "three");
  pool_->Free(fresh);
  EXPECT_EQ(pool_->Allocate("four"), fresh);
}

}  // namespace
}  // namespace sound_test
