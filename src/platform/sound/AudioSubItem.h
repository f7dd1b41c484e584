// One authored clip of a sound item, with its volume, pitch, delay, start offset and fades. Each
// random* field is the half-width of a uniform spread around its base value; every Get draws
// anew.
#pragma once

#include "kesto/audio/AudioClip.h"
#include "kesto/audio/AudioMixer.h"
#include "kesto/base/objects/Fields.h"
#include "kesto/base/objects/Object.h"

namespace Corvath {

struct AudioSubItem {
  static constexpr const char* kRecordName = "AudioSubItem";
  static void Describe(KestoEngine::Fields<AudioSubItem>& fields);

  KestoEngine::AudioClip* Clip() const noexcept { return audioClip.get(); }
  KestoEngine::AudioMixerGroup* MixerGroup() const noexcept { return outputAudioMixerGroup.get(); }
  float Weight() const noexcept { return weight; }
  float GetVolume() const;
  float GetPitch() const;
  float GetDelay() const;
  float GetStartAt() const;
  float GetFadeInTime() const noexcept { return fadeInTime; }
  float GetFadeOutTime() const noexcept { return fadeOutTime; }

  KestoEngine::Ref<KestoEngine::AudioClip> audioClip;
  KestoEngine::Ref<KestoEngine::AudioMixerGroup> outputAudioMixerGroup;  // none: the item's
  float weight = 1.0f;  // share of RandomPick draws
  float volume = 1.0f;
  float randomVolume = 0.0f;
  float pitch = 1.0f;
  float randomPitch = 0.0f;
  float delay = 0.0f;  // seconds
  float randomDelay = 0.0f;
  float startAt = 0.0f;  // seconds into the clip
  float randomStartAt = 0.0f;
  float fadeInTime = 0.0f;   // seconds
  float fadeOutTime = 0.0f;  // seconds
};

// A sub-item as scripts hold it: a value they only pass back to a controller's constructor.
class AudioSubItemValue final : public KestoEngine::Object {
  KESTO_TYPE(AudioSubItemValue, KestoEngine::Object)

 public:
  AudioSubItemValue() = default;
  explicit AudioSubItemValue(AudioSubItem sub) : value(std::move(sub)) {}
  AudioSubItem value;
};

}  // namespace Corvath
