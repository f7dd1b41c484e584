/*
 * Plays clips through audio sources and judges the behaviour from the rendered samples together
 * with IsPlaying and Time. Most tests follow one path: make a source, change it, run a frame if
 * positions moved, render, then measure one channel. Rendering is what moves play positions and
 * delays on, so times in the expectations are sums of rendered seconds. A short render whose
 * result is dropped often follows a change, since levels ramp instead of jumping. The later tests
 * cover the output itself: none, pumped by the frames, or closed and opened again.
 */
#include <cmath>

#include "AudioTestSupport.h"
#include "kesto/base/Time.h"
#include "kesto/scene/Lifecycle.h"
#include "support/LogCapture.h"

namespace audio_test {
namespace {

TEST_F(AudioTest, ADelayedPlayIsSilentUntilItsDelayAndCountsAsPlaying) {
  auto* source = MakeSource(SineClip(440, 1.0f));
  source->PlayDelayed(0.25f);
  EXPECT_TRUE(source->IsPlaying());
  auto first = Render(0.1);
  EXPECT_TRUE(source->IsPlaying()) << "still waiting out its delay";
  auto rest = Render(0.4);
  // The two renders are joined so that frame indices count from the call to PlayDelayed.
  first.insert(first.end(), rest.begin(), rest.end());
  const size_t start = kRate / 4;
  auto before = Channel(first, 0, 0, start);
  EXPECT_EQ(Peak(before), 0.0f);
  // The tone is there from its start frame on, within a few samples of the resampler.
  EXPECT_GT(Peak(Channel(first, 0, start, start + 48)), 0.05f);
  // Measuring from 480 frames past the start leaves the onset out of the level.
  EXPECT_GT(Rms(Channel(first, 0, start + 480)), 0.1f);
}

TEST_F(AudioTest, PlayCountsItsDelayInSamplesAt44100) {
  auto* source = MakeSource(SineClip(440, 1.0f));
  // The argument counts at 44100 a second whatever the output rate is: 4410 is 0.1 s, which is
  // kRate / 10 frames of the output.
  source->Play(uint64_t{44100} / 10);  // a tenth of a second
  auto out = Render(0.2);
  EXPECT_EQ(Peak(Channel(out, 0, 0, kRate / 10)), 0.0f);
  EXPECT_GT(Rms(Channel(out, 0, kRate / 10 + 480)), 0.1f);
}

TEST_F(AudioTest, PausingDuringADelayHoldsTheRestOfIt) {
  auto* source = MakeSource(SineClip(440, 1.0f));
  source->PlayDelayed(0.2f);
  Render(0.1);
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  // This is longer than the whole delay, so a delay that ran on while paused would have ended
  // here.
  EXPECT_EQ(Peak(Render(0.3)), 0.0f);
  source->UnPause();
  EXPECT_TRUE(source->IsPlaying());
  auto out = Render(0.2);
  // 0.1 s of the 0.2 s delay passed before the pause, so 0.1 s of silence is still due.
  EXPECT_EQ(Peak(Channel(out, 0, 0, kRate / 10)), 0.0f);
  EXPECT_GT(Rms(Channel(out, 0, kRate / 10 + 480)), 0.1f);
}

TEST_F(AudioTest, PitchTwoDoublesTheFrequency) {
  auto* source = MakeSource(SineClip(440, 1.0f));
  source->SetLoop(true);
  source->Play();
  const int normal = Crossings(Channel(Render(0.5), 0));
  source->SetPitch(2.0f);
  Render(0.01);  // past the change
  const int doubled = Crossings(Channel(Render(0.5), 0));
  // 440 Hz for half a second gives 220 rising crossings, and pitch 2 gives twice as many in the
  // same time.
  EXPECT_NEAR(normal, 220, 2);
  EXPECT_NEAR(doubled, 440, 3);
}

TEST_F(AudioTest, ASourceMovedFromTheLeftToTheRightMovesItsSound) {
  MakeListener();
  auto* source = MakeSource(SineClip(440, 1.0f));
  source->SetLoop(true);
  source->SetSpatialBlend(1.0f);
  source->GetTransform()->SetPosition({-2, 0, 0});
  source->Play();
  // The frame comes between moving the object and rendering, so that the output works from the new
  // position.
  Frame();
  auto left = Render(0.2);
  source->GetTransform()->SetPosition({2, 0, 0});
  Frame();
  // Dropped, so that the measurement does not include the passage from one side to the other.
  Render(0.02);
  auto right = Render(0.2);
  EXPECT_GT(Rms(Channel(left, 0)), 3 * Rms(Channel(left, 1)));
  EXPECT_GT(Rms(Channel(right, 1)), 3 * Rms(Channel(right, 0)));
}

TEST_F(AudioTest, TheListenersTurnDecidesWhichSideASoundIsOn) {
  auto* ears = MakeListener();
  ears->GetTransform()->SetEulerAngles({0, 90, 0});  // facing +X: +Z is on its left
  auto* source = MakeSource(SineClip(440, 1.0f));
  source->SetLoop(true);
  source->SetSpatialBlend(1.0f);
  source->GetTransform()->SetPosition({0, 0, 2});
  source->Play();
  Frame();
  auto out = Render(0.2);
  EXPECT_GT(Rms(Channel(out, 0)), 3 * Rms(Channel(out, 1)));
}

TEST_F(AudioTest, AFlatSourceIsNeitherPannedNorAttenuated) {
  MakeListener();
  auto* source = MakeSource(SineClip(440, 1.0f));
  source->SetLoop(true);
  source->Play();
  auto near = Render(0.2);
  // Far off to the right, where a spatial source would be both quieter and one-sided. The blend
  // was never set, so neither may happen.
  source->GetTransform()->SetPosition({50, 0, 0});
  Frame();
  Render(0.02);
  auto far = Render(0.2);
  EXPECT_NEAR(Rms(Channel(far, 0)), Rms(Channel(far, 1)), 1e-3f);
  EXPECT_NEAR(Rms(Channel(far, 0)), Rms(Channel(near, 0)), 1e-3f);
}

TEST_F(AudioTest, DistanceAttenuatesASpatialSoundFromItsMinimumDistance) {
  MakeListener();
  auto* source = MakeSource(SineClip(440, 1.0f));
  source->SetLoop(true);
  source->SetSpatialBlend(1.0f);
  source->SetMinDistance(2.0f);
  source->SetMaxDistance(8.0f);
  // Moves the source straight ahead along z, which favours neither ear, so channel 0 alone can
  // stand for the distance gain.
  auto level = [&](float z) {
    source->GetTransform()->SetPosition({0, 0, z});
    Frame();
    Render(0.02);
    return Rms(Channel(Render(0.1), 0));
  };
  source->Play();
  // Distance 1 lies inside the minimum of 2, so this is the unattenuated level.
  const float full = level(1.0f);
  EXPECT_NEAR(level(2.0f), full, full * 0.02f);
  // Beyond the minimum the gain is minimum / distance: 2 / 4 is a half. At 16 the distance is held
  // at the maximum of 8, which gives 2 / 8, a quarter.
  EXPECT_NEAR(level(4.0f), full / 2, full * 0.02f);
  EXPECT_NEAR(level(16.0f), full / 4, full * 0.02f) << "no further fall past the maximum";
}

TEST_F(AudioTest, StepsOfVolumeRampTheMixedOutput) {
  auto* source = MakeSource(SineClip(440, 1.0f));
  source->SetLoop(true);
  source->Play();
  std::vector<float> levels;
  for (float v : {1.0f, 0.75f, 0.5f, 0.25f}) {
    source->SetVolume(v);
    auto out = Render(0.1);
    // Measured over the second half of the render, once the ramp from the previous volume is over.
    levels.push_back(Rms(Channel(out, 0, kRate / 20)));
    // No jump: the first samples after a change stay near the level before it.
    if (levels.size() > 1) {
      auto left = Channel(out, 0);
      // The peak of a sine is its RMS times the square root of 2, which turns the previous level
      // into a bound for single samples.
      float prevPeak = levels[levels.size() - 2] * std::sqrt(2.0f);
      EXPECT_LE(Peak(std::span<const float>(left).first(16)), prevPeak * 1.01f);
    }
  }
  // Each step takes a quarter off the first level: at i = 2 the expected ratio is 1 - 0.25 * 2 =
  // 0.5.
  for (size_t i = 1; i < levels.size(); ++i)
    EXPECT_NEAR(levels[i] / levels[0], 1.0f - 0.25f * static_cast<float>(i), 0.01f);
}

TEST_F(AudioTest, MuteSilencesASourceThatGoesOnPlaying) {
  auto* source = MakeSource(SineClip(440, 1.0f));
  source->SetVolume(0.5f);
  source->Play();
  const float before = Rms(Channel(Render(0.1), 0));
  source->SetMute(true);
  Render(0.02);
  EXPECT_LT(Rms(Channel(Render(0.1), 0)), 1e-4f);
  EXPECT_TRUE(source->IsPlaying());
  source->SetMute(false);
  Render(0.02);
  EXPECT_NEAR(Rms(Channel(Render(0.1), 0)), before, before * 0.01f);
  // The renders add up to 0.1 + 0.02 + 0.1 + 0.02 + 0.1 = 0.34 s, so the position moved on during
  // the mute too.
  EXPECT_NEAR(source->Time(), 0.34f, 0.01f);
}

TEST_F(AudioTest, DeactivatingOrDisablingTheObjectStopsTheSound) {
  for (bool deactivate : {true, false}) {
    auto* source = MakeSource(SineClip(440, 1.0f));
    source->SetLoop(true);
    source->Play();
    EXPECT_GT(Rms(Channel(Render(0.1), 0)), 0.1f);
    if (deactivate)
      source->GetSceneObject()->SetActive(false);
    else
      source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    auto after = Render(0.1);
    // The first 480 frames are left out, as the sound may still be fading there.
    EXPECT_EQ(Peak(Channel(after, 0, 480)), 0.0f) << (deactivate ? "deactivated" : "disabled");
    // Waiting out a delay stops just the same.
    if (deactivate)
      source->GetSceneObject()->SetActive(true);
    else
      source->SetEnabled(true);
    source->PlayDelayed(0.05f);
    // Both passes deactivate the object here, also the one that disabled the component before.
    source->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Peak(Render(0.2)), 0.0f);
    Destroy(source->GetSceneObject());
    Frame();
  }
}

TEST_F(AudioTest, AnInactiveSourceDoesNotPlay) {
  // Set up before Play so that the warning is caught.
  corvath_test::LogCapture log;
  auto* source = MakeSource(SineClip(440, 1.0f));
  source->GetSceneObject()->SetActive(false);
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(log.Count("Can not play a disabled audio source"), 1);
}

TEST_F(AudioTest, ThePlayPositionIsReadAndSetInSeconds) {
  auto* source = MakeSource(SineClip(440, 1.0f));
  // A position set before Play is kept, and Play starts from it: 0.5 s plus 0.25 s rendered gives
  // 0.75.
  source->SetTime(0.5f);
  EXPECT_FLOAT_EQ(source->Time(), 0.5f);
  source->Play();
  Render(0.25);
  EXPECT_NEAR(source->Time(), 0.75f, 0.01f);
  source->SetTime(0.1f);
  Render(0.1);
  EXPECT_NEAR(source->Time(), 0.2f, 0.01f);
  source->SetPitch(2.0f);
  Render(0.1);
  // At pitch 2, 0.1 s of output uses up 0.2 s of the clip: 0.2 + 0.2 = 0.4. Another 0.4 s would
  // reach 1.2, past the clip's one second, so it ends and the position returns to 0.
  EXPECT_NEAR(source->Time(), 0.4f, 0.02f);
  Render(0.4);  // past the end
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->Time(), 0.0f);
}

TEST_F(AudioTest, PauseHoldsThePlayPositionAndStopRewinds) {
  auto* source = MakeSource(SineClip(440, 1.0f));
  source->Play();
  Render(0.3);
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  // Compared after more rendering, since the position must stand still and not merely stop being
  // audible.
  const float held = source->Time();
  EXPECT_EQ(Peak(Channel(Render(0.2), 0, 480)), 0.0f);
  EXPECT_FLOAT_EQ(source->Time(), held);
  source->UnPause();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_GT(Rms(Channel(Render(0.1), 0)), 0.1f);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->Time(), 0.0f);
}

// The app in the background: the output is held, whatever plays, and goes on where it was.
TEST_F(AudioTest, TheBackgroundHoldsTheOutputAndItsClock) {
  auto* source = MakeSource(SineClip(440, 1.0f));
  source->Play();
  Render(0.3);
  const float at = source->Time();
  const double clock = AudioSystem::Clock();
  AudioSystem::SetPaused(true);
  EXPECT_EQ(Peak(Render(0.2)), 0.0f);
  EXPECT_FLOAT_EQ(source->Time(), at);
  // Compared exactly: rendering while paused hands out silence without moving the clock.
  EXPECT_EQ(AudioSystem::Clock(), clock);
  // The pause is set on the whole system and not on one source, so the test lifts it again itself.
  AudioSystem::SetPaused(false);
  EXPECT_GT(Rms(Channel(Render(0.1), 0)), 0.1f);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioTest, AStereoClipPlaysUnpannedWhenFlatAndMixedDownWhenSpatial) {
  // A tone on the left channel only.
  auto wave = Sine(440, 1.0f, 2);
  // Clears the right sample of each interleaved pair, so that sound on the right later on can come
  // from mixing down alone.
  for (size_t f = 0; f < wave.size() / 2; ++f) wave[f * 2 + 1] = 0;
  auto clip =
      AudioClip::Create("left", static_cast<int32_t>(wave.size() / 2), 2, kRate, false, Feed(wave));
  MakeListener();
  auto* source = MakeSource(clip);
  source->SetLoop(true);
  source->GetTransform()->SetPosition({2, 0, 0});
  source->Play();
  Frame();
  auto flat = Render(0.2);
  EXPECT_GT(Rms(Channel(flat, 0)), 0.3f);
  EXPECT_EQ(Peak(Channel(flat, 1)), 0.0f);
  // The blend changes in mid-play, and the source must go on playing across the switch from stereo
  // to mono.
  source->SetSpatialBlend(1.0f);  // on the listener's right now
  Frame();
  Render(0.02);
  auto placed = Render(0.2);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_GT(Rms(Channel(placed, 1)), 3 * Rms(Channel(placed, 0)));
}

TEST_F(AudioTest, AOneShotSoundsOnTopAndStopEndsIt) {
  auto* source = MakeSource(SineClip(440, 1.0f));
  source->PlayOneShot(SineClip(440, 0.5f), 0.5f);
  EXPECT_FALSE(source->IsPlaying()) << "a one-shot is not the source's clip";
  // The source's own clip was never started, so what is heard here is the one-shot.
  const float alone = Rms(Channel(Render(0.1), 0));
  EXPECT_GT(alone, 0.05f);
  source->Stop();
  EXPECT_EQ(Peak(Channel(Render(0.1), 0, 480)), 0.0f);
  source->PlayOneShot(nullptr);  // a warning, nothing more
}

TEST_F(AudioTest, AFinishedSoundLetsGoOfItsVoice) {
  auto* source = MakeSource(SineClip(440, 0.1f));
  source->Play();
  // Twice the clip's length, so the sound has ended before the frame runs and Play has to start
  // afresh.
  Render(0.2);
  Frame();
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_GT(Rms(Channel(Render(0.05), 0)), 0.1f);
}

// A plain TEST, as the fixture's SetUp would open a loopback output. It therefore loads its own
// empty scene and calls Shutdown::Run at the end.
TEST(AudioWithoutDevice, TheGameRunsSilent) {
  SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("empty");
  ASSERT_EQ(AudioSystem::Open(AudioOutput::None), AudioOutput::None);
  auto o = SceneObject::Create("source");
  auto* source = o->AddComponent<AudioSource>();
  source->SetClip(SineClip(440, 1.0f));
  source->PlayDelayed(0.1f);
  // With no output nothing is heard, yet the play state is still kept, so game logic that waits on
  // IsPlaying works.
  EXPECT_TRUE(source->IsPlaying());
  source->SetTime(0.5f);
  source->SetSpatialBlend(1.0f);
  source->PlayOneShot(SineClip(440, 1.0f));
  FrameClock clock;
  FrameLoop::RunFrame(clock);
  std::vector<float> out(64);
  // With no output there is nothing to render from, and asking for samples is an error, not
  // silence.
  EXPECT_THROW(AudioSystem::Render(out), InvalidOperationException);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  Shutdown::Run();
}

}  // namespace
}  // namespace audio_test

namespace audio_test {
namespace {

// The output a game gets when it asks for none in particular; with no playback device (as on a
// headless machine) that is a loopback device that the frames pump.
TEST_F(AudioTest, FramesPumpAFallbackLoopbackDeviceSoSoundsEnd) {
  EXPECT_NE(AudioSystem::Open(AudioOutput::Playback), AudioOutput::None);
  // A fixed step makes each Tick advance 0.02 s, so the frame count does not depend on how fast
  // the machine runs.
  Time::SetFrameStep(0.02f);
  // The last argument is true here where SetUp passes false: frames now move the device on, so
  // sounds end without a call to Render.
  AudioSystem::Open(AudioOutput::Loopback, kRate, true);
  auto* source = MakeSource(SineClip(440, 0.1f));
  source->PlayDelayed(0.1f);
  int frames = 0;
  // The limit of 100 frames keeps a sound that never ends from hanging the test.
  while (source->IsPlaying() && frames < 100) {
    FrameLoop::Tick();
    ++frames;
  }
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_NEAR(frames, 10, 2) << "0.1 s of delay and 0.1 s of sound at 0.02 s a frame";
  std::vector<float> out(64);
  EXPECT_NO_THROW(AudioSystem::Render(out)) << "a test may still render from it";
}

TEST_F(AudioTest, ShuttingDownStopsEverySourceAndTheNextPlayReopens) {
  auto* source = MakeSource(SineClip(440, 1.0f));
  source->SetLoop(true);
  source->Play();
  // The looping source would never end by itself, so its stop must come from closing the output.
  AudioSystem::Close();
  EXPECT_FALSE(AudioSystem::IsOpen());
  EXPECT_FALSE(source->IsPlaying());
  source->SetVolume(0.5f);  // no output: nothing to send it to
  source->Stop();
  // The same source plays again on the new output, at the volume it was given while there was
  // none.
  AudioSystem::Open(AudioOutput::Loopback, kRate, false);
  source->Play();
  EXPECT_GT(Rms(Channel(Render(0.1), 0)), 0.05f);
}

}  // namespace
}  // namespace audio_test
