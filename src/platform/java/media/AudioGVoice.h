// Voice chat through the library's voice service: set-up, recording a voice message, playing
// one. One listener, registered when the class is first used; each operation that expects an
// answer overwrites its slots, and the error slot is shared, so an error goes to whichever of
// InitFeesVoice, StopRecorder and StartPlay was called last.
#pragma once

#include "kesto/base/Callback.h"
#include "platform/java/NativeClass.h"

namespace Corvath {

class AudioGVoice {
 public:
  // (success, id or error code, message).
  using Complete = KestoEngine::ActionOf<bool, NullableText, NullableText>;

  static void InitFeesVoice(const NullableText& appID, const NullableText& appKey,
                            const NullableText& openID, const NullableText& ServerInfo,
                            int32_t Language, Complete complete);
  static void StartRecorder();
  static bool StartRecorder2();
  static void StopRecorder(Complete complete);
  static void StartPlay(const NullableText& fileID, Complete complete);
  static void StopPlay();
};

}  // namespace Corvath
