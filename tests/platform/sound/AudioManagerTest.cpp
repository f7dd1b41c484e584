/*
 * Plays sounds through the manager's static calls instead of driving controllers by hand. Frames
 * are run without a controller list, since the manager updates its plays itself in each frame,
 * finishes those that have ended and drops them. Sources are therefore counted in the manager's
 * pool, not in the fixture's.
 */
#include "SoundFixture.h"
#include "platform/sound/AudioManager.h"
#include "support/LogCapture.h"

namespace sound_test {
namespace {

using Mode = AudioItem::AudioPlayMode;

TEST_F(SoundTest, TheManagerDrivesAPlayToItsEndAndFinishesIt) {
  AudioManager* manager = AudioManager::Instance();
  ASSERT_NE(manager->SourcePool(), nullptr);
  auto item = Item(Mode::SequencePick, {Sub(Sine(440, 0.3f))});
  item->subItems[0].fadeInTime = 0.2f;
  auto target = SceneObject::Create("feet");
  target->GetTransform()->SetPosition({0, 0, 2});
  IAudioPlayer* play = AudioManager::Play(item.get(), target->GetTransform());
  EXPECT_TRUE(play->IsPlaying());
  EXPECT_EQ(item->PlayingCount(), 1);
  // Ends as soon as the manager has dropped the play; 100 frames are 2 s, ample for a 0.3 s clip,
  // and keep a stuck play from hanging the test.
  for (int n = 0; n < 100 && manager->ControllerCount() > 0; ++n) Frame();
  EXPECT_EQ(manager->ControllerCount(), 0u);
  EXPECT_EQ(item->PlayingCount(), 0);
  EXPECT_EQ(manager->SourcePool()->FreeCount(), 1u);
  EXPECT_GT(Rms(mixed, 0.1, 0.2), Rms(mixed, 0.0, 0.05)) << "faded in by the manager's updates";

  // StopAll ends a looping play; the next frames finish it.
  item->playMode = Mode::SequenceLoop;
  AudioManager::Play(item.get(), Vector3(1, 0, 0));
  Frames(0.1);
  EXPECT_EQ(manager->ControllerCount(), 1u);
  AudioManager::StopAll();
  // No fade-out is set, so 10 frames (0.2 s) are enough for the stopped loop to be finished.
  for (int n = 0; n < 10 && manager->ControllerCount() > 0; ++n) Frame();
  EXPECT_EQ(manager->ControllerCount(), 0u);
  EXPECT_EQ(item->PlayingCount(), 0);
}

TEST_F(SoundTest, WithoutAnItemOrAManagerPlaysAreRefused) {
  auto item = Item(Mode::SequencePick, {Sub(Sine(440, 0.3f))});
  // Comes before the first Instance call on purpose: a play must be refused without a manager, not
  // create one.
  EXPECT_EQ(AudioManager::Play(item.get()), AudioDummyController::Default());
  EXPECT_FALSE(AudioManager::InstanceExisted()) << "playing does not make a manager";
  AudioManager::StopAll();

  AudioManager::Instance();
  corvath_test::LogCapture log;
  EXPECT_EQ(AudioManager::Play(nullptr, Vector3(0, 0, 0)), AudioDummyController::Default());
  EXPECT_EQ(log.Count("needs an item"), 1);
  Frame();
  EXPECT_EQ(AudioManager::Instance()->ControllerCount(), 0u);
}

TEST_F(SoundTest, PlayAndForgetIsSilent) {
  auto item = Item(Mode::SequencePick, {Sub(Sine(440, 0.3f))});
  // Made first, so that the silence below can't come from a missing manager.
  AudioManager* manager = AudioManager::Instance();
  AudioManager::PlayAndForget(item.get());
  AudioManager::PlayAndForget(item.get(), Vector3(1, 0, 0));
  AudioManager::PlayAndForget("sfx", "step");
  AudioManager::PlayAndForget(AssetID("sfx", "step"));
  AudioManager::PlayAndForget("sfx", "step", using_->GetTransform());
  AudioManager::PlayAndForget(AssetID("sfx", "step"), using_->GetTransform());
  Frames(0.1);
  // None of the call forms leaves a controller or a count behind, whether given an item, two names
  // or an asset ID.
  EXPECT_EQ(manager->ControllerCount(), 0u);
  EXPECT_EQ(item->PlayingCount(), 0);
  EXPECT_EQ(Rms(mixed, 0, 0.1), 0.0f);
}

}  // namespace
}  // namespace sound_test
