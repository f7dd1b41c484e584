// Records from the microphone through the library and reports the outcome (status, error code,
// message). One listener, registered when the class is first used; each start overwrites the
// completion slot.
#pragma once

#include "kesto/base/Callback.h"
#include "platform/java/NativeClass.h"

namespace Corvath {

class AudioRecorder {
 public:
  using Complete = KestoEngine::ActionOf<bool, int32_t, NullableText>;
  static bool Start(Complete complete);
  static NullableText Stop();
  static bool StartRecorder(Complete complete);
  static void StopRecorder();
};

}  // namespace Corvath
