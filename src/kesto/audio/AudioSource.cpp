/*
 * Plays a clip through one OpenAL voice, and each one-shot through a voice of its own. StartNow
 * takes a voice and gives it a buffer or a stream; Apply then sends gain, pitch, looping and
 * position to the voices, again after a setting changes and on each Refresh that finds something
 * left to play. A source that gets no voice still counts as playing, and the audio system's clock
 * tells how far it is. Refresh drops finished voices, and Stop ends everything and rewinds.
 */
#include "kesto/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "kesto/audio/AudioListener.h"
#include "kesto/audio/AudioMixer.h"
#include "kesto/audio/AudioStream.h"
#include "kesto/audio/AudioSystem.h"
#include "kesto/base/Log.h"
#include "kesto/base/maths/Mathf.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(AudioSource)

namespace {

// The samples a second that Play(delaySamples) counts in.
constexpr double kDelaySampleRate = 44100.0;
// The gain a source may reach: mixer groups above 0 dB raise sources above full volume.
constexpr float kMaxGain = 10.0f;

float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// A failed query leaves the value as it was, so a voice that does not exist counts as stopped.
ALint VoiceState(ALuint voice) {
  ALint state = AL_STOPPED;
  alGetSourcei(voice, AL_SOURCE_STATE, &state);
  return state;
}

// 0 stands for no voice, and the caller's variable is set to it, so a second call does nothing.
void DeleteVoice(uint32_t& voice) {
  if (!voice) return;
  auto id = static_cast<ALuint>(voice);
  alSourceStop(id);
  alDeleteSources(1, &id);
  voice = 0;
}

}  // namespace

void AudioSource::Describe(Fields<AudioSource>& fields) {
  fields.Add("clip", &AudioSource::clip_, "the sound played")
      .Add("volume", &AudioSource::volume_, "0 to 1")
      .Add("pitch", &AudioSource::pitch_, "2 is an octave up")
      .Add("loop", &AudioSource::loop_, "the clip starts over when it ends")
      .Add("mute", &AudioSource::mute_, "silences the source while it keeps playing")
      .Add("spatialBlend", &AudioSource::spatialBlend_, "0 flat to 1 placed by the listener")
      .Add("minDistance", &AudioSource::minDistance_, "metres of full volume")
      .Add("maxDistance", &AudioSource::maxDistance_, "metres past which the volume stays");
}

AudioSource::~AudioSource() {
  ReleaseVoices();
  AudioSystem::Untrack(this);
}

// ---- settings -----------------------------------------------------------------------------------

void AudioSource::SetClip(Ref<AudioClip> clip) {
  CheckAlive();
  if (clip == clip_) return;
  // Must come before the swap, while the voice or stream still belongs to the old clip. A new clip
  // therefore waits for the next Play.
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  CheckAlive();
  volume_ = Mathf::Clamp01(Finite(volume, 0.0f));
  Apply();
}

void AudioSource::SetPitch(float pitch) {
  CheckAlive();
  // Values below 0 are kept here; ApplyVoice raises them to 0 for OpenAL.
  pitch_ = Finite(pitch, 1.0f);
  Apply();
}

void AudioSource::SetLoop(bool loop) {
  CheckAlive();
  loop_ = loop;
  Apply();
}

void AudioSource::SetMute(bool mute) {
  CheckAlive();
  mute_ = mute;
  Apply();
}

void AudioSource::SetSpatialBlend(float blend) {
  CheckAlive();
  spatialBlend_ = Mathf::Clamp01(Finite(blend, 0.0f));
  Apply();
}

void AudioSource::SetMinDistance(float metres) {
  CheckAlive();
  minDistance_ = std::max(Finite(metres, 1.0f), 1e-3f);
  // Keeps the range from turning over: a minimum of 10 with a maximum of 5 moves the maximum to
  // 10.
  maxDistance_ = std::max(maxDistance_, minDistance_);
  Apply();
}

void AudioSource::SetMaxDistance(float metres) {
  CheckAlive();
  maxDistance_ = std::max(Finite(metres, minDistance_), minDistance_);
  Apply();
}

void AudioSource::SetOutputAudioMixerGroup(Ref<AudioMixerGroup> group) {
  CheckAlive();
  output_ = std::move(group);
  Apply();
}

// ---- play state ---------------------------------------------------------------------------------

bool AudioSource::VoiceRunning() const {
  if (!voice_ || !Bound()) return false;
  ALint state = VoiceState(voice_);
  return state == AL_PLAYING || state == AL_PAUSED;
}

// More than a query: when the sound turns out to be over, it sets the state to Stopped and
// rewinds. A stream knows its own end, a bound voice is asked for its state, and without either
// the clock decides.
bool AudioSource::IsPlaying() {
  if (state_ == State::Waiting) return true;
  if (state_ != State::Playing) return false;
  bool still;
  if (voice_ && stream_) {
    still = !stream_->Done();
  } else if (voice_ && bound_) {
    still = VoiceState(voice_) == AL_PLAYING;
  } else {
    // A 10 s clip started at 4 s with pitch 2 lasts (10 - 4) / 2 = 3 s on the clock. The test for
    // a pitch of 0 or below comes first and keeps the division from running on it.
    const float length = clip_ ? clip_->Length() : 0.0f;
    still =
        loop_ || pitch_ <= 0 || AudioSystem::Clock() - playedAt_ < (length - position_) / pitch_;
  }
  if (!still) {
    state_ = State::Stopped;
    position_ = 0;
  }
  return still;
}

float AudioSource::Time() {
  const float length = clip_ ? clip_->Length() : 0.0f;
  // IsPlaying goes first so that a clip that has just ended reads as its rewound position, 0.
  if ((state_ == State::Playing && IsPlaying()) || state_ == State::Paused) {
    if (voice_ && stream_)
      return static_cast<float>(static_cast<double>(stream_->Frame()) / clip_->Frequency());
    if (VoiceRunning()) {
      float at = 0;
      alGetSourcef(voice_, AL_SEC_OFFSET, &at);
      return at;
    }
    if (state_ == State::Playing) {
      // Started at 1 s with pitch 2, after 3 s on the clock it stands at 7 s, which a looping 5 s
      // clip wraps to 2 s.
      auto at = static_cast<float>(position_ + (AudioSystem::Clock() - playedAt_) * pitch_);
      return loop_ && length > 0 ? std::fmod(at, length) : std::min(at, length);
    }
  }
  return position_;
}

void AudioSource::SetTime(float seconds) {
  CheckAlive();
  const float length = clip_ ? clip_->Length() : 0.0f;
  seconds = std::clamp(Finite(seconds, 0.0f), 0.0f, length);
  if (voice_ && stream_) {
    // Read first, because StartStream stops the voice and the state has to be put back afterwards.
    const ALint state = VoiceState(voice_);
    StartStream(seconds);
    // The seek may run the clip's reader, which can stop this source, so both are looked at again.
    // A paused voice is played and then paused, since OpenAL pauses only a playing one.
    if (voice_ && stream_ && state != AL_STOPPED) {
      alSourcePlay(voice_);
      if (state == AL_PAUSED) alSourcePause(voice_);
    }
    return;
  }
  if (VoiceRunning()) {
    // The offset must fall inside the clip: the end itself is its last frame.
    const float last = length - 1.0f / static_cast<float>(clip_->Frequency());
    alSourcef(voice_, AL_SEC_OFFSET, std::min(seconds, std::max(last, 0.0f)));
    return;
  }
  // Both move together: the clock's count goes on from the new position as of now.
  position_ = seconds;
  playedAt_ = AudioSystem::Clock();
}

bool AudioSource::CanPlay() {
  CheckAlive();
  if (!IsActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source ('{}')",
                 OwnerOrNull() ? OwnerOrNull()->GetName() : GetName());
    return false;
  }
  AudioSystem::EnsureOpen();
  return true;
}

void AudioSource::Play() {
  if (!CanPlay() || !clip_) return;
  // A stopped source keeps its position_, so a time set beforehand is where the clip starts.
  if (IsPlaying() || state_ == State::Paused) position_ = 0;  // a play restarts the clip
  StartNow();
}

void AudioSource::Play(uint64_t delaySamples) {
  // 22050 samples are 0.5 s, whatever the clip's own frequency.
  PlayDelayed(static_cast<float>(static_cast<double>(delaySamples) / kDelaySampleRate));
}

void AudioSource::PlayDelayed(float seconds) {
  // Written as a negation so that NaN, too, plays at once.
  if (!(seconds > 0)) return Play();
  if (!CanPlay() || !clip_) return;
  if (IsPlaying() || state_ == State::Paused) position_ = 0;
  // Silences the clip but keeps the voice, which StartNow uses again.
  StopVoice();
  state_ = State::Waiting;
  startAt_ = AudioSystem::Clock() + seconds;
  AudioSystem::Track(this);
}

// Returns the clock time still waited for, or -1 when this source has no start pending.
double AudioSource::StartIfDue(double now) {
  if (state_ != State::Waiting) return -1;
  if (now < startAt_) return startAt_;
  StartNow();
  return -1;
}

void AudioSource::StartNow() {
  // Set before a voice is sought, so that a source without one still runs by the clock.
  state_ = State::Playing;
  playedAt_ = AudioSystem::Clock();
  AudioSystem::Track(this);
  if (!voice_) voice_ = NewVoice();
  if (!voice_) return;  // silent: the clock tells when the clip ends
  alSourceStop(voice_);
  if (clip_->IsStreamed()) {
    StartStream(position_);
    if (!voice_ || !stream_) return;  // the reader stopped it
    Apply();
    alSourcePlay(voice_);
    return;
  }
  bound_ = AudioSystem::BufferFor(*clip_, WantsMono(*clip_));
  // With no buffer this binds 0, and IsPlaying falls back to the clock because bound_ is 0.
  alSourcei(voice_, AL_BUFFER, static_cast<ALint>(bound_));
  if (!bound_) return;
  // Comes before the play call, so the first samples already have the right gain and place.
  Apply();
  alSourcef(voice_, AL_SEC_OFFSET, position_);
  alSourcePlay(voice_);
}

void AudioSource::StartStream(float seconds) {
  DropStream();
  // The local references keep the clip and the stream alive through the seek, even if the reader
  // swaps the clip or stops the source.
  const Ref<AudioClip> clip = clip_;
  auto stream = std::make_shared<AudioStream>(voice_, clip, WantsMono(*clip));
  // Stored before the seek, so a Stop from within the reader finds this stream and cancels it.
  stream_ = stream;
  stream->Seek(static_cast<int64_t>(static_cast<double>(seconds) * clip->Frequency()), loop_);
}

void AudioSource::DropStream() noexcept {
  if (!stream_) return;
  // OpenAL detaches queued buffers only from a voice that is not playing, and does not delete
  // buffers that are still attached.
  if (voice_) {
    alSourceStop(voice_);
    alSourcei(voice_, AL_BUFFER, 0);
  }
  stream_->Cancel();
  stream_.reset();
}

bool AudioSource::PumpStream() {
  if (!stream_) return false;
  AudioStream::Pump(stream_, loop_);
  return true;
}

// Unlike ReleaseVoices, this keeps the voice and leaves the one-shots playing.
void AudioSource::StopVoice() {
  DropStream();
  if (!voice_) return;
  alSourceStop(voice_);
  alSourcei(voice_, AL_BUFFER, 0);
  bound_ = 0;
}

void AudioSource::PlayOneShot(Ref<AudioClip> clip, float volumeScale) {
  if (!CanPlay()) return;
  if (!clip || clip->IsStreamed()) {
    Log::Warning(
        "PlayOneShot was called {} on '{}'",
        clip ? "with a streamed clip, which plays only as a source's clip" : "without a clip",
        OwnerOrNull() ? OwnerOrNull()->GetName() : GetName());
    return;
  }
  uint32_t voice = NewVoice();
  if (!voice) return;
  ALuint buffer = AudioSystem::BufferFor(*clip, WantsMono(*clip));
  if (!buffer) {
    DeleteVoice(voice);
    return;
  }
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
  // The entry holds the clip for as long as the voice plays it. The scale may exceed 1; ApplyVoice
  // limits the final gain.
  oneShots_.push_back({voice, clip, std::max(Finite(volumeScale, 1.0f), 0.0f)});
  AudioSystem::Track(this);
  ApplyVoice(voice, oneShots_.back().scale, false, Place());
  alSourcePlay(voice);
}

void AudioSource::Pause() {
  CheckAlive();
  for (auto& shot : oneShots_)
    if (VoiceState(shot.voice) == AL_PLAYING) alSourcePause(shot.voice);
  if (state_ == State::Waiting) {
    // Keeps the rest of the delay, not the due time, as the clock runs on: due at 10 s, paused at
    // 8 s and resumed at 20 s, it starts at 22 s.
    delayLeft_ = std::max(0.0, startAt_ - AudioSystem::Clock());
    pausedWaiting_ = true;
    state_ = State::Paused;
  } else if (state_ == State::Playing && IsPlaying()) {
    // Without a running voice the place reached by the clock is stored now, while the state is
    // still Playing; UnPause counts on from it.
    if (VoiceRunning())
      alSourcePause(voice_);
    else
      position_ = Time();
    pausedWaiting_ = false;
    state_ = State::Paused;
  }
}

void AudioSource::UnPause() {
  CheckAlive();
  for (auto& shot : oneShots_)
    if (VoiceState(shot.voice) == AL_PAUSED) alSourcePlay(shot.voice);
  if (state_ != State::Paused) return;
  if (pausedWaiting_) {
    state_ = State::Waiting;
    startAt_ = AudioSystem::Clock() + delayLeft_;
    return;
  }
  state_ = State::Playing;
  if (VoiceRunning())
    alSourcePlay(voice_);
  else
    playedAt_ = AudioSystem::Clock();
}

void AudioSource::Stop() {
  state_ = State::Stopped;
  position_ = 0;
  ReleaseVoices();
  AudioSystem::Untrack(this);
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::ReleaseVoices() noexcept {
  DropStream();
  DeleteVoice(voice_);
  bound_ = 0;
  for (auto& shot : oneShots_) DeleteVoice(shot.voice);
  oneShots_.clear();
}

// Returns false once nothing plays, waits or is paused.
bool AudioSource::Refresh() {
  std::erase_if(oneShots_, [](OneShot& shot) {
    // Paused one-shots are not AL_STOPPED, so they stay until UnPause.
    if (VoiceState(shot.voice) != AL_STOPPED) return false;
    DeleteVoice(shot.voice);
    return true;
  });
  const bool busy = state_ == State::Waiting || state_ == State::Paused || IsPlaying();
  if (!busy) {
    DropStream();
    DeleteVoice(voice_);
    bound_ = 0;
    if (oneShots_.empty()) return false;
  }
  // Gain and position are worked out anew here, which lets sounds follow a moving source or
  // listener.
  Apply();
  return true;
}

// ---- output -------------------------------------------------------------------------------------

uint32_t AudioSource::NewVoice() {
  if (AudioSystem::Current() == AudioOutput::None) return 0;
  // Clears an older error, so the check below sees only what alGenSources did.
  alGetError();
  ALuint voice = 0;
  alGenSources(1, &voice);
  if (alGetError() != AL_NO_ERROR) {
    Log::Warning("Audio: no free voice for '{}'; it plays silent",
                 OwnerOrNull() ? OwnerOrNull()->GetName() : GetName());
    return 0;
  }
  // Place gives positions as seen from the ears, hence relative. OpenAL's own maximum gain is 1,
  // which would cut off boosted sources.
  alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(voice, AL_MAX_GAIN, kMaxGain);
  return voice;
}

// OpenAL places only mono buffers in space; a stereo one would ignore the position.
bool AudioSource::WantsMono(const AudioClip& clip) const {
  return spatialBlend_ > 0 && clip.Channels() > 1;
}

AudioSource::Placement AudioSource::Place() {
  Vector3 local = GetTransform()->Position();
  if (AudioListener* ears = AudioSystem::ActiveListener()) {
    Transform* t = ears->GetTransform();
    // Undoes the listener's position and then its rotation.
    local = t->WorldRotation().Inverse() * (local - t->Position());
  }
  // Authored distances are read as written; keep them usable here.
  const float nearest = std::max(minDistance_, 1e-3f);
  const float farthest = std::max(maxDistance_, nearest);
  const float distance = Mathf::Magnitude(local);
  // With a minimum of 2 and a maximum of 10, a source 4 m away gets 0.5 and one 20 m away 2 / 10 =
  // 0.2; closer than 2 m it stays at 1.
  const float attenuation = nearest / std::clamp(distance, nearest, farthest);
  // Flat sounds come from straight ahead, which pans to the middle; the blend turns them
  // toward where they are.
  Vector3 direction = distance > 1e-6f ? local / distance : Vector3(0.0f);
  const float blend = Mathf::Clamp01(spatialBlend_);
  Vector3 pan = direction * blend + Axis::Forward * (1.0f - blend);
  // Engine space is left-handed with +Z forward; the ears' space has -Z forward.
  return {Vector3(pan.x, pan.y, -pan.z), attenuation};
}

void AudioSource::Apply() {
  if (!voice_ && oneShots_.empty()) return;
  const Placement place = Place();
  if (voice_ && stream_ && clip_) {
    // Clips above two channels count as mono even when flat; without that part the stream would
    // start again on each call.
    if (stream_->Mono() != (WantsMono(*clip_) || clip_->Channels() > 2)) {
      // The queue holds one channel layout: read again from here in the other one.
      const ALint state = VoiceState(voice_);
      StartStream(Time());
      if (!voice_ || !stream_) return;
      if (state == AL_PLAYING || state == AL_PAUSED) alSourcePlay(voice_);
      if (state == AL_PAUSED) alSourcePause(voice_);
    }
    // The stream does its own looping through Pump; a looping voice would repeat its queued pieces
    // and never hand them back.
    ApplyVoice(voice_, 1.0f, false, place);
  } else if (voice_ && bound_ && clip_) {
    ALuint want = AudioSystem::BufferFor(*clip_, WantsMono(*clip_));
    // When no other buffer can be had, the voice keeps the one it has.
    if (want && want != bound_) {
      // A stereo clip turned spatial (or back): the other buffer, at the same place.
      ALint state = VoiceState(voice_);
      float at = 0;
      // Read before the stop, as a stopped voice reports an offset of 0.
      alGetSourcef(voice_, AL_SEC_OFFSET, &at);
      alSourceStop(voice_);
      alSourcei(voice_, AL_BUFFER, static_cast<ALint>(want));
      bound_ = want;
      if (state == AL_PLAYING || state == AL_PAUSED) {
        alSourcef(voice_, AL_SEC_OFFSET, at);
        alSourcePlay(voice_);
        if (state == AL_PAUSED) alSourcePause(voice_);
      }
    }
    ApplyVoice(voice_, 1.0f, loop_, place);
  }
  for (auto& shot : oneShots_) ApplyVoice(shot.voice, shot.scale, false, place);
}

void AudioSource::ApplyVoice(uint32_t voice, float scale, bool loop, const Placement& place) {
  const float group = output_ ? output_->Gain() : 1.0f;
  // Half blended, an attenuation of 0.2 counts as 0.6; a flat source ignores distance.
  const float distance = Mathf::Lerp(1.0f, place.attenuation, spatialBlend_);
  // Volume 0.5, scale 1, a group at +6 dB (about 2) and distance 0.6 give about 0.6.
  const float gain = mute_ ? 0.0f : Mathf::Clamp01(volume_) * scale * group * distance;
  alSourcef(voice, AL_GAIN, std::min(gain, kMaxGain));
  // OpenAL refuses a negative pitch.
  alSourcef(voice, AL_PITCH, std::max(pitch_, 0.0f));
  alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSource3f(voice, AL_POSITION, place.position.x, place.position.y, place.position.z);
}

}  // namespace KestoEngine
