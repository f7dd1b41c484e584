/*
 * Counts draw calls by pass in an open row and moves that row into a ring when the next frame
 * begins. Scope decides which pass Count1 charges. Summarize reads only finished rows, so the
 * frame in progress is not part of its figures.
 */
#include "kesto/gfx/device/DrawCounts.h"

#include <fmt/format.h>

#include <algorithm>

#include "kesto/base/Shutdown.h"

namespace KestoEngine {

namespace {

using Row = std::array<int32_t, DrawCounts::Count>;

struct State {
  std::array<Row, DrawCounts::kKept> rows{};  // row `kept % kKept` is the next to fill
  Row open{};
  DrawCounts::Pass pass = DrawCounts::Other;
  bool isOpen = false;
  int64_t kept = 0;
};

State& S() {
  static State s;
  static const bool registered = [] {
    Shutdown::Register([] { DrawCounts::Reset(); });
    return true;
  }();
  (void)registered;
  return s;
}

}  // namespace

// The old pass is saved before the new one is set, so nested scopes unwind in order.
DrawCounts::Scope::Scope(Pass pass) noexcept : before_(S().pass) { S().pass = pass; }
DrawCounts::Scope::~Scope() { S().pass = before_; }

void DrawCounts::BeginFrame() noexcept {
  State& s = S();
  // The first call has no open row to keep. The count keeps growing and its remainder picks the
  // slot: at 1024 kept rows, the next goes into slot 0, over the oldest.
  if (s.isOpen) s.rows[static_cast<size_t>(s.kept++ % kKept)] = s.open;
  s.open = {};
  s.pass = Other;
  s.isOpen = true;
}

void DrawCounts::Count1() noexcept { ++S().open[S().pass]; }

DrawCounts::Summary DrawCounts::Summarize(int frames) {
  const State& s = S();
  Summary out;
  // Limits the request to between one frame and what the ring holds: asking for 0 means 1, and
  // asking for 60 with 5 kept gives 5.
  out.frames = static_cast<int>(std::min<int64_t>({std::max(frames, 1), s.kept, kKept}));
  for (int f = 0; f < out.frames; ++f) {
    // Walks back from the newest row; with 1025 kept, it reads slot 0 and then slot 1023.
    const Row& row = s.rows[static_cast<size_t>((s.kept - 1 - f) % kKept)];
    for (int p = 0; p < Count; ++p) {
      out.mean[static_cast<size_t>(p)] += row[static_cast<size_t>(p)];
      out.max[static_cast<size_t>(p)] =
          std::max<int64_t>(out.max[static_cast<size_t>(p)], row[static_cast<size_t>(p)]);
    }
  }
  // With nothing kept, returning here avoids dividing zero by zero.
  if (out.frames == 0) return out;
  // The means held sums until now.
  for (double& m : out.mean) {
    m /= out.frames;
    out.meanTotal += m;
  }
  return out;
}

std::string DrawCounts::Format(const Summary& s) {
  std::string out = fmt::format("draws a frame, by pass, over {} frames:\n", s.frames);
  out += fmt::format("  {:<12} {:>9} {:>7}\n", "pass", "mean", "most");
  for (int p = 0; p < Count; ++p)
    out += fmt::format("  {:<12} {:>9.1f} {:>7}\n", Name(static_cast<Pass>(p)),
                       s.mean[static_cast<size_t>(p)], s.max[static_cast<size_t>(p)]);
  // Has no "most" figure, as each pass may peak in a different frame.
  out += fmt::format("  {:<12} {:>9.1f}\n", "whole frame", s.meanTotal);
  return out;
}

const char* DrawCounts::Name(Pass pass) {
  static constexpr const char* kNames[Count] = {"main",      "cascade 1",  "cascade 2", "cascade 3",
                                                "cascade 4", "reflection", "UI",        "other"};
  return pass < Count ? kNames[pass] : "?";
}

void DrawCounts::Reset() noexcept {
  State& s = S();
  // Also closes the open row, so the next BeginFrame keeps nothing from before.
  s = State{};
}

}  // namespace KestoEngine
