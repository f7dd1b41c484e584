#include "engine/FramePacer.h"

#include <algorithm>
#include <thread>

namespace RazEngine {

FramePacer::FramePacer(std::function<Clock::time_point()> now,
                       std::function<void(Clock::time_point)> sleepUntil)
    : now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {
  if (!sleepUntil_) sleepUntil_ = [](Clock::time_point t) { std::this_thread::sleep_until(t); };
}

FramePacer::Clock::duration FramePacer::Interval(int fps) {
  const int rate = fps > 0 ? fps : kPlatformFrameRate;
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

double FramePacer::Wait(int fps) {
  const Clock::duration interval = Interval(fps);
  if (!started_) {
    started_ = true;
    next_ = last_ = now_();
  }
  sleepUntil_(next_);
  const Clock::time_point now = now_();
  // Late by more than a frame (a stall): the frame after this one may start at once, and the
  // schedule goes on from there, with no burst to make up the frames missed.
  next_ = std::max(next_ + interval, now);
  const double seconds = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return seconds;
}

}  // namespace RazEngine
