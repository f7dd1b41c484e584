// The frame: the fixed order in which the engine calls components, routines and the work other
// engine parts plug in. Inside a phase, components run by their class's priority (lower
// first), then in the order they joined.
//
//   input and UI events; fixed steps (components, then physics and trigger events); work after
//   the fixed steps (interpolated bodies); first-frame calls; updates; routines; tweens,
//   animators and timelines; late updates; particles; UI layout and meshes; rendering;
//   end-of-frame routines; deferred destroys and scene loads; end-of-frame work (stored
//   settings).
//
// Each frame's time by phase goes to FrameTimes.
#pragma once

#include <cstdint>
#include <functional>

#include "kesto/base/Callback.h"

namespace KestoEngine {

class Component;

enum class FramePhase : uint8_t {
  Input,
  FixedStep,        // once per fixed step, after the components' fixed calls
  AfterFixedSteps,  // once a frame, after its fixed steps (if any), before first-frame calls
  Animate,          // tweens, animators, timelines
  Particles,
  UILayout,
  Render,
  EndOfFrame,  // after deferred destroys and scene loads
  Count
};

// The clocks of one frame, computed by the caller (the engine's time keeping).
struct FrameClock {
  double time = 0;          // game time, scaled
  double unscaledTime = 0;  // game time, unscaled
  double realTime = 0;      // real time since start-up
  int fixedSteps = 0;       // fixed steps to run in this frame
};

class FrameLoop {
 public:
  // Runs one whole frame on the engine's clocks (Time): the fixed steps that are due, then the
  // rest; stored settings changed in the frame reach the disk at its end.
  static void Tick();
  // Runs one whole frame on the given clocks (tests drive time this way).
  static void RunFrame(const FrameClock& clock);

  // Plugs work into a phase; lower order runs first. Returns an id for RemoveWork.
  static int AddWork(FramePhase phase, int order, std::function<void()> work);
  static void RemoveWork(int id);

  // Sent to every active and enabled component with the hook. Focus goes out only when it
  // changes (the window and a pause may both report one loss); the app starts focused.
  static void SendFocus(bool focused);
  static void SendPause(bool paused);
  static void SendQuit();

  // Components listed in each phase (for tests and the debug overlay).
  static size_t Listed(int phase);
  // Drops every listing and plugged work (engine shutdown).
  static void Reset();

 private:
  friend class Lifecycle;
  friend struct FrameLoopAccess;
  static void RunRest(double time);
  static void List(Component* c);
  static void Unlist(Component* c);
  static void QueueFirstFrame(Component* c);
};

}  // namespace KestoEngine
