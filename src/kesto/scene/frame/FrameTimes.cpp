/*
 * Charges the time between two clock stamps to the phase named at the second stamp, once in real
 * time and once in the thread's processor time. BeginFrame opens a row, Mark adds to it, and the
 * next BeginFrame moves it into a ring, which Summarize reads and Format prints. All of them share
 * one State. The processor stamps come from the calling thread, so BeginFrame and Mark have to run
 * on the same thread for their differences to mean anything.
 */
#include "kesto/scene/frame/FrameTimes.h"

#include <fmt/format.h>

#include <time.h>

#include <algorithm>
#include <chrono>

#include "kesto/base/Shutdown.h"

namespace KestoEngine {

namespace {

using Clock = std::chrono::steady_clock;

// Seconds of the thread's own processor time.
double ThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

using Row = std::array<float, FrameTimes::Count>;

struct State {
  // Seconds a phase, a row a frame; row `kept % kKept` is the next to fill.
  std::array<Row, FrameTimes::kKept> rows{}, cpuRows{};
  // The frame being measured; Summarize does not see it until the next BeginFrame moves it into
  // the ring.
  Row open{}, openCpu{};
  Clock::time_point last;
  double lastCpu = 0;
  bool isOpen = false;
  // Counts every row kept since the last Reset and is not capped at kKept; only the index taken
  // from it wraps.
  int64_t kept = 0;
};

State& S() {
  static State s;
  static const bool registered = [] {
    Shutdown::Register([] { FrameTimes::Reset(); });
    return true;
  }();
  (void)registered;
  return s;
}

// Needs n of at least 1 and reorders the first n values. After nth_element the values before `mid`
// are no larger than it, so for an even n the lower middle is their maximum: 4, 1, 3, 2 gives mid
// 3 and lower 2, hence 2.5.
double Median(std::array<double, FrameTimes::kKept>& v, int n) {
  auto mid = v.begin() + n / 2;
  std::nth_element(v.begin(), mid, v.begin() + n);
  if (n % 2) return *mid;
  return (*mid + *std::max_element(v.begin(), mid)) / 2;
}

}  // namespace

void FrameTimes::BeginFrame() {
  State& s = S();
  // Closing the row here rather than after the last phase lets a Present mark made after the frame
  // loop still count for its frame.
  if (s.isOpen) {
    const auto at = static_cast<size_t>(s.kept++ % kKept);
    s.rows[at] = s.open;
    s.cpuRows[at] = s.openCpu;
  }
  s.open.fill(0);
  s.openCpu.fill(0);
  s.isOpen = true;
  s.last = Clock::now();
  s.lastCpu = ThreadCpu();
}

void FrameTimes::Mark(Phase phase) {
  State& s = S();
  if (!s.isOpen) return;
  const Clock::time_point now = Clock::now();
  const double cpu = ThreadCpu();
  // Adds rather than assigns, so a phase marked twice in a frame gets the sum of both stretches.
  s.open[phase] += std::chrono::duration<float>(now - s.last).count();
  s.openCpu[phase] += static_cast<float>(cpu - s.lastCpu);
  s.last = now;
  s.lastCpu = cpu;
}

FrameTimes::Summary FrameTimes::Summarize(int frames) {
  State& s = S();
  Summary out;
  // With 2000 rows kept, asking for 5000 gives 1024 and asking for 0 gives 1.
  out.frames = static_cast<int>(std::min<int64_t>({std::max(frames, 1), s.kept, kKept}));
  // Leaves all figures at zero; going on would divide by zero and take a median of nothing.
  if (out.frames == 0) return out;
  // Row i of the last `frames`, newest first.
  auto at = [&](int i) { return static_cast<size_t>((s.kept - 1 - i) % kKept); };
  static std::array<double, kKept> values;  // scratch, so that a summary allocates nothing
  // Phase p, or with p == Count the whole frame.
  auto value = [&](const Row& row, int p) {
    double v = 0;
    if (p < Count) {
      v = row[static_cast<size_t>(p)];
    } else {
      for (float x : row) v += x;
    }
    return v * 1000;
  };
  // The extra round at Count sums each frame's row first, so the total's median is that of whole
  // frames, not the sum of the phase medians.
  for (int p = 0; p <= Count; ++p) {
    double sum = 0, cpu = 0, most = 0;
    for (int i = 0; i < out.frames; ++i) {
      const double v = value(s.rows[at(i)], p);
      values[static_cast<size_t>(i)] = v;
      sum += v;
      cpu += value(s.cpuRows[at(i)], p);
      most = std::max(most, v);
    }
    const double median = Median(values, out.frames);
    if (p == Count) {
      out.meanTotal = sum / out.frames;
      out.medianTotal = median;
      out.cpuMeanTotal = cpu / out.frames;
    } else {
      const auto i = static_cast<size_t>(p);
      out.mean[i] = sum / out.frames;
      out.median[i] = median;
      out.max[i] = most;
      out.cpuMean[i] = cpu / out.frames;
    }
  }
  return out;
}

const char* FrameTimes::Name(Phase phase) {
  static constexpr const char* kNames[Count] = {"input and UI events",
                                                "fixed steps",
                                                "first-frame calls",
                                                "updates",
                                                "routines",
                                                "animation",
                                                "late updates",
                                                "particles",
                                                "UI layout, meshes",
                                                "render",
                                                "end-of-frame",
                                                "destroys, loads",
                                                "present"};
  return phase < Count ? kNames[phase] : "?";
}

std::string FrameTimes::Format(const Summary& s) {
  std::string out = fmt::format("main thread, ms a frame over the last {} frames:\n", s.frames);
  out += fmt::format("  {:<20} {:>8} {:>8} {:>8} {:>8}\n", "phase", "mean", "median", "max", "cpu");
  for (int p = 0; p < Count; ++p) {
    const auto i = static_cast<size_t>(p);
    out += fmt::format("  {:<20} {:>8.3f} {:>8.3f} {:>8.3f} {:>8.3f}\n",
                       Name(static_cast<Phase>(p)), s.mean[i], s.median[i], s.max[i], s.cpuMean[i]);
  }
  out += fmt::format("  {:<20} {:>8.3f} {:>8.3f} {:>8} {:>8.3f}\n", "whole frame", s.meanTotal,
                     s.medianTotal, "", s.cpuMeanTotal);
  return out;
}

int64_t FrameTimes::Kept() { return S().kept; }

// The ring's rows may stay as they are, because Summarize reads no further back than `kept`. Marks
// are ignored until the next BeginFrame.
void FrameTimes::Reset() {
  State& s = S();
  s.kept = 0;
  s.isOpen = false;
  s.open.fill(0);
  s.openCpu.fill(0);
}

}  // namespace KestoEngine
