/*
 * Keeps the list of running sound plays and takes each from start to finish. The static Play
 * methods get a controller from Begin, which stores it in controllers, then place it and start it.
 * OnUpdate advances those that still play, and finishes and drops the rest. The list's references
 * keep plays alive, since callers receive plain pointers.
 */
#include "platform/sound/AudioManager.h"

#include <algorithm>

#include "kesto/base/Log.h"

namespace Corvath {

using KestoEngine::Ref;

KESTO_DEFINE_TYPE(AudioManager)

AudioManager::~AudioManager() = default;

void AudioManager::OnCreate() {
  if (sourcePool) {
    KestoEngine::Log::Error("Assertion failed: the audio manager already has a source pool");
    return;
  }
  auto cache = KestoEngine::SceneObject::Create("Audio Source Pool");
  KestoEngine::Transform* own = GetTransform();
  cache->GetTransform()->SetParent(own, false);
  sourcePool = KestoEngine::MakeRef<AudioSourcePool>(own, cache->GetTransform());
  KestoEngine::SceneManager::DontDestroyOnLoad(GetSceneObject());
}

void AudioManager::OnUpdate() {
  // By index: a controller may be added while others update.
  for (size_t i = 0; i < controllers.size(); ++i) {
    // The extra reference keeps the controller alive through its own Update, even if a sound
    // started there makes the vector move its elements.
    Ref<IAudioController> ctrl = controllers[i];
    if (ctrl->IsPlaying()) {
      ctrl->Update();
    } else {
      ctrl->FinshAudio();
      // Emptying the slot instead of erasing it keeps the later positions in place, so the loop
      // skips no controller; the gaps are removed after it.
      controllers[i].reset();
    }
  }
  std::erase(controllers, nullptr);
}

void AudioManager::OnDestroy() {
  for (size_t i = 0; i < controllers.size(); ++i) Ref<IAudioController>(controllers[i])->Stop();
  KestoSingleton<AudioManager>::OnDestroy();
}

IAudioController* AudioManager::Begin(AudioItem* item) {
  if (!item) KestoEngine::Log::Error("Assertion failed: AudioManager.Play needs an item");
  // Asks whether a manager exists before calling Instance, so a play without one ends at the no-op
  // controller.
  AudioManager* manager = InstanceExisted() ? Instance() : nullptr;
  if (!manager || !item) return AudioDummyController::Default();
  Ref<IAudioController> ctrl = item->Play(manager->sourcePool.get());
  // The list's reference keeps the returned pointer valid after ctrl goes out of scope. That lasts
  // until OnUpdate drops the ended play, so a caller who keeps it longer needs a reference of its
  // own.
  manager->controllers.push_back(ctrl);
  return ctrl.get();
}

IAudioPlayer* AudioManager::Play(AudioItem* item) {
  return Play(item, KestoEngine::Vector3(0, 0, 0));
}

IAudioPlayer* AudioManager::Play(AudioItem* item, const KestoEngine::Vector3& position) {
  IAudioController* ctrl = Begin(item);
  // Placed before it starts, so the sound is in position from its first moment.
  ctrl->SetPosition(position);
  ctrl->Play();
  return ctrl;
}

IAudioPlayer* AudioManager::Play(AudioItem* item, KestoEngine::Transform* transform) {
  IAudioController* ctrl = Begin(item);
  ctrl->SetTransform(transform);
  ctrl->Play();
  return ctrl;
}

void AudioManager::StopAll() {
  if (!InstanceExisted()) return;
  auto& list = Instance()->controllers;
  // Stopped plays remain in the list, because a fade-out still needs updates; OnUpdate removes
  // them once they no longer play.
  for (size_t i = 0; i < list.size(); ++i) Ref<IAudioController>(list[i])->Stop();
}

void AudioManager::PlayAndForget(AudioItem*) {}
void AudioManager::PlayAndForget(AudioItem*, const KestoEngine::Vector3&) {}
void AudioManager::PlayAndForget(const std::string&, const std::string&) {}
void AudioManager::PlayAndForget(const AssetID&) {}
void AudioManager::PlayAndForget(const std::string&, const std::string&, KestoEngine::Transform*) {}
void AudioManager::PlayAndForget(const AssetID&, KestoEngine::Transform*) {}

}  // namespace Corvath
