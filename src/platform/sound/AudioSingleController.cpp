/*
 * Plays one sub-item, once or looping. The constructor does the whole setup of source, delay and
 * fades, so Play only has to start the player. Update first moves the source to its followed
 * transform and then advances the player.
 */
#include "platform/sound/AudioSingleController.h"

#include "platform/sound/AudioItem.h"
#include "platform/sound/AudioSourcePool.h"

namespace Corvath {

KESTO_DEFINE_TYPE(AudioSingleController)

namespace {
KestoEngine::AudioSource* Take(AudioSourcePool* pool, AudioItem* item) {
  return pool ? pool->Allocate(item ? item->GetName() : "") : nullptr;
}
}  // namespace

AudioSingleController::AudioSingleController(AudioSourcePool* pool, AudioItem* item,
                                             const AudioSubItem& sub, bool loop)
    : AudioSourceController(item, pool, Take(pool, item)) {
  if (KestoEngine::AudioSource* s = source.TryGet()) {
    if (item) item->SetupAudioSource(s, sub);
    // Comes after SetupAudioSource, so the caller's choice of looping is the one that stays.
    s->SetLoop(loop);
  }
  player.SetDelay((item ? item->Delay() : 0.0f) + sub.GetDelay());
  player.SetFadeinTime(sub.GetFadeInTime());
  player.SetFadeoutTime(sub.GetFadeOutTime());
}

float AudioSingleController::LeftTime() { return SourceLeftTime(); }

void AudioSingleController::Play() {
  if (!Finished()) player.Play();
}

void AudioSingleController::Update() {
  Follow();
  player.Update();
}

}  // namespace Corvath
