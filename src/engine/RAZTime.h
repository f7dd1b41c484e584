// The engine facade's frame counter and frame clock. Components that need a frame time read
// GetFrameTime, so real time is read at most once per engine tick, however many ask.
#pragma once

#include <cstdint>

namespace RazEngine {
class RAZEngine;
}

namespace RazEngine::Modules {

class RAZTime {
 public:
  // Seconds of real time since start-up, read at the first call after each engine tick and
  // returned unchanged until the next one. 0 before the first tick; while the engine is
  // stopped it keeps its last reading.
  static float GetFrameTime();
  // Engine ticks so far; it wraps past the largest int32 rather than overflowing.
  static int32_t FrameCount() noexcept { return frameCount; }

 private:
  friend class RazEngine::RAZEngine;
  static void CountTick() noexcept;
  // Back to 0 with the engine's shutdown.
  static void Reset() noexcept;
  static const bool registered;

  static int32_t frameCount;
  static int32_t realtimeSinceStartupInFrame;  // the frameCount of the last reading
  static float realtimeSinceStartup;           // the last reading, seconds
};

}  // namespace RazEngine::Modules
