// What the single and the sequence controller share: the item and pool a play came from, the
// pooled source, its player, the transform it follows, and finishing the play exactly once.
#pragma once

#include <string>

#include "kesto/audio/AudioSource.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/scene/Transform.h"
#include "platform/sound/AudioItemPlayer.h"
#include "platform/sound/IAudioController.h"

namespace Corvath {

class AudioItem;
class AudioSourcePool;

class AudioSourceController : public IAudioController {
  KESTO_TYPE(AudioSourceController, IAudioController)

 public:
  ~AudioSourceController() override;

  void SetPosition(const KestoEngine::Vector3& position) override;
  void SetTransform(KestoEngine::Transform* transform) override { trans3D = transform; }
  // Gives the count back to the item and the source to the pool, the first time only; the
  // controller then lets go of the source, so it never steers a source reused by another play.
  void FinshAudio() override;
  // The item's name; empty without an item.
  std::string ToString() const override;

 protected:
  AudioSourceController(AudioItem* item, AudioSourcePool* pool, KestoEngine::AudioSource* source);
  // Moves the source onto the followed transform, when it still exists.
  void Follow();
  bool Finished() const noexcept { return finished; }
  // Seconds of the source's clip still to play; 0 without a source or clip.
  float SourceLeftTime() const;

  KestoEngine::Ref<AudioItem> item;
  KestoEngine::Ref<AudioSourcePool> pool;
  KestoEngine::Handle<KestoEngine::AudioSource> source;
  AudioItemPlayer player;
  KestoEngine::Handle<KestoEngine::Transform> trans3D;

 private:
  bool finished = false;
};

}  // namespace Corvath
