#include "kesto/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "kesto/audio/AudioClip.h"
#include "kesto/audio/AudioDevice.h"
#include "kesto/audio/AudioListener.h"
#include "kesto/audio/AudioSource.h"
#include "kesto/base/Exceptions.h"
#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace KestoEngine {

namespace {

// After the rendering work of other parts: transforms are final by then.
constexpr int kWorkOrder = 900;
// The most a pumped loopback device mixes in one frame, so a stall costs no huge buffer.
constexpr int kMaxPumpFrames = 8192;
// Frames mixed between two readings of the streams: a quarter of a stream buffer.
constexpr size_t kStreamPieceFrames = 1024;

struct ClipBuffers {
  ALuint own = 0;
  ALuint mono = 0;
};

struct State {
  std::unique_ptr<AudioDevice> device;
  AudioOutput output = AudioOutput::None;
  bool open = false;
  bool pumped = false;
  double pumpedTo = 0;  // real time the pumped device has mixed up to
  int workId = -1;
  std::vector<Handle<AudioSource>> sources;
  // Copies of `sources` to walk while the calls change it, one a level of re-entry (a sample
  // reader may call back in); kept, so a warm frame allocates nothing.
  std::deque<std::vector<Handle<AudioSource>>> walks;
  size_t walking = 0;
  std::vector<Handle<AudioListener>> listeners;
  std::unordered_map<const AudioClip*, ClipBuffers> buffers;
  std::vector<float> pumpBuffer;
};

// Never destroyed: clips and components may end during static destruction.
State& S() {
  static State* state = new State;
  return *state;
}

// Registered before main, so that no step is added while the shutdown runs its steps.
const bool registered_shutdown = [] {
  Shutdown::Register([] { AudioSystem::Close(); });
  return true;
}();

// Calls f on every tracked source that still lives, as the list stood at the start.
template <class F>
void ForEachSource(F&& f) {
  auto& s = S();
  if (s.walks.size() <= s.walking) s.walks.emplace_back();
  auto& walk = s.walks[s.walking++];
  walk.assign(s.sources.begin(), s.sources.end());
  struct Leave {
    std::vector<Handle<AudioSource>>& walk;
    ~Leave() {
      walk.clear();
      --S().walking;
    }
  } leave{walk};
  for (auto& h : walk)
    if (AudioSource* source = h.TryGet()) f(source);
}

void DeleteBuffers(ClipBuffers& b) {
  if (b.own) alDeleteBuffers(1, &b.own);
  if (b.mono) alDeleteBuffers(1, &b.mono);
  b = {};
}

ALuint MakeBuffer(std::span<const float> samples, int channels, int frequency) {
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  if (!AudioSystem::Upload(buffer, samples, channels, frequency)) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  return buffer;
}

void Pump() {
  auto& s = S();
  const double now = Time::RealtimeSinceStartup();
  int frames = static_cast<int>(
      std::min<double>((now - s.pumpedTo) * s.device->Frequency(), kMaxPumpFrames));
  if (frames <= 0) return;
  s.pumpedTo += static_cast<double>(frames) / s.device->Frequency();
  if (now - s.pumpedTo > 1.0) s.pumpedTo = now;  // a long stall is not made up
  s.pumpBuffer.resize(kMaxPumpFrames * 2);
  AudioSystem::Render(std::span<float>(s.pumpBuffer.data(), static_cast<size_t>(frames) * 2));
}

// The earliest start a tracked source waits for; negative when none waits.
double StartDue(double now) {
  double next = -1;
  ForEachSource([&](AudioSource* source) {
    double at = source->StartIfDue(now);
    if (at >= 0 && (next < 0 || at < next)) next = at;
  });
  return next;
}

// True when any tracked source streams.
bool PumpStreams() {
  bool any = false;
  ForEachSource([&](AudioSource* source) { any = source->PumpStream() || any; });
  return any;
}

}  // namespace

AudioOutput AudioSystem::Open(AudioOutput want, int frequency, bool pumped) {
  if (frequency <= 0) throw ArgumentException("the audio frequency must be above 0");
  Close();
  auto& s = S();
  if (want == AudioOutput::Playback) {
    s.device = AudioDevice::OpenPlayback();
    if (!s.device) Log::Info("Audio: no playback device opened; mixing into memory instead");
  }
  if (!s.device && want != AudioOutput::None) {
    s.device = AudioDevice::OpenLoopback(frequency);
    pumped = pumped || want == AudioOutput::Playback;
    if (!s.device) Log::Warning("Audio: no sound device; the game runs silent");
  }
  s.output = !s.device                ? AudioOutput::None
             : s.device->IsLoopback() ? AudioOutput::Loopback
                                      : AudioOutput::Playback;
  s.open = true;
  s.pumped = s.output == AudioOutput::Loopback && pumped;
  s.pumpedTo = Time::RealtimeSinceStartup();
  if (s.workId < 0) s.workId = FrameLoop::AddWork(FramePhase::Render, kWorkOrder, &Update);
  return s.output;
}

void AudioSystem::EnsureOpen() {
  if (!S().open) Open(AudioOutput::Playback);
}

bool AudioSystem::IsOpen() noexcept { return S().open; }
AudioOutput AudioSystem::Current() noexcept { return S().output; }
int AudioSystem::Frequency() noexcept { return S().device ? S().device->Frequency() : 0; }

double AudioSystem::Clock() {
  auto& s = S();
  return s.device ? s.device->Clock() : Time::RealtimeSinceStartup();
}

void AudioSystem::Render(std::span<float> out) {
  auto& s = S();
  if (!s.device || !s.device->IsLoopback())
    throw InvalidOperationException("AudioSystem.Render needs an open loopback device");
  const int frequency = s.device->Frequency();
  size_t done = 0;
  while (done + 1 < out.size()) {
    const double now = s.device->Clock();
    const double next = StartDue(now);
    size_t frames = (out.size() - done) / 2;
    // Streams are read between pieces short enough that their queues never run dry.
    if (PumpStreams()) frames = std::min<size_t>(frames, kStreamPieceFrames);
    if (next >= 0) {
      auto until = static_cast<size_t>(std::max<double>(std::ceil((next - now) * frequency), 1));
      frames = std::min(frames, until);
    }
    s.device->Render(out.subspan(done, frames * 2));
    done += frames * 2;
  }
  StartDue(s.device->Clock());
}

void AudioSystem::Update() {
  auto& s = S();
  if (!s.open) return;
  StartDue(Clock());
  PumpStreams();
  ForEachSource([](AudioSource* source) {
    if (!source->Refresh()) Untrack(source);
  });
  std::erase_if(s.sources, [](const Handle<AudioSource>& h) { return !h; });
  if (s.pumped) Pump();
}

void AudioSystem::RefreshAll() {
  ForEachSource([](AudioSource* source) { source->Refresh(); });
}

void AudioSystem::SetPaused(bool paused) {
  auto& s = S();
  if (s.device) s.device->SetPaused(paused);
  // The time away is not mixed late on the first frame back.
  if (!paused && s.pumped) s.pumpedTo = Time::RealtimeSinceStartup();
}

void AudioSystem::Close() {
  auto& s = S();
  auto sources = std::move(s.sources);
  s.sources.clear();
  for (auto& h : sources)
    if (AudioSource* source = h.TryGet()) source->Stop();
  if (s.device)
    for (auto& [clip, buffers] : s.buffers) DeleteBuffers(buffers);
  s.buffers.clear();
  s.device.reset();
  s.output = AudioOutput::None;
  s.open = false;
  s.pumped = false;
  if (s.workId >= 0) FrameLoop::RemoveWork(s.workId);
  s.workId = -1;
  s.listeners.clear();
}

void AudioSystem::Track(AudioSource* source) {
  auto& s = S();
  Handle<AudioSource> h(source);
  if (std::find(s.sources.begin(), s.sources.end(), h) == s.sources.end()) s.sources.push_back(h);
}

void AudioSystem::Untrack(AudioSource* source) noexcept {
  auto& s = S();
  std::erase_if(s.sources,
                [source](const Handle<AudioSource>& h) { return !h || h.TryGet() == source; });
}

void AudioSystem::AddListener(AudioListener* listener) {
  RemoveListener(listener);
  S().listeners.emplace_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) noexcept {
  std::erase_if(S().listeners, [listener](const Handle<AudioListener>& h) {
    return !h || h.TryGet() == listener;
  });
}

AudioListener* AudioSystem::ActiveListener() {
  auto& list = S().listeners;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    AudioListener* l = it->TryGet();
    if (l && l->IsActiveAndEnabled()) return l;
  }
  return nullptr;
}

uint32_t AudioSystem::BufferFor(const AudioClip& clip, bool mono) {
  auto& s = S();
  if (!s.device || clip.Samples() == 0 || clip.IsStreamed()) return 0;
  ClipBuffers& b = s.buffers[&clip];
  const bool ownIsMono = clip.Channels() == 1;
  // Clips of more than two channels have no buffer of their own: they play mixed down.
  const bool useMono = mono || clip.Channels() > 2;
  ALuint& slot = useMono && !ownIsMono ? b.mono : b.own;
  if (!slot) {
    slot = useMono ? MakeBuffer(clip.MonoData(), 1, clip.Frequency())
                   : MakeBuffer(clip.Data(), clip.Channels(), clip.Frequency());
  }
  return slot;
}

bool AudioSystem::Upload(uint32_t buffer, std::span<const float> samples, int channels,
                         int frequency) {
  auto& s = S();
  if (!s.device) return false;
  alGetError();
  if (s.device->FloatBuffers()) {
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32,
                 samples.data(), static_cast<ALsizei>(samples.size_bytes()), frequency);
  } else {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
      pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), frequency);
  }
  return alGetError() == AL_NO_ERROR;
}

void AudioSystem::ForgetClip(const AudioClip* clip) noexcept {
  auto& s = S();
  auto it = s.buffers.find(clip);
  if (it == s.buffers.end()) return;
  if (s.device) DeleteBuffers(it->second);
  s.buffers.erase(it);
}

}  // namespace KestoEngine
