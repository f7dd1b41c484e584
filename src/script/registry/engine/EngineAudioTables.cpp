// KestoEngine: audio sources, clips made by scripts, the audio behaviour base, and mixers'
// exposed volumes.
#include <string>

#include "kesto/audio/AudioBehaviour.h"
#include "kesto/audio/AudioClip.h"
#include "kesto/audio/AudioMixer.h"
#include "kesto/audio/AudioSource.h"
#include "script/registry/Wraps.h"
#include "tolk/binding/Binder.h"

namespace Corvath {

using namespace KestoEngine;

// Registers the audio tables: sources, clips that scripts can generate, the behaviour base and the
// mixer. AudioSource derives from AudioBehaviour, which in turn derives from Behaviour. Three of
// the tables go into the module that is already open, while the mixer's function opens a nested
// one for itself and closes it again.
void KestoEngine_AudioSourceWrap::Register(tolk::Binder& b) {
  b.Class<AudioSource, AudioBehaviour>("AudioSource", "KestoEngine.AudioSource")
      .Function<[](AudioSource& s) { s.Play(); },
                [](AudioSource& s, uint64_t delaySamples) { s.Play(delaySamples); }>("Play",
                                                                                     {"delay"})
      .Constructor<&tolk::bind::New<AudioSource>>()
      .Equality();
}

// The Create forms are told apart by their argument count, 5, 6 or 7, so a position setter can be
// passed only together with a reader. The delegates arrive by value and are moved into the clip's
// Create. The two callback types are also registered by name at the end of the chain.
void KestoEngine_AudioClipWrap::Register(tolk::Binder& b) {
  using C = AudioClip;
  b.Class<C, EngineObject>("AudioClip", "KestoEngine.AudioClip")
      .Function<[](std::string name, int32_t lengthSamples, int32_t channels, int32_t frequency,
                   bool stream) {
        return C::Create(std::move(name), lengthSamples, channels, frequency, stream);
      },
                [](std::string name, int32_t lengthSamples, int32_t channels, int32_t frequency,
                   bool stream, C::SampleReader reader) {
                  return C::Create(std::move(name), lengthSamples, channels, frequency, stream,
                                   std::move(reader));
                },
                [](std::string name, int32_t lengthSamples, int32_t channels, int32_t frequency,
                   bool stream, C::SampleReader reader, C::PositionSetter setter) {
                  return C::Create(std::move(name), lengthSamples, channels, frequency, stream,
                                   std::move(reader), std::move(setter));
                }>("Create",
                   {"name", "lengthSamples", "channels", "frequency", "stream", "reader", "setter"})
      .Equality()
      .CallbackConstructor<C::SampleReader>("SampleReader")
      .CallbackConstructor<C::PositionSetter>("PositionSetter");
}

void KestoEngine_AudioBehaviourWrap::Register(tolk::Binder& b) {
  b.Class<AudioBehaviour, Behaviour>("AudioBehaviour", "KestoEngine.AudioBehaviour")
      .Constructor<&tolk::bind::New<AudioBehaviour>>()
      .Equality();
}

void KestoEngine_AudioWrap::Register(tolk::Binder& b) {
  // Opens a nested module, so the mixer's table is written into "Audio" and not beside the other
  // tables.
  b.BeginModule("Audio");
  b.Class<AudioMixer, EngineObject>("AudioMixer", "KestoEngine.Audio.AudioMixer")
      .Function<&AudioMixer::SetFloat>("SetFloat", {"name", "value"})
      .Function<&AudioMixer::GetFloat>("GetFloat", {"name", "value"})
      .Equality();
  // Must match the BeginModule above. Without it, tables registered afterwards would still go into
  // "Audio".
  b.EndModule();
}

}  // namespace Corvath
