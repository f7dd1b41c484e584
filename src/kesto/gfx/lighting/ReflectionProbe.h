// A reflection probe: the box around an object within which reflective surfaces are lit by what
// the probe sees. Code that keeps probes hears each one come and go.
#pragma once

#include <vector>

#include "kesto/base/Callback.h"
#include "kesto/base/maths/Vector.h"
#include "kesto/scene/Component.h"

namespace KestoEngine {

class ReflectionProbe;
enum class ReflectionProbeEvent { ReflectionProbeAdded = 0, ReflectionProbeRemoved = 1 };
using ReflectionProbeChanged = ActionOf<ReflectionProbe*, ReflectionProbeEvent>;

class ReflectionProbe final : public Behaviour {
  KESTO_TYPE(ReflectionProbe, Behaviour)

 public:
  ReflectionProbe() = default;
  static void Describe(Fields<ReflectionProbe>& fields);

  Vector3 size{10.0f};  // world units, centred on the object

  // The enabled probes, in the order they were enabled.
  static const std::vector<ReflectionProbe*>& All();
  // Called with each probe as it is enabled (added) and disabled (removed).
  static ReflectionProbeChanged changed;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::ReflectionProbeEvent, {"ReflectionProbeAdded", 0},
                 {"ReflectionProbeRemoved", 1})
