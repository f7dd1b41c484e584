/*
 * Encodes sine tones into sound files held in memory, packs them into asset bundles, loads them
 * back and checks that the resulting clips keep their shape and their sound. Measurements go
 * through the shared helpers: Crossings stands for frequency and Peak for level. Other tests skip
 * the bundle and build clips from raw bytes or from reader callbacks. Refused input is expected to
 * throw at load or creation, before anything is played. The last test joins the parts: a scene
 * that names a clip in a bundle, played and rendered.
 */
#include <malloc.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "AudioTestSupport.h"
#include "kesto/assets/AssetBundle.h"
#include "kesto/assets/BundleWriter.h"
#include "kesto/assets/Content.h"

namespace audio_test {
namespace {

struct FileCase {
  const char* path;
  int format;
  int channels;
  int rate;
};

TEST_F(AudioTest, OggAndWavFilesDecodeToTheirLength) {
  const FileCase cases[] = {
      {"sfx/tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100},
      {"sfx/float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000},
      {"music/tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100},
      {"music/mono.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050},
  };
  BundleWriter writer("sounds");
  for (const auto& c : cases) {
    auto wave = Sine(440, 0.75f, c.channels, c.rate);
    // Sine and Encode must be given the same channels and rate, as the samples are interleaved and
    // carry no layout of their own.
    writer.Add(c.path, Encode(wave, c.channels, c.rate, c.format));
  }
  Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(writer.Finish());
  ASSERT_TRUE(bundle);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Ref<AudioClip> clip = bundle->LoadAsset<AudioClip>(c.path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->Frequency(), c.rate);
    // The cast truncates just as Sine does when it counts frames. At 22050 Hz, 0.75 s is 16537.5
    // frames, so both sides give 16537, and the length of 16537 / 22050 s stays within 1e-4 of
    // 0.75.
    EXPECT_EQ(clip->Samples(), static_cast<int32_t>(0.75f * c.rate));
    EXPECT_NEAR(clip->Length(), 0.75f, 1e-4f);
    // The tone survives: its cycles and its level.
    std::vector<float> first;
    // Data is interleaved, so a step of the channel count picks out the first channel. Sine writes
    // the same value to every channel, so one is enough to judge the tone.
    for (int32_t f = 0; f < clip->Samples(); ++f) first.push_back(clip->Data()[f * c.channels]);
    // 440 cycles a second for 0.75 s make 330 rising crossings. The tolerances here leave room for
    // Vorbis, which does not give back exact samples.
    EXPECT_NEAR(Crossings(first), 330, 2);
    EXPECT_NEAR(Peak(first), 0.5f, 0.02f);
  }
}

TEST_F(AudioTest, ADecodedClipPlays) {
  auto wave = Sine(440, 0.5f, 1, kRate);
  auto bytes = Encode(wave, 1, kRate, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  auto* source = MakeSource(AudioClip::Decode("tone.wav", bytes));
  source->Play();
  auto out = Render(0.25);
  EXPECT_NEAR(Crossings(Channel(out, 0)), 110, 1);
}

TEST_F(AudioTest, AStreamedDecodeHoldsNoSamplesAndPlaysTheSameSound) {
  auto wave = Sine(440, 0.5f, 1, kRate);
  auto bytes = Encode(wave, 1, kRate, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  Ref<AudioClip> whole = AudioClip::Decode("tone.wav", bytes);
  Ref<AudioClip> streamed = AudioClip::DecodeStreamed("tone.wav", bytes);
  EXPECT_TRUE(streamed->IsStreamed());
  EXPECT_TRUE(streamed->Data().empty());
  EXPECT_EQ(streamed->Samples(), whole->Samples());
  std::vector<float> read(100);
  // Seeking to 50 must line up with index 50 of the whole decode. The clip is mono, so frames and
  // samples count alike, and the read covers samples 50 to 149.
  streamed->SeekStream(50);
  streamed->ReadStream(read);
  for (size_t i = 0; i < read.size(); ++i) ASSERT_FLOAT_EQ(read[i], whole->Data()[50 + i]);
  auto* source = MakeSource(streamed);
  source->Play();
  auto out = Render(0.25);
  EXPECT_NEAR(Crossings(Channel(out, 0)), 110, 1);
  // The throw is expected from DecodeStreamed itself, so bad bytes come to light before any stream
  // is read.
  EXPECT_THROW(AudioClip::DecodeStreamed("bad.wav", {1, 2, 3}), ContentException);
  EXPECT_THROW(AudioClip::DecodeStreamed("empty.wav", {}), ContentException);
}

TEST_F(AudioTest, BadSoundBytesAreALoadErrorNamingTheFile) {
  auto good = Encode(Sine(440, 0.2f), 1, kRate, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  // Twenty bytes end before any sample data, so the file starts as a WAV and then breaks off.
  std::vector<uint8_t> header(good.begin(), good.begin() + 20);
  // With no samples Encode still writes a well-formed file, one that holds zero frames.
  std::vector<uint8_t> noSamples = Encode({}, 1, kRate, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  // A readable file of more channels than a clip may have: refused after the file was opened.
  std::vector<uint8_t> nine =
      Encode(Sine(440, 0.01f, 9), 9, kRate, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  std::string text = "this is not a sound";
  const std::vector<uint8_t> bad[] = {{}, {text.begin(), text.end()}, header, noSamples, nine};
  BundleWriter writer("broken");
  // Odd entries get the .ogg ending, whatever their bytes are: bad1.ogg is plain text and bad3.ogg
  // is a WAV without samples. The load loop has to build its names by the same rule.
  for (size_t i = 0; i < std::size(bad); ++i)
    writer.Add("bad" + std::to_string(i) + (i % 2 ? ".ogg" : ".wav"), bad[i]);
  Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(writer.Finish());
  ASSERT_TRUE(bundle);
  for (size_t i = 0; i < std::size(bad); ++i) {
    std::string name = "bad" + std::to_string(i) + (i % 2 ? ".ogg" : ".wav");
    try {
      bundle->LoadAsset(name);
      // Reached if the load did not throw. The failure is recorded without leaving the loop, so
      // the remaining files are still tried.
      ADD_FAILURE() << name << " loaded";
    } catch (const ContentException& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}

// An Ogg stream that breaks off inside its Vorbis headers, in a bundle, opened again and again:
// each refusal frees what the header took, so the heap ends where it began. (Sanitized builds
// keep their own heap figures; their leak check sees the same.)
TEST_F(AudioTest, ABrokenOggHeaderOpenedAgainAndAgainHoldsNoMemory) {
  std::ifstream in(std::string(CORVATH_SOURCE_DIR) + "/fuzz/cases/sound/broken-vorbis-header.ogg",
                   std::ios::binary);
  const std::vector<uint8_t> broken{std::istreambuf_iterator<char>(in), {}};
  // A file that could not be opened would give an empty vector, which is refused as well, and the
  // test would pass without ever reaching the Vorbis headers.
  ASSERT_GT(broken.size(), 4u);
  BundleWriter writer("broken");
  writer.Add("broken.ogg", broken);
  Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(writer.Finish());
  ASSERT_TRUE(bundle);
  // The gtest ASSERT macros return from the function they stand in, so a failure here leaves this
  // lambda and not the test.
  auto open = [&](int times) {
    for (int i = 0; i < times; ++i) {
      try {
        bundle->LoadAsset("broken.ogg");
        ADD_FAILURE() << "the broken sound loaded";
        return;
      } catch (const ContentException& e) {
        ASSERT_NE(std::string(e.what()).find("broken.ogg"), std::string::npos) << e.what();
      }
    }
  };
  // A first round before the baseline keeps memory that is allocated once, on early use, out of
  // the difference.
  open(20);
  // uordblks is the number of heap bytes in use as glibc's malloc counts them.
  const size_t before = mallinfo2().uordblks;
  open(2000);
  const size_t after = mallinfo2().uordblks;
  // The leak this guards against kept about 6 kB an opening: 12 MB here.
  EXPECT_LT(after, before + 512 * 1024) << before << " -> " << after;
}

TEST_F(AudioTest, ACodeMadeClipReadsItsSamplesFromItsReader) {
  std::vector<int32_t> positions;
  std::vector<size_t> pieces;
  // Kept outside the reader so that the ramp runs on from one piece to the next.
  float next = 0;
  auto clip = AudioClip::Create(
      "ramp", 5000, 3, 8000, false,
      [&](std::span<float> out) {
        pieces.push_back(out.size());
        // Each sample's value is its own index. Frame 100 therefore holds 300, 301 and 302, whose
        // average is the 301 that MonoData is checked for below.
        for (float& v : out) v = next++;
      },
      [&](int32_t position) { positions.push_back(position); });
  // Both callbacks have already run by now: a clip that is not streamed is read in full inside
  // Create, after one call that sets the position to 0.
  EXPECT_EQ(positions, std::vector<int32_t>{0});
  // Whole frames of three channels, at most a piece at a time, 15,000 samples in all.
  EXPECT_EQ(pieces, (std::vector<size_t>{4095, 4095, 4095, 2715}));
  EXPECT_EQ(clip->GetName(), "ramp");
  ASSERT_EQ(clip->Data().size(), 15000u);
  EXPECT_FLOAT_EQ(clip->Data()[14999], 14999.0f);
  EXPECT_FLOAT_EQ(clip->Length(), 0.625f);
  // Mixed down for spatial sounds: the average of the channels.
  EXPECT_FLOAT_EQ(clip->MonoData()[100], 301.0f);
  auto silent = AudioClip::Create("silent", 10, 1, 8000, true);
  EXPECT_TRUE(silent->IsStreamed());
  EXPECT_EQ(Peak(silent->Data()), 0.0f);
}

TEST_F(AudioTest, ACodeMadeClipRefusesImpossibleShapes) {
  struct Shape {
    int32_t length, channels, frequency;
  };
  // Each shape has one value out of range and the other two valid, so a throw can be put down to
  // that value.
  for (Shape s : {Shape{0, 1, 8000}, Shape{-5, 1, 8000}, Shape{10, 0, 8000}, Shape{10, 9, 8000},
                  Shape{10, 1, 0}}) {
    EXPECT_THROW(AudioClip::Create("x", s.length, s.channels, s.frequency, false),
                 ArgumentException)
        << s.length << " " << s.channels << " " << s.frequency;
  }
}

}  // namespace
}  // namespace audio_test

namespace audio_test {
namespace {

TEST_F(AudioTest, AnAuthoredSourcePlaysAClipOfABundle) {
  BundleWriter writer("sounds");
  writer.Add("tone.wav", Encode(Sine(440, 1.0f), 1, kRate, SF_FORMAT_WAV | SF_FORMAT_FLOAT));
  Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(writer.Finish());
  ASSERT_TRUE(bundle);
  // The clip reference gives the bundle's name, a colon and the path inside it, so the bundle is
  // loaded before the scene is read. The distance of 3 equals minDistance.
  auto roots = Content::ReadScene("radio.json", R"({"kind": "scene", "objects": [
    {"name": "Radio", "position": [3, 0, 0], "components": [
      {"type": "AudioSource", "clip": "sounds:tone.wav", "loop": true, "volume": 0.5,
       "spatialBlend": 1, "minDistance": 3}]}]})");
  ASSERT_EQ(roots.size(), 1u);
  SceneManager::Place(SceneManager::GetActiveScene(), roots[0]);
  MakeListener();
  auto* source = roots[0]->GetComponent<AudioSource>();
  ASSERT_TRUE(source->Clip());
  EXPECT_EQ(source->Clip()->GetName(), "tone");
  source->Play();
  Frame();
  auto out = Render(0.2);
  // The object sits at +X, to the listener's right, so channel 1 must be clearly the louder one.
  EXPECT_GT(Rms(Channel(out, 1)), 3 * Rms(Channel(out, 0)));
  source->SetSpatialBlend(0);
  // This output is thrown away so that the change of blend has settled before the level is
  // measured.
  Render(0.02);
  auto flat = Render(0.2);
  source->SetVolume(1.0f);
  Render(0.02);
  auto full = Render(0.2);
  EXPECT_NEAR(Rms(Channel(flat, 0)) / Rms(Channel(full, 0)), 0.5f, 0.005f) << "authored volume";
  EXPECT_NEAR(Rms(Channel(flat, 0)), Rms(Channel(flat, 1)), 1e-4f);
}

}  // namespace
}  // namespace audio_test
