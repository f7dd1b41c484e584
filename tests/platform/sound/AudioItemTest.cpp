/*
 * Checks when an audio item grants a play and which clip the play gets. Limits by count, interval
 * and group, and modes that can't play, show themselves as the shared dummy controller instead of
 * a real one. A granted play holds a count and a pool source until FinshAudio, so the tests finish
 * their plays before they expect the counts to be back at zero. The pick modes are judged by
 * comparing clip pointers.
 */
#include <map>
#include <set>

#include "SoundFixture.h"
#include "kesto/assets/Content.h"

namespace sound_test {
namespace {

using Mode = AudioItem::AudioPlayMode;

// A refusal is recognised by identity with the one default controller, not by null, so callers can
// use the result of Play without a check.
bool Refused(const Ref<IAudioController>& c) { return c.get() == AudioDummyController::Default(); }

// The clip a play was given, read off its source (the last one hung under the using root).
const AudioClip* ClipOf(SceneObject& inUse, const Ref<IAudioController>& c) {
  // Must be read before FinshAudio gives the source back. Finishing here also leaves no earlier
  // play under the root to be mistaken for the next one. The returned pointer stays valid because
  // the caller's sub-items hold the clip.
  const AudioClip* clip = inUse.Children().back()->GetComponent<AudioSource>()->Clip();
  c->FinshAudio();
  return clip;
}

TEST_F(SoundTest, AThousandPlaysEightAtATimeMakeEightSources) {
  auto item = Item(Mode::SequencePick, {Sub(Sine(440, 0.1f))});
  item->maxCount = 8;
  std::vector<Ref<IAudioController>> live;
  int played = 0, refused = 0;
  while (played < 1000) {
    auto c = item->Play(pool_.get());
    if (Refused(c)) {
      ++refused;
      ASSERT_EQ(live.size(), 8u);
      for (auto& l : live) {
        l->Stop();
        l->FinshAudio();
      }
      live.clear();
      // A refused attempt isn't counted as played; the loop asks again now that all eight are
      // finished.
      continue;
    }
    c->Play();
    live.push_back(c);
    ++played;
  }
  // 1000 plays are 125 batches of 8. A refusal falls between two batches, and the loop ends with
  // the last batch still live, hence 124 refusals and 8 plays in use.
  EXPECT_EQ(refused, 124);
  EXPECT_EQ(SourcesMade(), 8u);
  EXPECT_EQ(item->PlayingCount(), 8);
  for (auto& l : live) l->FinshAudio();
  EXPECT_EQ(item->PlayingCount(), 0);
  EXPECT_EQ(pool_->FreeCount(), 8u);
}

TEST_F(SoundTest, AnIntervalRefusesPlaysThatComeTooSoon) {
  auto item = Item(Mode::SequencePick, {Sub(Sine(440, 0.1f))});
  item->interval = 0.5f;
  Frames(0.6);  // past the interval after start-up
  auto first = item->Play(pool_.get());
  ASSERT_FALSE(Refused(first));
  Frames(0.2);
  EXPECT_TRUE(Refused(item->Play(pool_.get())));
  EXPECT_EQ(item->PlayingCount(), 1) << "a refused play takes no count";
  // Now 0.6 s after the first play but only 0.4 s after the refused one. The play is granted, so a
  // refusal doesn't restart the 0.5 s interval.
  Frames(0.4);
  auto later = item->Play(pool_.get());
  EXPECT_FALSE(Refused(later));
  first->FinshAudio();
  later->FinshAudio();
}

TEST_F(SoundTest, ShuffleLoopAndAnItemWithoutSubItemsAreSilent) {
  auto shuffleLoop = Item(Mode::ShuffleLoop, {Sub(Sine(440, 0.1f)), Sub(Sine(550, 0.1f))});
  auto empty = Item(Mode::SequencePick, {});
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Refused(shuffleLoop->Play(pool_.get())));
    EXPECT_TRUE(Refused(empty->Play(pool_.get())));
  }
  EXPECT_EQ(shuffleLoop->PlayingCount(), 0);
  // The refusal comes before a source is asked for.
  EXPECT_EQ(SourcesMade(), 0u);
  // Every operation of the refused play does nothing.
  auto none = shuffleLoop->Play(pool_.get());
  none->Play();
  none->Update();
  none->Stop();
  none->FinshAudio();
  EXPECT_FALSE(none->IsPlaying());
  EXPECT_EQ(none->LeftTime(), 0.0f);
}

TEST_F(SoundTest, SequencePickGoesRoundInOrderAndShufflePickPlaysEachOnceARun) {
  std::vector<AudioSubItem> subs;
  for (int i = 0; i < 4; ++i) subs.push_back(Sub(Sine(200.0f + 100.0f * i, 0.1f)));
  auto sequence = Item(Mode::SequencePick, {subs[0], subs[1], subs[2]});
  // Seven plays over three clips go 0, 1, 2, 0, 1, 2, 0, which covers two wraps.
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(ClipOf(*using_, sequence->Play(pool_.get())), subs[i % 3].Clip()) << i;

  auto shuffle = Item(Mode::ShufflePick, subs);
  // Independent random picks would show all four clips in about 9 % of runs (24 of 256), so five
  // full runs in a row can hardly be luck.
  for (int run = 0; run < 5; ++run) {
    std::set<const AudioClip*> seen;
    for (int i = 0; i < 4; ++i) seen.insert(ClipOf(*using_, shuffle->Play(pool_.get())));
    EXPECT_EQ(seen.size(), 4u) << "run " << run;
  }
  EXPECT_EQ(shuffle->PlayingCount(), 0);
}

TEST_F(SoundTest, RandomPickFollowsTheWeightsAndIsUniformWhenAllAreZero) {
  std::vector<AudioSubItem> subs;
  for (int i = 0; i < 3; ++i) subs.push_back(Sub(Sine(200.0f + 100.0f * i, 0.1f)));
  auto weighted = Item(Mode::RandomPick, subs);
  // The weights sum to 4, so of 600 plays about 600 * 3/4 = 450 and 600 * 1/4 = 150 are expected,
  // and none for weight 0. With all weights zero each clip gets about 200. The margin of 60 is
  // more than five standard deviations.
  weighted->subItems[0].weight = 0;
  weighted->subItems[1].weight = 3;
  weighted->subItems[2].weight = 1;
  auto zero = Item(Mode::RandomPick, subs);
  for (auto& s : zero->subItems) s.weight = 0;
  std::map<const AudioClip*, int> w, z;
  for (int i = 0; i < 600; ++i) {
    ++w[ClipOf(*using_, weighted->Play(pool_.get()))];
    ++z[ClipOf(*using_, zero->Play(pool_.get()))];
  }
  EXPECT_EQ(w[subs[0].Clip()], 0);
  EXPECT_NEAR(w[subs[1].Clip()], 450, 60);
  EXPECT_NEAR(w[subs[2].Clip()], 150, 60);
  for (auto& s : subs) EXPECT_NEAR(z[s.Clip()], 200, 60);
}

TEST_F(SoundTest, AFullGroupRefusesOrStopsThePlayWithTheLeastTimeLeft) {
  auto group = MakeRef<AudioGroup>();
  group->maxCount = 1;
  auto a = Item(Mode::SequencePick, {Sub(Sine(440, 1.0f))});
  auto b = Item(Mode::SequencePick, {Sub(Sine(550, 1.0f))});
  a->audioGroup = group;
  b->audioGroup = group;

  auto first = a->Play(pool_.get());
  first->Play();
  Frame();
  EXPECT_TRUE(Refused(b->Play(pool_.get()))) << "SkipCurrent";
  EXPECT_TRUE(first->IsPlaying());

  group->eliminationMode = AudioGroup::EliminationMode::StopByLeftTime;
  // Finished first, so the group is empty again and the next play gets in without stopping
  // another.
  first->FinshAudio();
  auto older = a->Play(pool_.get());
  older->Play();
  Frame();
  // The group is full with one play, which is therefore the one with the least time left. It is
  // stopped, and the new play is granted at once.
  auto newer = b->Play(pool_.get());
  ASSERT_FALSE(Refused(newer));
  EXPECT_FALSE(older->IsPlaying()) << "stopped to make room";
  EXPECT_EQ(group->PlayingCount(), 2) << "the stopped play keeps its count until finished";
  newer->Play();
  older->FinshAudio();
  newer->FinshAudio();
  EXPECT_EQ(group->PlayingCount(), 0);
  EXPECT_EQ(a->PlayingCount() + b->PlayingCount(), 0);
}

TEST_F(SoundTest, AnItemReadsFromContent) {
  auto asset = Content::ReadData("steps.json", R"({"kind": "data", "type": "AudioItem",
      "playMode": "ShufflePick", "maxCount": 3, "volume": 0.5,
      "subItems": [{"weight": 2, "randomPitch": 0.1}]})");
  // The cast gives null if the content's type name did not produce an AudioItem.
  auto* item = dynamic_cast<AudioItem*>(asset.get());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->playMode, Mode::ShufflePick);
  EXPECT_EQ(item->maxCount, 3);
  ASSERT_EQ(item->subItems.size(), 1u);
  EXPECT_EQ(item->subItems[0].weight, 2.0f);
  EXPECT_FALSE(item->IsValid()) << "its sub-item has no clip";
  item->subItems.clear();
  // An empty list counts as valid, although such an item refuses its plays.
  EXPECT_TRUE(item->IsValid());
}

}  // namespace
}  // namespace sound_test
