/*
 * Chooses the clip for each play of a sound item and wraps it in a controller that works with the
 * source pool. Play checks the item's own limits, then the group's, counts the play and lets
 * Dispatch pick a sub-item by mode and build the controller. ReducePlayingCount later gives the
 * count back to the item and the group, so it belongs once to each play that was accepted. The
 * pick position, last time and count are shared by all users of the item.
 */
#include "platform/sound/AudioItem.h"

#include <limits>
#include <span>

#include "core/containers/ArrayExtensions.h"
#include "kesto/base/Time.h"
#include "kesto/base/maths/Random.h"
#include "platform/sound/AudioSequenceController.h"
#include "platform/sound/AudioSingleController.h"
#include "platform/sound/AudioSourcePool.h"

namespace Corvath {

using KestoEngine::Random;
using KestoEngine::Ref;

KESTO_DEFINE_TYPE(AudioItem)

AudioItem::~AudioItem() = default;

void AudioItem::Describe(KestoEngine::Fields<AudioItem>& fields) {
  fields.Add("playMode", &AudioItem::playMode, "how a sub-item is chosen")
      .Add("subItems", &AudioItem::subItems, "the clips, one picked each time it plays")
      .Add("outputAudioMixerGroup", &AudioItem::outputAudioMixerGroup,
           "for sub-items that name none")
      .Add("volume", &AudioItem::volume, "multiplies every sub-item's volume")
      .Add("delay", &AudioItem::delay, "seconds added to every sub-item's delay")
      .Add("spatialBlend", &AudioItem::spatialBlend, "0 flat to 1 placed")
      .Add("interval", &AudioItem::interval, "seconds between two plays; 0: none")
      .Add("maxCount", &AudioItem::maxCount, "plays at once; 0 or less: no limit")
      .Add("audioGroup", &AudioItem::audioGroup, "a group shared with other items");
}

// The group's own count and the shuffled copy stay as they are.
void AudioItem::Reset() noexcept {
  index = 0;
  lastTime = 0;
  playingCount = 0;
}

// An empty list passes this check, though Play refuses it.
bool AudioItem::IsValid() const {
  for (const auto& sub : subItems)
    if (!sub.Clip()) return false;
  return true;
}

Ref<IAudioController> AudioItem::Play(AudioSourcePool* pool) {
  IAudioController* none = AudioDummyController::Default();
  const double now = KestoEngine::Time::RealtimeSinceStartup();
  // The pickers index subItems without a check of their own, so an empty list has to be turned
  // away here.
  if (subItems.empty() || now < lastTime + interval) return none;
  if (maxCount > 0 && playingCount >= maxCount) return none;
  // The group is asked last because its check may stop a running sound, which a play refused by
  // the item's own limits must not cause.
  if (audioGroup && !audioGroup->CheckPlayableAndTryToEliminate()) return none;
  ++playingCount;
  lastTime = now;
  Ref<IAudioController> ctrl = Dispatch(pool);
  // The no-op controller is recognised by its address. It gives the count back and is not reported
  // to the group, whose list then holds real plays only.
  if (ctrl.get() == none) {
    --playingCount;
  } else if (audioGroup) {
    audioGroup->AddPlaying(ctrl.get());
  }
  return ctrl;
}

Ref<IAudioController> AudioItem::Dispatch(AudioSourcePool* pool) {
  const AudioSubItem* sub = nullptr;
  switch (playMode) {
    case AudioPlayMode::SequencePick:
      sub = PickSequence();
      break;
    case AudioPlayMode::ShufflePick:
      sub = PickShuffle();
      break;
    case AudioPlayMode::RandomPick:
      sub = PickRandom();
      break;
    case AudioPlayMode::SequenceLoop:
      // A loop of one sub-item needs no sequencing, so a single controller takes it, with true as
      // its last argument where a one-off play passes false.
      if (subItems.size() == 1)
        return KestoEngine::MakeRef<AudioSingleController>(pool, this, subItems[0], true);
      return AudioSequenceController::Make(this, pool);
    default:
      break;
  }
  if (!sub) return AudioDummyController::Default();
  return KestoEngine::MakeRef<AudioSingleController>(pool, this, *sub, false);
}

const AudioSubItem* AudioItem::PickSequence() {
  // The wrap happens on the next pick, not on the increment: with three sub-items index runs 0, 1,
  // 2, 3, and the call that finds 3 starts again at 0. This also covers a list that has become
  // shorter.
  if (index < 0 || index >= static_cast<int>(subItems.size())) index = 0;
  return &subItems[static_cast<size_t>(index++)];
}

const AudioSubItem* AudioItem::PickShuffle() {
  const int count = static_cast<int>(subItems.size());
  // The copy is empty before the first pick, so that pick fills and shuffles it; a change in the
  // number of sub-items does so again.
  if (sequence.size() != subItems.size()) {
    sequence = subItems;
    index = 0;
    ArrayExtensions::Shuffle(std::span<AudioSubItem>(sequence));
  }
  // A used-up round is shuffled anew. Each sub-item comes once per round, but the last of one
  // round may also open the next.
  if (index < 0 || index >= count) {
    index = 0;
    ArrayExtensions::Shuffle(std::span<AudioSubItem>(sequence));
  }
  return &sequence[static_cast<size_t>(index++)];
}

const AudioSubItem* AudioItem::PickRandom() {
  float total = 0;
  for (const auto& sub : subItems) total += sub.Weight();
  // The bound is a few of the smallest floats, in effect zero: without weights all sub-items are
  // equally likely.
  if (std::abs(total) < 8 * std::numeric_limits<float>::denorm_min())
    return &subItems[static_cast<size_t>(Random::Range(0, static_cast<int>(subItems.size())))];
  float x = Random::Range(0.0f, total);
  // Walks the weights until x is used up. With weights 1, 2, 1 and x = 2.5, the first leaves 1.5
  // and the second -0.5, so the second is picked.
  for (const auto& sub : subItems) {
    x -= sub.Weight();
    if (x <= 0) return &sub;
  }
  // Reached when x is still above zero after the last weight; Dispatch then answers with the no-op
  // controller.
  return nullptr;
}

void AudioItem::SetupAudioSource(KestoEngine::AudioSource* source, const AudioSubItem& sub) {
  KestoEngine::Transform* t = source->GetTransform();
  t->SetLocalPosition({0, 0, 0});
  t->SetLocalRotation(KestoEngine::Rotation::Identity());
  t->SetLocalScale({1, 1, 1});
  source->SetClip(sub.audioClip);
  source->SetOutputAudioMixerGroup(sub.MixerGroup() ? sub.outputAudioMixerGroup
                                                    : outputAudioMixerGroup);
  // The two volumes multiply: an item at 0.5 and a sub-item at 0.8 give 0.4.
  source->SetVolume(volume * sub.GetVolume());
  source->SetPitch(sub.GetPitch());
  source->SetTime(sub.GetStartAt());
  source->SetSpatialBlend(spatialBlend);
}

void AudioItem::ReducePlayingCount(IAudioController* ctrl) {
  --playingCount;
  if (audioGroup) audioGroup->StopPlaying(ctrl);
}

}  // namespace Corvath
