// Paces real frames to the engine's target frame rate (Application::TargetFrameRate, which the
// scripts set through the platform layer). Each frame is due one interval after the one before;
// a frame that ran late moves the schedule on rather than making the next ones hurry. A run with
// a fixed frame step does not pace at all: its frames don't wait.
#pragma once

#include <chrono>
#include <functional>

namespace RazEngine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // What the desktop platform runs at when the target is -1 or 0: frames a second.
  static constexpr int kPlatformFrameRate = 60;

  // `now` and `sleepUntil` are the clock; tests give their own.
  FramePacer(std::function<Clock::time_point()> now = &Clock::now,
             std::function<void(Clock::time_point)> sleepUntil = {});

  // The time between frames at `fps` frames a second; -1, 0 or less mean the platform's rate.
  static Clock::duration Interval(int fps);
  // Waits until the next frame is due at `fps`. Seconds since the previous call (0 the first
  // time), which a paused program counts on its input script's clock.
  double Wait(int fps);

 private:
  std::function<Clock::time_point()> now_;
  std::function<void(Clock::time_point)> sleepUntil_;
  Clock::time_point next_{}, last_{};
  bool started_ = false;
};

}  // namespace RazEngine
