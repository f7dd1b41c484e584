// The base's process-wide state ends with the engine.
#include "kesto/base/Random.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/StoredSettings.h"
#include "kesto/base/Time.h"

namespace KestoEngine {
namespace {
const bool registered = [] {
  Shutdown::Register([] {
    StoredSettings::Reset();
    Random::Reset();
    Time::Reset();
  });
  return true;
}();
}  // namespace
}  // namespace KestoEngine
