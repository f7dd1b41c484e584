/*
 * Keeps the list of enabled reflection probes and tells the `changed` handler after each addition
 * or removal, so a handler that reads All sees the list already updated.
 */
#include "kesto/gfx/lighting/ReflectionProbe.h"

#include <algorithm>

namespace KestoEngine {

KESTO_DEFINE_TYPE(ReflectionProbe)

ReflectionProbeChanged ReflectionProbe::changed;

namespace {
std::vector<ReflectionProbe*>& Enabled() {
  static std::vector<ReflectionProbe*> probes;
  return probes;
}
}  // namespace

void ReflectionProbe::Describe(Fields<ReflectionProbe>& fields) {
  fields.Add("size", &ReflectionProbe::size, "the box's extent, world units");
}

const std::vector<ReflectionProbe*>& ReflectionProbe::All() { return Enabled(); }

void ReflectionProbe::OnEnable() {
  Enabled().push_back(this);
  // Calling a local copy lets the handler reassign `changed` while it is running.
  ReflectionProbeChanged keep = changed;
  if (keep) keep(this, ReflectionProbeEvent::ReflectionProbeAdded);
}

void ReflectionProbe::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  ReflectionProbeChanged keep = changed;
  if (keep) keep(this, ReflectionProbeEvent::ReflectionProbeRemoved);
}

}  // namespace KestoEngine
