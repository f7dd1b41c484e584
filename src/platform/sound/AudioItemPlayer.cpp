/*
 * Drives one source's volume through its fades from stored clock times, not from summed frame
 * times. Play notes the start and takes the source's current volume as the target, so that volume
 * must be set beforehand; Stop notes the end, and Update turns the elapsed time into a volume. The
 * source is looked up again in each call, and once it is gone the calls have no effect.
 */
#include "platform/sound/AudioItemPlayer.h"

#include "kesto/base/Time.h"

namespace Corvath {

using KestoEngine::AudioSource;
using KestoEngine::Time;

bool AudioItemPlayer::IsPlaying() const {
  AudioSource* source = source_.TryGet();
  return source && source->IsPlaying();
}

float AudioItemPlayer::PlayTime() const {
  AudioSource* source = source_.TryGet();
  return source ? source->Time() : 0.0f;
}

float AudioItemPlayer::TotalTime() const {
  AudioSource* source = source_.TryGet();
  return source && source->Clip() ? source->Clip()->Length() : 0.0f;
}

void AudioItemPlayer::Play() {
  AudioSource* source = source_.TryGet();
  if (!source) return;
  startTime_ = Time::RealtimeSinceStartup();
  stopTime_ = -1;
  volume_ = source->Volume();
  if (delay_ > 0)
    source->PlayDelayed(delay_);
  else
    source->Play();
}

void AudioItemPlayer::Stop() {
  if (!source_.TryGet()) return;
  if (fadeoutTime_ > 0) {
    stopTime_ = Time::RealtimeSinceStartup();  // each call starts the fade-out again
    return;
  }
  StopSource();
}

void AudioItemPlayer::StopSource() {
  if (AudioSource* source = source_.TryGet()) source->Stop();
  source_.reset();
}

void AudioItemPlayer::Update() {
  AudioSource* source = source_.TryGet();
  if (!source) return;
  const double now = Time::RealtimeSinceStartup();
  if (stopTime_ > 0) {
    // With a 2-second fade-out, 0.5 seconds after Stop rest is 1.5 and the volume 75% of the
    // target. A rest above zero implies a fadeoutTime_ above zero, so the division below is never
    // by zero.
    const double rest = fadeoutTime_ - (now - stopTime_);
    if (rest <= 0) {
      StopSource();
      return;
    }
    source->SetVolume(static_cast<float>(rest / fadeoutTime_) * volume_);
  }
  if (startTime_ > 0) {
    // Without a fade-in rest is not positive, so the first Update sets the target volume and
    // divides by nothing.
    const double rest = fadeinTime_ - (now - startTime_);
    if (rest > 0) {
      source->SetVolume(static_cast<float>(1.0 - rest / fadeinTime_) * volume_);
    } else {
      source->SetVolume(volume_);
      // Marks the fade-in as done, so later updates stop writing the target volume.
      startTime_ = -1;
    }
  }
}

}  // namespace Corvath
