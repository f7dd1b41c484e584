#include "platform/sound/IAudioController.h"

namespace Corvath {

AudioDummyController* AudioDummyController::Default() {
  // Kept for the whole process: every refused play hands it out.
  static const KestoEngine::Ref<AudioDummyController> instance =
      KestoEngine::MakeRef<AudioDummyController>();
  return instance.get();
}

}  // namespace Corvath
