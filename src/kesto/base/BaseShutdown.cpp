// The base's process-wide state ends with the engine.
#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/StoredSettings.h"
#include "kesto/base/Time.h"
#include "kesto/base/maths/Random.h"

namespace KestoEngine {
namespace {
const bool registered = [] {
  Shutdown::Register([] {
    StoredSettings::Reset();
    Random::Reset();
    Time::Reset();
    // The game root narrows the filter or turns the log off; the next start begins with all of
    // it. The sink stays: whoever installed it puts the previous one back.
    Log::SetFilter(LogLevel::Info);
    Log::SetEnabled(true);
  });
  return true;
}();
}  // namespace
}  // namespace KestoEngine
