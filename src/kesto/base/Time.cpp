#include "kesto/base/Time.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

#include "kesto/base/ArgumentRange.h"
#include "kesto/base/Exceptions.h"
#include "kesto/base/NumberFormat.h"

namespace KestoEngine {
namespace {

using Clock = std::chrono::steady_clock;

struct Clocks {
  // Real time is realBase plus what the system clock has run since realMark.
  Clock::time_point realMark = Clock::now();
  double realBase = 0.0;
  double realAtLastFrame = 0.0;

  double unscaled = 0.0, scaled = 0.0, fixed = 0.0, levelLoaded = 0.0;
  float unscaledDelta = 0.0f, delta = 0.0f;
  float scale = 1.0f, maximumDelta = 1.0f / 3.0f, fixedDelta = 0.02f;
  int64_t frames = 0;
  bool inFixedStep = false;
  std::optional<float> step;  // stepped mode when set
};

Clocks& State() {
  static Clocks clocks;
  return clocks;
}

double ReadRealClock(const Clocks& c) {
  if (c.step) return c.realBase;
  return c.realBase + std::chrono::duration<double>(Clock::now() - c.realMark).count();
}

void RequirePositive(float seconds, const char* what) {
  if (!(seconds > 0.0f) || seconds == std::numeric_limits<float>::infinity())
    throw ArgumentException(std::string(what) + " must be a positive number of seconds, not " +
                            std::to_string(seconds));
}

}  // namespace

double Time::Now() {
  auto& c = State();
  return c.inFixedStep ? c.fixed : c.scaled;
}

float Time::DeltaTime() {
  auto& c = State();
  return c.inFixedStep ? c.fixedDelta : c.delta;
}

double Time::UnscaledTime() { return State().unscaled; }
float Time::UnscaledDeltaTime() { return State().unscaledDelta; }
double Time::RealtimeSinceStartup() { return ReadRealClock(State()); }
double Time::FixedTime() { return State().fixed; }
float Time::FixedDeltaTime() { return State().fixedDelta; }
double Time::TimeSinceLevelLoad() { return Now() - State().levelLoaded; }
int64_t Time::FrameCount() { return State().frames; }
bool Time::InFixedStep() { return State().inFixedStep; }
float Time::TimeScale() { return State().scale; }
float Time::MaximumDeltaTime() { return State().maximumDelta; }

void Time::SetTimeScale(double scale) {
  // Each frame runs as many fixed steps as the scaled time holds: past this a frame would run
  // thousands of them, and at the top of the float range it would never end. The error shows
  // the value as it was given, before any rounding to float.
  constexpr double kMaxScale = 100.0;
  if (!(scale >= 0.0 && scale <= kMaxScale))
    throw ArgumentRangeException("timeScale takes 0 to 100, not " + FormatNumber(scale, "G"));
  State().scale = static_cast<float>(scale);
}

void Time::SetMaximumDeltaTime(float seconds) {
  RequirePositive(seconds, "the maximum delta time");
  State().maximumDelta = seconds;
}

void Time::SetFixedDeltaTime(float seconds) {
  RequirePositive(seconds, "the fixed delta time");
  State().fixedDelta = seconds;
}

void Time::SetFrameStep(std::optional<float> step) {
  if (step) RequirePositive(*step, "the frame step");
  auto& c = State();
  // Stepped real time goes on from the start of the last frame (0 before the first), so that
  // it does not depend on how long start-up took; real time goes on from the stepped value.
  c.realBase = step && !c.step ? c.realAtLastFrame : ReadRealClock(c);
  c.realMark = Clock::now();
  c.step = step;
}

std::optional<float> Time::FrameStep() { return State().step; }

void Time::BeginFrame() {
  auto& c = State();
  ++c.frames;
  c.inFixedStep = false;
  double raw;
  if (c.step) {
    raw = *c.step;
    c.realBase += raw;
  } else {
    double now = ReadRealClock(c);
    raw = std::max(0.0, now - c.realAtLastFrame);
  }
  c.realAtLastFrame = ReadRealClock(c);
  c.unscaledDelta = static_cast<float>(raw);
  c.unscaled += c.unscaledDelta;
  c.delta = std::min(c.unscaledDelta, c.maximumDelta) * c.scale;
  c.scaled += c.delta;
}

bool Time::BeginFixedStep() {
  auto& c = State();
  double next = c.fixed + c.fixedDelta;
  c.inFixedStep = next <= c.scaled;
  if (c.inFixedStep) c.fixed = next;
  return c.inFixedStep;
}

void Time::MarkLevelLoaded() { State().levelLoaded = State().scaled; }

void Time::Reset() { State() = Clocks(); }

}  // namespace KestoEngine
