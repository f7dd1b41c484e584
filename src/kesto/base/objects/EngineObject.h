// The base of the engine's own objects: scene objects, components and assets. Unlike plain
// objects, their life can end by destruction; scripts then see them as gone.
#pragma once

#include "kesto/base/objects/Object.h"

namespace KestoEngine {

class EngineObject : public Object {
  KESTO_TYPE(EngineObject, Object)

 public:
  // How Destroy ends an object that is neither a scene object nor a component (an asset).
  virtual void DestroyNow() { EndLife(); }
  // False when the engine holds nothing behind the object: its life has ended, or it is a
  // component that a script made on its own and that is on no scene object. Scripts see such
  // an object as null: it compares equal to nil and to destroyed objects.
  virtual bool Exists() const noexcept { return !IsDestroyed(); }
  // "name (Type)".
  std::string ToString() const override;

 protected:
  EngineObject() = default;
};

}  // namespace KestoEngine
