#include "platform/sound/IAudioController.h"

namespace Corvath {

KESTO_DEFINE_TYPE(IAudioPlayer)
KESTO_DEFINE_TYPE(IAudioController)
KESTO_DEFINE_TYPE(AudioDummyController)

AudioDummyController* AudioDummyController::Default() {
  // Kept for the whole process: every refused play hands it out.
  static const KestoEngine::Ref<AudioDummyController> instance =
      KestoEngine::MakeRef<AudioDummyController>();
  return instance.get();
}

}  // namespace Corvath
