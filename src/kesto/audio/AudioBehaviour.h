// The base of the audio components: a behaviour that sounds or hears.
#pragma once

#include "kesto/scene/Component.h"

namespace KestoEngine {

class AudioBehaviour : public Behaviour {
  KESTO_TYPE(AudioBehaviour, Behaviour)

 public:
  // A bare one sounds and hears nothing; scripts can make one like any component.
  AudioBehaviour() = default;
};

}  // namespace KestoEngine
