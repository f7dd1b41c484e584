/*
 * Hands out audio sources and takes them back for reuse. Allocate pops the most recently freed
 * source that still exists and creates a scene object only when none is left. Free strips the
 * source, deactivates its object and pushes it on the stack.
 */
#include "platform/sound/AudioSourcePool.h"

#include "kesto/audio/AudioMixer.h"
#include "kesto/scene/SceneObject.h"

namespace Corvath {

KESTO_DEFINE_TYPE(AudioSourcePool)

using KestoEngine::AudioSource;
using KestoEngine::SceneObject;

AudioSource* AudioSourcePool::Allocate(const std::string& name) {
  AudioSource* source = nullptr;
  while (!source && !cache_.empty()) {
    source = cache_.back().TryGet();
    cache_.pop_back();
  }
  SceneObject* object = nullptr;
  if (source) {
    object = source->GetSceneObject();
    object->SetName(name);
  } else {
    auto made = SceneObject::Create(name);
    object = made.get();
    source = object->AddComponent<AudioSource>();
  }
  object->GetTransform()->SetParent(usingRoot_.TryGet(), false);
  object->SetActive(true);
  return source;
}

void AudioSourcePool::Free(AudioSource* source) {
  if (!KestoEngine::Alive(source)) return;
  SceneObject* object = source->GetSceneObject();
  object->SetName("Free Audio Source");
  object->GetTransform()->SetParent(cacheRoot_.TryGet(), false);
  // Loop is not reset here or in Allocate, so whoever allocates a source sets it anew.
  source->SetClip(nullptr);
  source->SetOutputAudioMixerGroup(nullptr);
  object->SetActive(false);
  cache_.emplace_back(source);
}

}  // namespace Corvath
