// A play that runs through its sub-items in order on one source, each fading out towards its
// end when it has a fade-out, and starts over after the last, until stopped.
#pragma once

#include <vector>

#include "platform/sound/AudioSourceController.h"
#include "platform/sound/AudioSubItem.h"

namespace Corvath {

class AudioSequenceController final : public AudioSourceController {
  KESTO_TYPE(AudioSequenceController, AudioSourceController)

 public:
  // Keeps the given source (null: silent) and list; the player has no delay and no fades
  // until the first sub-item plays.
  AudioSequenceController(AudioItem* item, AudioSourcePool* pool, KestoEngine::AudioSource* source,
                          std::vector<AudioSubItem> subItems);
  // Over all of item's sub-items, on a source taken from the pool, named after the item, with
  // its loop off.
  static KestoEngine::Ref<AudioSequenceController> Make(AudioItem* item, AudioSourcePool* pool);

  float LeftTime() override;
  // Starts over at the first sub-item. With no sub-items there is nothing to play: the
  // controller counts as stopped.
  void Play() override;
  void Update() override;
  bool IsPlaying() override;
  void Stop() override;

 private:
  void PlayCurrent();

  std::vector<AudioSubItem> subItems;
  bool stopped = false;
  int playIndex = 0;
};

}  // namespace Corvath
