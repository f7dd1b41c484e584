// The base of the engine's own objects: scene objects, components and assets. Unlike plain
// objects, their life can end by destruction; scripts then see them as gone.
#pragma once

#include "kesto/base/Object.h"

namespace KestoEngine {

class EngineObject : public Object {
  KESTO_TYPE(EngineObject, Object)

 public:
  // How Destroy ends an object that is neither a scene object nor a component (an asset).
  virtual void DestroyNow() { EndLife(); }

 protected:
  EngineObject() = default;
};

}  // namespace KestoEngine
