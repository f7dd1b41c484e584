// An object a timed routine can wait on, a script's or the engine's: the routine polls
// KeepWaiting once a frame, in the routine phase, and goes on in the frame it turns false.
#pragma once

#include "kesto/base/objects/Object.h"

namespace KestoEngine {

class WaitObject : public Object {
  KESTO_TYPE(WaitObject, Object)

 public:
  virtual bool KeepWaiting() const = 0;
};

}  // namespace KestoEngine
