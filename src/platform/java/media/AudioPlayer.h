// Plays an audio file or URI through the library and reports its end. One listener, registered
// when the class is first used; each Play overwrites the completion slot, which is read when
// the answer is dispatched.
#pragma once

#include "kesto/base/Callback.h"
#include "platform/java/NativeClass.h"

namespace Corvath {

class AudioPlayer {
 public:
  static void Play(const NullableText& uri, KestoEngine::Action complete);
  static void Stop();
};

}  // namespace Corvath
