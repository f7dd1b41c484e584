/*
 * Plays streamed clips whose samples are generated on demand, and checks both what is heard and
 * how the reader is called. Generator counts the frames it hands out and records each seek, so the
 * tests can tell reading ahead, looping and seeking apart. The reader runs while the source plays
 * and may itself stop the source or throw, which two tests do through onRead.
 */
#include <cmath>

#include "AudioTestSupport.h"
#include "support/LogCapture.h"

namespace audio_test {
namespace {

// A tone made as it is read: the position setter moves its phase.
struct Generator : RefCounted {
  // The phase of the tone in frames. A seek overwrites it, whereas read below keeps adding up over
  // the generator's whole life.
  int64_t frame = 0;
  int64_t read = 0;
  std::vector<int32_t> seeks;
  // Runs after the samples of a piece are written, so a piece is complete even if the hook stops
  // the source or throws.
  std::function<void()> onRead;

  // With two channels the tone is on the left one only.
  Ref<AudioClip> Clip(float seconds, int channels = 1) {
    // Both callbacks hold this reference, so the clip keeps the generator alive for as long as it
    // may read.
    Ref<Generator> self(this);
    return AudioClip::Create(
        "generated", static_cast<int32_t>(seconds * kRate), channels, kRate, true,
        [self, channels](std::span<float> out) {
          // Steps by whole frames: the phase moves once per frame, however many channels there
          // are.
          for (size_t i = 0; i < out.size(); i += channels) {
            out[i] = 0.5f * std::sin(2.0 * M_PI * 440.0 * self->frame++ / kRate);
            if (channels == 2) out[i + 1] = 0;
          }
          self->read += static_cast<int64_t>(out.size() / channels);
          if (self->onRead) self->onRead();
        },
        [self](int32_t position) {
          self->seeks.push_back(position);
          self->frame = position;
        });
  }
};

TEST_F(AudioTest, AStreamedClipIsReadAsItPlays) {
  for (float pitch : {1.0f, 2.0f}) {
    SCOPED_TRACE(pitch);
    Ref<Generator> gen = MakeRef<Generator>();
    auto* source = MakeSource(gen->Clip(4.0f));
    EXPECT_EQ(gen->read, 0) << "nothing is read before a play";
    EXPECT_TRUE(source->Clip()->Data().empty());
    source->SetPitch(pitch);
    source->Play();
    EXPECT_EQ(gen->seeks, std::vector<int32_t>{0});
    auto out = Render(0.5);
    // Whole and in time: no gap while the queue refills.
    EXPECT_NEAR(Crossings(Channel(out, 0)), 220 * pitch, 2 * pitch);
    EXPECT_GT(Rms(Channel(out, 0, kRate / 4)), 0.1f);
    // Pitch 2 uses up clip frames twice as fast, so half a second of output takes a full second of
    // the clip.
    const auto played = static_cast<int64_t>(0.5 * kRate * pitch);
    EXPECT_GE(gen->read, played);
    EXPECT_LE(gen->read, played + 5 * 4096) << "read ahead by a short queue only";
    EXPECT_NEAR(source->Time(), 0.5f * pitch, 0.01f);
    source->Stop();
  }
}

TEST_F(AudioTest, AStreamedClipLoopsAndSeeksThroughItsPositionSetter) {
  Ref<Generator> gen = MakeRef<Generator>();
  auto* source = MakeSource(gen->Clip(0.25f));
  source->SetLoop(true);
  source->Play();
  auto out = Render(1.0);
  // Four runs of 0.25 s fill the second, and each one starts with a seek to 0, the first from
  // Play.
  EXPECT_GE(std::count(gen->seeks.begin(), gen->seeks.end(), 0), 4);
  EXPECT_GT(Rms(Channel(out, 0, kRate * 3 / 4)), 0.1f);
  EXPECT_TRUE(source->IsPlaying());
  // Cleared so that the first entry left is the seek made by SetTime: 0.125 s is frame kRate / 8.
  gen->seeks.clear();
  source->SetTime(0.125f);
  ASSERT_FALSE(gen->seeks.empty());
  EXPECT_EQ(gen->seeks.front(), kRate / 8);
  Render(0.05);
  EXPECT_NEAR(source->Time(), 0.175f, 0.01f);
}

TEST_F(AudioTest, AStreamedClipThatDoesNotLoopEnds) {
  Ref<Generator> gen = MakeRef<Generator>();
  auto* source = MakeSource(gen->Clip(0.2f));
  source->SetSpatialBlend(1.0f);
  source->Play();
  auto out = Render(0.5);
  EXPECT_GT(Rms(Channel(out, 0, 0, kRate / 10)), 0.05f);
  EXPECT_EQ(Peak(Channel(out, 0, kRate / 4)), 0.0f);
  EXPECT_FALSE(source->IsPlaying());
  // 0.2 s is exactly kRate / 5 frames, so the reader was never asked for samples past the end.
  EXPECT_EQ(gen->read, kRate / 5);
}

TEST_F(AudioTest, AStreamedStereoClipIsMixedDownWhenItTurnsSpatial) {
  Ref<Generator> gen = MakeRef<Generator>();
  MakeListener();
  auto* source = MakeSource(gen->Clip(4.0f, 2));
  source->GetTransform()->SetPosition({2, 0, 0});
  source->Play();
  Frame();
  auto flat = Render(0.3);
  EXPECT_GT(Rms(Channel(flat, 0)), 0.3f);
  EXPECT_EQ(Peak(Channel(flat, 1)), 0.0f);
  source->SetSpatialBlend(1.0f);
  EXPECT_NEAR(source->Time(), 0.3f, 0.01f) << "it goes on from where it was";
  Frame();
  auto placed = Render(0.3);
  EXPECT_GT(Rms(Channel(placed, 1)), 3 * Rms(Channel(placed, 0)));
  // 440 Hz for 0.3 s gives 132 crossings, so the switch lost no noticeable stretch of the tone.
  EXPECT_NEAR(Crossings(Channel(placed, 1)), 132, 2);
}

TEST_F(AudioTest, AReaderThatStopsItsSourceEndsTheStream) {
  Ref<Generator> gen = MakeRef<Generator>();
  auto* source = MakeSource(gen->Clip(4.0f));
  int reads = 0;
  gen->onRead = [&] {
    if (++reads == 6) source->Stop();  // a refill, after the first four
  };
  source->Play();
  auto out = Render(0.5);
  EXPECT_FALSE(source->IsPlaying());
  // Rendering went on after the stop, so a count still at 6 shows that no further piece was asked
  // for.
  EXPECT_EQ(reads, 6);
  EXPECT_EQ(Peak(Channel(out, 0, kRate / 4)), 0.0f);
  // The hook refers to locals of this test, while the generator can live on through the clip, so
  // it is removed before they go.
  gen->onRead = nullptr;
}

TEST_F(AudioTest, AReaderThatFailsIsLoggedAndEndsTheSound) {
  corvath_test::LogCapture log;
  Ref<Generator> gen = MakeRef<Generator>();
  auto* source = MakeSource(gen->Clip(4.0f));
  int reads = 0;
  gen->onRead = [&] {
    if (++reads == 6) throw InvalidOperationException("the generator broke");
  };
  source->Play();
  auto out = Render(1.0);
  Frame();
  // The exception does not come out of Render; it shows up as a single log entry, and the pieces
  // queued before it still play out.
  EXPECT_EQ(log.Count("the generator broke"), 1);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_GT(Rms(Channel(out, 0, 0, kRate / 4)), 0.1f) << "what was read before plays";
  EXPECT_EQ(Peak(Channel(out, 0, kRate * 3 / 4)), 0.0f);
  gen->onRead = nullptr;
}

TEST_F(AudioTest, AStreamedClipIsNoOneShot) {
  Ref<Generator> gen = MakeRef<Generator>();
  auto* source = MakeSource(nullptr);
  source->PlayOneShot(gen->Clip(1.0f));
  EXPECT_EQ(gen->read, 0);
  EXPECT_EQ(Peak(Render(0.1)), 0.0f);
}

}  // namespace
}  // namespace audio_test
