// The engine's clocks, process-wide. Real time runs from start-up; unscaled time advances by each
// frame's real delta; scaled time ("time") by the delta clamped to the maximum delta time and
// multiplied by the time scale; fixed time by whole fixed steps that catch up with scaled time.
// In stepped mode (--fixed-dt) every clock, real time too, advances by the same amount each
// frame, so a run with a fixed step and a seed repeats exactly.
//
// The frame loop calls BeginFrame() once at the top of each frame, then runs its fixed phase as
//   while (Time::BeginFixedStep()) { ...fixed-step hooks and physics... }
// While a fixed step runs, Now() and DeltaTime() read as fixed time and the fixed step, the way
// fixed-step code expects.
//
// Times are seconds in double, so that a long session keeps its resolution; deltas and scales
// are float seconds.
#pragma once

#include <cstdint>
#include <optional>

namespace KestoEngine {

class Time {
 public:
  // ---- what game code reads --------------------------------------------------------------
  // Scaled time at the start of this frame (fixed time inside a fixed step).
  static double Now();
  // Scaled seconds since the previous frame (the fixed step inside a fixed step).
  static float DeltaTime();
  static double UnscaledTime();
  static float UnscaledDeltaTime();
  // Real seconds since start-up, read afresh at each call; in stepped mode it moves only when a
  // frame begins.
  static double RealtimeSinceStartup();
  static double FixedTime();
  static float FixedDeltaTime();
  // Scaled seconds since MarkLevelLoaded() (since start-up before the first load).
  static double TimeSinceLevelLoad();
  // Frames begun since start-up: 1 during the first frame, 0 before it.
  static int64_t FrameCount();
  static bool InFixedStep();

  // Multiplies the scaled clocks; 0 pauses them (and stops fixed steps). 0 to 100; anything
  // else (NaN too) throws ArgumentRangeException.
  static float TimeScale();
  static void SetTimeScale(double scale);
  // The most a frame's delta may count for the scaled clocks, so a stall does not make the fixed
  // phase run dozens of steps. Seconds, above 0 (else ArgumentException); 1/3 at start-up.
  static float MaximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  // Seconds, above 0 (else ArgumentException); 0.02 at start-up.
  static void SetFixedDeltaTime(float seconds);

  // ---- what the frame loop and the app call ----------------------------------------------
  // Stepped mode: every frame advances every clock by step seconds (above 0, else
  // ArgumentException); real time then reads as the time of the last frame's start (0 before
  // the first) plus frames × step. nullopt returns to real time, which continues from where the
  // stepped clock stood.
  static void SetFrameStep(std::optional<float> step);
  static std::optional<float> FrameStep();
  // Starts a frame: advances the frame count and the frame clocks.
  static void BeginFrame();
  // Starts the next fixed step when one is due and returns true; returns false (and leaves the
  // fixed step) once fixed time has caught up with scaled time.
  static bool BeginFixedStep();
  // Called when a scene load completes.
  static void MarkLevelLoaded();
  // Back to the start-up state, real time restarting at 0; kesto's shutdown calls it.
  static void Reset();
};

}  // namespace KestoEngine
