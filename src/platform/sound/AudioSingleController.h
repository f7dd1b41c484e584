// A play of one sub-item on a pooled source, looping or once.
#pragma once

#include "platform/sound/AudioSourceController.h"
#include "platform/sound/AudioSubItem.h"

namespace Corvath {

class AudioSingleController final : public AudioSourceController {
  KESTO_TYPE(AudioSingleController, AudioSourceController)

 public:
  // Takes a source from the pool, named after the item, and sets it up for sub. A null pool
  // gives a controller without a source: it stays silent.
  AudioSingleController(AudioSourcePool* pool, AudioItem* item, const AudioSubItem& sub, bool loop);

  float LeftTime() override;
  void Play() override;
  void Update() override;
  bool IsPlaying() override { return player.IsPlaying(); }
  void Stop() override { player.Stop(); }
};

}  // namespace Corvath
