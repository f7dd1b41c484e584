/*
 * Supplies the audio tests with tones, encoded sound files, measurements and a fixture that opens
 * a loopback output. Sine makes interleaved samples, which Encode turns into file bytes through
 * libsndfile's virtual I/O, or Feed hands piece by piece to a clip. Rendered stereo output goes
 * through Channel first, and then through Rms, Peak or Crossings.
 */
#include "AudioTestSupport.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audio_test {

namespace {

// A file in memory for the libsndfile callbacks below, which get it as their user pointer; at is
// the byte position they share.
struct Growing {
  std::vector<uint8_t> bytes;
  sf_count_t at = 0;
};

sf_count_t Size(void* u) { return static_cast<sf_count_t>(static_cast<Growing*>(u)->bytes.size()); }
sf_count_t Seek(sf_count_t offset, int whence, void* u) {
  auto* g = static_cast<Growing*>(u);
  sf_count_t base = whence == SEEK_CUR ? g->at : whence == SEEK_END ? Size(u) : 0;
  g->at = base + offset;
  return g->at;
}
sf_count_t Read(void* out, sf_count_t n, void* u) {
  auto* g = static_cast<Growing*>(u);
  // Reads are cut to what is left: with 100 bytes and the position at 90, a request for 20 returns
  // 10, and at the end 0.
  n = std::clamp<sf_count_t>(n, 0, Size(u) - g->at);
  std::memcpy(out, g->bytes.data() + g->at, static_cast<size_t>(n));
  g->at += n;
  return n;
}
sf_count_t Write(const void* in, sf_count_t n, void* u) {
  auto* g = static_cast<Growing*>(u);
  // Grows just when the write passes the end. After a seek back, as when a header is updated,
  // bytes are overwritten in place and the rest is kept.
  if (g->bytes.size() < static_cast<size_t>(g->at + n))
    g->bytes.resize(static_cast<size_t>(g->at + n));
  std::memcpy(g->bytes.data() + g->at, in, static_cast<size_t>(n));
  g->at += n;
  return n;
}
sf_count_t Tell(void* u) { return static_cast<Growing*>(u)->at; }

}  // namespace

std::vector<float> Sine(float hertz, float seconds, int channels, int rate) {
  const auto frames = static_cast<size_t>(seconds * static_cast<float>(rate));
  std::vector<float> out(frames * static_cast<size_t>(channels));
  for (size_t f = 0; f < frames; ++f) {
    // The amplitude is 0.5, so the RMS of a tone is about 0.354. The angle is worked out in double
    // to keep the phase exact over long tones.
    float v = 0.5f * std::sin(2.0 * M_PI * hertz * static_cast<double>(f) / rate);
    for (int c = 0; c < channels; ++c) out[f * channels + c] = v;
  }
  return out;
}

std::vector<uint8_t> Encode(std::span<const float> samples, int channels, int rate, int format) {
  Growing file;
  SF_VIRTUAL_IO io{&Size, &Seek, &Read, &Write, &Tell};
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format;
  SNDFILE* f = sf_open_virtual(&io, SFM_WRITE, &info, &file);
  EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
  // EXPECT_NE does not leave the function, so a failed open has to return here before f is used.
  if (!f) return {};
  // The count is in frames, not samples, hence the division by the channels.
  sf_writef_float(f, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
  // Closing completes the file, header included, so the bytes are not taken before this.
  sf_close(f);
  return file.bytes;
}

Ref<AudioClip> SineClip(float hertz, float seconds, int channels) {
  auto wave = Sine(hertz, seconds, channels);
  auto frames = static_cast<int32_t>(wave.size() / channels);
  return AudioClip::Create("sine", frames, channels, kRate, false, Feed(std::move(wave)));
}

AudioClip::SampleReader Feed(std::vector<float> samples) {
  // The position lives in the closure and moves forward only, so a reader serves one pass, and the
  // reads together must not exceed the samples given.
  return [samples = std::move(samples), at = size_t{0}](std::span<float> out) mutable {
    std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), out.size(), out.begin());
    at += out.size();
  };
}

std::vector<float> Channel(const std::vector<float>& stereo, int channel, size_t from, size_t to) {
  // The end is cut to the frames there are, and a start at or past it gives an empty result.
  to = std::min(to, stereo.size() / 2);
  std::vector<float> out;
  for (size_t f = from; f < to; ++f) out.push_back(stereo[f * 2 + channel]);
  return out;
}

float Rms(std::span<const float> samples) {
  double sum = 0;
  for (float s : samples) sum += double(s) * s;
  // An empty span gives 0 instead of a division by zero.
  return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / samples.size()));
}

float Peak(std::span<const float> samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

// Counts upward passes through zero, one per cycle, so half a second of 440 Hz gives about 220.
int Crossings(std::span<const float> samples) {
  int n = 0;
  for (size_t i = 1; i < samples.size(); ++i)
    if (samples[i - 1] < 0 && samples[i] >= 0) ++n;
  return n;
}

void AudioTest::SetUp() {
  SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("empty");
  // Opened without the frame pump, so time in the output passes through Render alone.
  ASSERT_EQ(AudioSystem::Open(AudioOutput::Loopback, kRate, false), AudioOutput::Loopback);
}

std::vector<float> AudioTest::Render(double seconds) {
  // Two samples per frame, as the output is interleaved stereo.
  std::vector<float> out(static_cast<size_t>(seconds * kRate) * 2);
  AudioSystem::Render(out);
  return out;
}

void AudioTest::Frame() {
  // The three clocks move together by 0.02 s and keep adding up over a test.
  clock_.time += 0.02;
  clock_.unscaledTime += 0.02;
  clock_.realTime += 0.02;
  FrameLoop::RunFrame(clock_);
}

AudioListener* AudioTest::MakeListener() {
  auto o = SceneObject::Create("ears");
  return o->AddComponent<AudioListener>();
}

AudioSource* AudioTest::MakeSource(Ref<AudioClip> clip, const char* name) {
  auto o = SceneObject::Create(name);
  auto* s = o->AddComponent<AudioSource>();
  s->SetClip(std::move(clip));
  // The pointer does not own the source; it belongs to its scene object.
  return s;
}

}  // namespace audio_test
