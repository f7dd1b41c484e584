/*
 * Lists a sub-item's fields for the engine and draws its randomised values. Volume, pitch, delay
 * and start offset all go through Spread, so two calls of the same getter can differ; a caller
 * that needs one value twice has to keep it.
 */
#include "platform/sound/AudioSubItem.h"

#include "kesto/base/maths/Random.h"

namespace Corvath {

KESTO_DEFINE_TYPE(AudioSubItemValue)

namespace {
// base + r × spread, r uniform in [-1, 1].
float Spread(float base, float spread) {
  // A base of 0.8 with a spread of 0.1 gives 0.7 to 0.9. A spread of 0 gives the base itself,
  // though a random number is still drawn.
  return base + KestoEngine::Random::Range(-1.0f, 1.0f) * spread;
}
}  // namespace

void AudioSubItem::Describe(KestoEngine::Fields<AudioSubItem>& fields) {
  fields.Add("audioClip", &AudioSubItem::audioClip, "the clip played")
      .Add("outputAudioMixerGroup", &AudioSubItem::outputAudioMixerGroup, "none: the item's group")
      .Add("weight", &AudioSubItem::weight, "share of random picks")
      .Add("volume", &AudioSubItem::volume, "volume, 0-1, times the item's")
      .Add("randomVolume", &AudioSubItem::randomVolume, "half-width of the spread")
      .Add("pitch", &AudioSubItem::pitch, "pitch multiplier; 1 is normal")
      .Add("randomPitch", &AudioSubItem::randomPitch, "half-width of the spread")
      .Add("delay", &AudioSubItem::delay, "seconds")
      .Add("randomDelay", &AudioSubItem::randomDelay, "half-width of the spread, seconds")
      .Add("startAt", &AudioSubItem::startAt, "seconds into the clip")
      .Add("randomStartAt", &AudioSubItem::randomStartAt, "half-width of the spread, seconds")
      .Add("fadeInTime", &AudioSubItem::fadeInTime, "seconds")
      .Add("fadeOutTime", &AudioSubItem::fadeOutTime, "seconds");
}

float AudioSubItem::GetVolume() const { return Spread(volume, randomVolume); }
float AudioSubItem::GetPitch() const { return Spread(pitch, randomPitch); }
float AudioSubItem::GetDelay() const { return Spread(delay, randomDelay); }
float AudioSubItem::GetStartAt() const { return Spread(startAt, randomStartAt); }

}  // namespace Corvath
