// How long the main thread spends in each phase of the frame, over the last frames. The frame loop
// stamps the steady clock and the thread's processor clock at each phase's end and charges the
// time since the previous stamp to that phase; the caller that presents the picture stamps
// `Present` after it. Real time beyond processor time is time the thread waited (on the graphics
// driver's threads, mostly). A frame's row is kept when the next frame begins, in a ring of the
// last kKept frames, so recording allocates nothing and costs two clock reads a phase.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace KestoEngine {

class FrameTimes {
 public:
  enum Phase : uint8_t {
    Input,             // input and UI events
    FixedSteps,        // every fixed step of the frame, and the work after them
    FirstFrames,       // first-frame calls
    Updates,           // components' updates
    Routines,          // timed routines
    Animate,           // tweens, animators, timelines
    LateUpdates,       // late updates
    Particles,         //
    UILayout,          // UI layout and meshes
    Render,            // the render pipeline
    EndOfFrame,        // end-of-frame routines
    DestroysAndLoads,  // deferred destroys, scene loads, end-of-frame work
    Present,           // the caller's presenting of the picture
    Count
  };
  static constexpr int kKept = 1024;

  // Per phase, milliseconds a frame: real time, and the thread's processor time.
  struct Summary {
    int frames = 0;
    std::array<double, Count> mean{}, median{}, max{}, cpuMean{};
    double meanTotal = 0, medianTotal = 0, cpuMeanTotal = 0;  // of the frames' sums
  };

  // Keeps the open frame's row (if any) and opens a new one, stamping the clock.
  static void BeginFrame();
  // Charges the time since the last stamp of the open frame to `phase`; nothing without one.
  static void Mark(Phase phase);

  // Over the last `frames` kept frames (fewer when fewer were kept; at least one asked).
  static Summary Summarize(int frames);
  // The summary as a table a person reads: a line a phase, then the whole frame.
  static std::string Format(const Summary& s);
  static const char* Name(Phase phase);
  // Frames kept since start-up or the last Reset.
  static int64_t Kept();
  static void Reset();
};

}  // namespace KestoEngine
