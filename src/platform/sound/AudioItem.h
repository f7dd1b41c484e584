// A sound item: a settings asset listing clips (sub-items) and how a play picks one, with limits
// on how often and how many times at once it plays. Playing takes a pooled source and returns a
// controller that the caller starts and drives. Its run-time counts and positions live on the
// shared asset, so every user of one item shares them.
//
//   {"kind": "data", "type": "AudioItem", "playMode": "RandomPick", "maxCount": 4,
//    "subItems": [{"audioClip": "sfx:hit.ogg", "randomPitch": 0.1}]}
#pragma once

#include <vector>

#include "kesto/assets/Content.h"
#include "kesto/audio/AudioSource.h"
#include "platform/sound/AudioGroup.h"
#include "platform/sound/AudioSubItem.h"

namespace Corvath {

class AudioSourcePool;

class AudioItem : public KestoEngine::DataAsset {
  KESTO_TYPE(AudioItem, KestoEngine::DataAsset)

 public:
  enum class AudioPlayMode {
    SequencePick = 0,
    ShufflePick = 1,
    RandomPick = 2,
    SequenceLoop = 3,
    ShuffleLoop = 4
  };

  AudioItem() = default;
  ~AudioItem() override;
  static void Describe(KestoEngine::Fields<AudioItem>& fields);

  float Delay() const noexcept { return delay; }
  // Forgets the pick position, the last play's time and the count of unfinished plays.
  void Reset() noexcept;
  // A controller for one play, not yet started, or the no-op controller when the item refuses
  // (no sub-items, too soon, too many at once, a full group, ShuffleLoop mode).
  KestoEngine::Ref<IAudioController> Play(AudioSourcePool* pool);
  // False when a sub-item has no clip.
  bool IsValid() const;
  // Places the source at its parent's origin and gives it the sub-item's clip, group, volume,
  // pitch and start offset (each spread drawn anew) and the item's spatial blend.
  void SetupAudioSource(KestoEngine::AudioSource* source, const AudioSubItem& sub);
  // A finished play's count given back, to the group too.
  void ReducePlayingCount(IAudioController* ctrl);

  int PlayingCount() const noexcept { return playingCount; }

  AudioPlayMode playMode = AudioPlayMode::SequencePick;
  std::vector<AudioSubItem> subItems;
  KestoEngine::Ref<KestoEngine::AudioMixerGroup> outputAudioMixerGroup;  // for sub-items with none
  float volume = 1;        // multiplies every sub-item's volume
  float delay = 0;         // seconds added to every sub-item's delay
  float spatialBlend = 0;  // 0 flat to 1 placed
  float interval = 0;      // seconds between two plays; 0: none
  int maxCount = 0;        // plays at once; 0 or less: no limit
  KestoEngine::Ref<AudioGroup> audioGroup;

 private:
  KestoEngine::Ref<IAudioController> Dispatch(AudioSourcePool* pool);
  // Null when the weights lead nowhere.
  const AudioSubItem* PickSequence();
  const AudioSubItem* PickShuffle();
  const AudioSubItem* PickRandom();

  std::vector<AudioSubItem> sequence;  // ShufflePick's shuffled copy
  int index = 0;                       // next position of the two picks in order
  double lastTime = 0;                 // real seconds of the last play
  int playingCount = 0;
};

}  // namespace Corvath

KESTO_ENUM_NAMES(Corvath::AudioItem::AudioPlayMode, {"SequencePick", 0}, {"ShufflePick", 1},
                 {"RandomPick", 2}, {"SequenceLoop", 3}, {"ShuffleLoop", 4})
