// A sound in the scene: plays a clip at its object's place, with volume, pitch, loop, mute, a
// play position in seconds, delayed starts, one-shot sounds on top, a spatial blend from flat
// (0) to placed by the listener (1) with distance attenuation, and an output mixer group.
//
// A source waiting out a delay counts as playing. Deactivating or disabling its object stops it.
// Mono clips pan by the listener when spatial; clips of more channels are mixed down to one
// for that, and play unpanned when flat. A streamed clip is read as it plays; it plays as the
// source's clip only, not as a one-shot.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kesto/audio/AudioBehaviour.h"
#include "kesto/audio/AudioClip.h"
#include "kesto/base/maths/Vector.h"

namespace KestoEngine {

class AudioMixerGroup;
class AudioStream;

class AudioSource : public AudioBehaviour {
  KESTO_TYPE(AudioSource, AudioBehaviour)

 public:
  AudioSource() = default;
  ~AudioSource() override;
  static void Describe(Fields<AudioSource>& fields);

  AudioClip* Clip() const noexcept { return clip_.get(); }
  // Setting another clip stops the source.
  void SetClip(Ref<AudioClip> clip);
  // 0 to 1, clamped.
  float Volume() const noexcept { return volume_; }
  void SetVolume(float volume);
  // Playback speed and pitch together: 2 plays an octave higher in half the time. Values below
  // 0 play as 0 (a standstill); the sound cannot run backwards.
  float Pitch() const noexcept { return pitch_; }
  void SetPitch(float pitch);
  bool Loop() const noexcept { return loop_; }
  void SetLoop(bool loop);
  bool Mute() const noexcept { return mute_; }
  void SetMute(bool mute);
  // 0 (flat: no panning, no distance attenuation) to 1 (placed by the listener), clamped.
  float SpatialBlend() const noexcept { return spatialBlend_; }
  void SetSpatialBlend(float blend);
  // Metres. Within the minimum distance the sound is at full volume; beyond, it falls as
  // minDistance / distance, and stops falling at the maximum distance. Minimum above 0, maximum
  // at least the minimum (both clamped).
  float MinDistance() const noexcept { return minDistance_; }
  void SetMinDistance(float metres);
  float MaxDistance() const noexcept { return maxDistance_; }
  void SetMaxDistance(float metres);
  AudioMixerGroup* OutputAudioMixerGroup() const noexcept { return output_.get(); }
  void SetOutputAudioMixerGroup(Ref<AudioMixerGroup> group);

  // The play position of the clip, seconds in [0, clip length]. Set while stopped, it is where
  // the next play starts.
  float Time();
  void SetTime(float seconds);

  // True while the clip plays or waits out a delay; false once paused, stopped or at its end.
  bool IsPlaying();

  // Plays the clip from the play position, at once. A source that is not active and enabled
  // does not play (a warning says so); a source without a clip stays silent.
  void Play();
  // Plays after `delaySamples` samples at 44,100 a second.
  void Play(uint64_t delaySamples);
  // Plays after `seconds` on the output's clock (0 or less: at once).
  void PlayDelayed(float seconds);
  // Plays the clip once on top of whatever the source plays, at volume × volumeScale, with the
  // source's other settings; it is neither the source's clip nor its play position.
  void PlayOneShot(Ref<AudioClip> clip, float volumeScale = 1.0f);
  // Holds the clip (and a delay's remaining time) until UnPause.
  void Pause();
  void UnPause();
  // Stops the clip and every one-shot sound; the play position goes back to 0.
  void Stop();

  void OnDisable() override;
  void OnDestroy() override;

  // ---- for the audio system -------------------------------------------------------------------
  // Starts a delayed play whose time has come. Returns the clock time it waits for, or a
  // negative number when it waits for nothing.
  double StartIfDue(double now);
  // Sends position, gain and pitch to the output; drops finished one-shots. False when the
  // source has nothing left to do.
  bool Refresh();
  // Reads more of a streamed clip; false when the source streams nothing.
  bool PumpStream();
  // Lets go of the output's sources.
  void ReleaseVoices() noexcept;

 private:
  enum class State : uint8_t { Stopped, Waiting, Playing, Paused };
  struct OneShot {
    uint32_t voice;
    Ref<AudioClip> clip;
    float scale;
  };
  struct Placement {
    Vector3 position;  // OpenAL listener space
    float attenuation;
  };

  bool CanPlay();
  void StartNow();
  void StopVoice();
  bool VoiceRunning() const;
  Placement Place();
  void Apply();
  void ApplyVoice(uint32_t voice, float scale, bool loop, const Placement& place);
  uint32_t NewVoice();
  bool WantsMono(const AudioClip& clip) const;
  // The voice holds the clip: a buffer of it, or a stream.
  bool Bound() const noexcept { return bound_ || stream_; }
  // Streams the clip on the voice from `seconds` on; the voice is left stopped.
  void StartStream(float seconds);
  void DropStream() noexcept;

  Ref<AudioClip> clip_;
  Ref<AudioMixerGroup> output_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float spatialBlend_ = 0.0f;
  float minDistance_ = 1.0f;
  float maxDistance_ = 500.0f;
  bool loop_ = false;
  bool mute_ = false;

  State state_ = State::Stopped;
  bool pausedWaiting_ = false;  // paused during a delay
  double startAt_ = 0;          // clock seconds a delayed play starts at
  double delayLeft_ = 0;        // seconds of delay left while paused
  double playedAt_ = 0;         // clock seconds the clip started, for a source with no voice
  float position_ = 0;          // play position while not running, seconds
  uint32_t voice_ = 0;          // OpenAL source; 0 for none
  uint32_t bound_ = 0;          // the buffer on voice_
  std::shared_ptr<AudioStream> stream_;  // feeds voice_ for a streamed clip
  std::vector<OneShot> oneShots_;
};

}  // namespace KestoEngine
