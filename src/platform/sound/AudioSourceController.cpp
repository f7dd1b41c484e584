/*
 * Holds what a play has borrowed, a place in the item's count and a pooled source, and hands both
 * back in FinshAudio. Source and followed transform are looked up through handles at each use, so
 * either may be destroyed during a play; Follow then does nothing.
 */
#include "platform/sound/AudioSourceController.h"

#include "platform/sound/AudioItem.h"
#include "platform/sound/AudioSourcePool.h"

namespace Corvath {

KESTO_DEFINE_TYPE(AudioSourceController)

AudioSourceController::AudioSourceController(AudioItem* item, AudioSourcePool* pool,
                                             KestoEngine::AudioSource* source)
    : item(item), pool(pool), source(source), player(source) {}

AudioSourceController::~AudioSourceController() = default;

void AudioSourceController::SetPosition(const KestoEngine::Vector3& position) {
  if (auto* s = source.TryGet()) s->GetTransform()->SetPosition(position);
}

void AudioSourceController::Follow() {
  KestoEngine::Transform* target = trans3D.TryGet();
  KestoEngine::AudioSource* s = source.TryGet();
  if (!target || !s) return;
  KestoEngine::Transform* t = s->GetTransform();
  t->SetPositionAndRotation(target->Position(), target->WorldRotation());
  t->SetLocalScale(target->LocalScale());
}

float AudioSourceController::SourceLeftTime() const {
  KestoEngine::AudioSource* s = source.TryGet();
  if (!s || !s->Clip()) return 0;
  return s->Clip()->Length() - s->Time();
}

void AudioSourceController::FinshAudio() {
  if (finished) return;
  // Set before the calls below, so that a call coming back in here during them returns at once.
  finished = true;
  if (item) item->ReducePlayingCount(this);
  // Reads the handle before it is cleared; the other way round the pool would get null and ignore
  // it.
  if (pool) pool->Free(source.TryGet());
  source.reset();
  player.Release();
}

std::string AudioSourceController::ToString() const { return item ? item->GetName() : ""; }

}  // namespace Corvath
