// The engine's reflection probe, as far as scripts reach it: its box size.
#include "kesto/gfx/lighting/ReflectionProbe.h"
#include "script/registry/LuaBinder.h"
#include "tolk/binding/Binder.h"

namespace Corvath {

using namespace KestoEngine;

void RegisterReflectionProbeTable(tolk::Binder& b) {
  b.Class<ReflectionProbe, Behaviour>("ReflectionProbe", "KestoEngine.ReflectionProbe")
      .Constructor<&tolk::bind::New<ReflectionProbe>>()
      .Equality()
      .Variable<&ReflectionProbe::size>("size");
}

}  // namespace Corvath
