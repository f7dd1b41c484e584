/*
 * Plays a list of sub-items one after another on a single source, round and round. Play starts the
 * first, and Update, called each frame, notices when the player has ended and starts the next
 * through PlayCurrent. Two states run side by side: stopped says whether the sequence goes on,
 * while the player may still be playing after Stop. Once FinshAudio has run, Play and Update do
 * nothing.
 */
#include "platform/sound/AudioSequenceController.h"

#include "platform/sound/AudioItem.h"
#include "platform/sound/AudioSourcePool.h"

namespace Corvath {

KESTO_DEFINE_TYPE(AudioSequenceController)

AudioSequenceController::AudioSequenceController(AudioItem* item, AudioSourcePool* pool,
                                                 KestoEngine::AudioSource* source,
                                                 std::vector<AudioSubItem> subItems)
    : AudioSourceController(item, pool, source), subItems(std::move(subItems)) {}

KestoEngine::Ref<AudioSequenceController> AudioSequenceController::Make(AudioItem* item,
                                                                        AudioSourcePool* pool) {
  KestoEngine::AudioSource* source = pool ? pool->Allocate(item->GetName()) : nullptr;
  if (source) source->SetLoop(false);
  return KestoEngine::MakeRef<AudioSequenceController>(item, pool, source, item->subItems);
}

bool AudioSequenceController::IsPlaying() {
  if (Finished()) return false;
  return !stopped || player.IsPlaying();
}

float AudioSequenceController::LeftTime() { return stopped ? 0.0f : SourceLeftTime(); }

void AudioSequenceController::Play() {
  if (Finished()) return;
  stopped = subItems.empty();
  playIndex = 0;
  if (!stopped) PlayCurrent();
}

void AudioSequenceController::Stop() {
  stopped = true;
  player.Stop();
}

void AudioSequenceController::Update() {
  if (Finished() || (stopped && !player.IsPlaying())) return;
  Follow();
  player.Update();
  // With a total of 10 seconds and a fade-out of 2, the player is told to stop once its play time
  // reaches 8. The stopped flag stays false, so the sequence moves on when the player ends.
  if (!player.IsFadeout() && player.FadeoutTime() >= player.TotalTime() - player.PlayTime())
    player.Stop();
  if (!stopped && !player.IsPlaying()) {
    if (subItems.empty()) {
      stopped = true;
      return;
    }
    // Of 3 sub-items, index 2 is followed by (2 + 1) % 3 = 0. The empty check above keeps the
    // divisor from being 0.
    playIndex = (playIndex + 1) % static_cast<int>(subItems.size());
    PlayCurrent();
  }
}

void AudioSequenceController::PlayCurrent() {
  const AudioSubItem& sub = subItems[static_cast<size_t>(playIndex)];
  KestoEngine::AudioSource* s = source.TryGet();
  if (s && item) item->SetupAudioSource(s, sub);
  player.SetSource(s);
  player.SetDelay((item ? item->Delay() : 0.0f) + sub.GetDelay());
  player.SetFadeinTime(sub.GetFadeInTime());
  player.SetFadeoutTime(sub.GetFadeOutTime());
  player.Play();
}

}  // namespace Corvath
