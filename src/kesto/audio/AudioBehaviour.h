// The base of the audio components: a behaviour that sounds or hears.
#pragma once

#include "kesto/scene/Component.h"

namespace KestoEngine {

class AudioBehaviour : public Behaviour {
  KESTO_TYPE(AudioBehaviour, Behaviour)

 protected:
  AudioBehaviour() = default;
};

}  // namespace KestoEngine
