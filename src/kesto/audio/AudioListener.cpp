/*
 * Enters a listener in the audio system when it is enabled and takes it out when disabled or
 * destroyed.
 */
#include "kesto/audio/AudioListener.h"

#include "kesto/audio/AudioSystem.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(AudioBehaviour)
KESTO_DEFINE_TYPE(AudioListener)

void AudioListener::OnEnable() { AudioSystem::AddListener(this); }
void AudioListener::OnDisable() { AudioSystem::RemoveListener(this); }
void AudioListener::OnDestroy() { AudioSystem::RemoveListener(this); }

}  // namespace KestoEngine
