// Starts, delays, fades in and fades out one audio source on the real-time clock (real seconds
// since start-up), so a paused or slowed game does not hold its sounds. Update runs every frame
// while the sound plays.
#pragma once

#include "kesto/audio/AudioSource.h"
#include "kesto/base/objects/Handle.h"

namespace Corvath {

class AudioItemPlayer {
 public:
  explicit AudioItemPlayer(KestoEngine::AudioSource* source, float delay = 0, float fadeinTime = 0,
                           float fadeoutTime = 0)
      : source_(source), delay_(delay), fadeinTime_(fadeinTime), fadeoutTime_(fadeoutTime) {}

  void SetDelay(float seconds) noexcept { delay_ = seconds; }
  void SetFadeinTime(float seconds) noexcept { fadeinTime_ = seconds; }
  float FadeoutTime() const noexcept { return fadeoutTime_; }
  void SetFadeoutTime(float seconds) noexcept { fadeoutTime_ = seconds; }
  // Drives another source (null: none) from the next Play on.
  void SetSource(KestoEngine::AudioSource* source) { source_ = source; }
  // Lets go of the source without touching it.
  void Release() noexcept { source_.reset(); }

  // A live source is held and it plays (or waits out its delay).
  bool IsPlaying() const;
  // Seconds into the clip; 0 without a source.
  float PlayTime() const;
  // The clip's length in seconds; 0 without a source or clip.
  float TotalTime() const;
  bool IsFadeout() const noexcept { return stopTime_ > 0; }

  // Starts the source, after the delay when there is one; the source's volume now is the target
  // the fades work towards.
  void Play();
  // Begins the fade-out, or stops at once without one. A stop during a running fade-out keeps
  // the fade's first start, so calling Stop every frame still lets it end.
  void Stop();
  void Update();

 private:
  void StopSource();

  KestoEngine::Handle<KestoEngine::AudioSource> source_;
  float delay_;           // seconds
  float fadeinTime_;      // seconds
  float fadeoutTime_;     // seconds
  double startTime_ = 0;  // real seconds of Play while the fade-in runs; 0 or less: none
  double stopTime_ = 0;   // real seconds the fade-out began; 0 or less: none
  float volume_ = 1.0f;   // the target volume, 0 to 1
};

}  // namespace Corvath
