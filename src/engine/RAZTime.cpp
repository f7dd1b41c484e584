/*
 * Caches one real-time reading per tick: CountTick moves the counter, and the next GetFrameTime
 * sees the mismatch and reads again.
 */
#include "engine/RAZTime.h"

#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"

namespace RazEngine::Modules {

int32_t RAZTime::frameCount = 0;
int32_t RAZTime::realtimeSinceStartupInFrame = 0;
float RAZTime::realtimeSinceStartup = 0;
const bool RAZTime::registered = [] {
  KestoEngine::Shutdown::Register(&RAZTime::Reset);
  return true;
}();

float RAZTime::GetFrameTime() {
  // Both counters start at 0, so before the first tick this returns the initial 0 without reading
  // the clock.
  if (frameCount == realtimeSinceStartupInFrame) return realtimeSinceStartup;
  realtimeSinceStartupInFrame = frameCount;
  realtimeSinceStartup = static_cast<float>(KestoEngine::Time::RealtimeSinceStartup());
  return realtimeSinceStartup;
}

void RAZTime::CountTick() noexcept {
  // Unsigned addition avoids signed overflow, which is undefined.
  frameCount = static_cast<int32_t>(static_cast<uint32_t>(frameCount) + 1u);
}

void RAZTime::Reset() noexcept {
  frameCount = 0;
  realtimeSinceStartupInFrame = 0;
  realtimeSinceStartup = 0;
}

}  // namespace RazEngine::Modules
