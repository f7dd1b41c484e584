// The ears: the active listener's transform places and turns them. Without one they sit at the
// world origin, facing +Z.
#pragma once

#include "kesto/audio/AudioBehaviour.h"

namespace KestoEngine {

class AudioListener : public AudioBehaviour {
  KESTO_TYPE(AudioListener, AudioBehaviour)

 public:
  AudioListener() = default;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace KestoEngine
