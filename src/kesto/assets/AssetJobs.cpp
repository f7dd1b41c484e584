#include "kesto/assets/AssetJobs.h"

#include <vector>

#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace KestoEngine {
namespace {

// After the input events, so that results arrive before the frame's updates and routines.
constexpr int kOrder = 1000;

struct JobState {
  std::vector<AssetJobs::Step> jobs;
  int workId = -1;  // the frame work that steps the jobs; -1 when not plugged in
};

JobState& S() {
  static JobState state;
  static const bool registered = [] {
    Shutdown::Register([] {
      FrameLoop::RemoveWork(state.workId);
      state.workId = -1;
      state.jobs.clear();
    });
    return true;
  }();
  (void)registered;
  return state;
}

void RunSteps() {
  // Steps may queue new jobs (a completion callback starting the next load): those wait for
  // the next frame.
  std::vector<AssetJobs::Step> running = std::move(S().jobs);
  S().jobs.clear();
  std::vector<AssetJobs::Step> unfinished;
  for (auto& step : running) {
    bool done = true;
    try {
      done = step();
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
    if (!done) unfinished.push_back(std::move(step));
  }
  auto& jobs = S().jobs;
  jobs.insert(jobs.begin(), std::make_move_iterator(unfinished.begin()),
              std::make_move_iterator(unfinished.end()));
}

}  // namespace

void AssetJobs::Add(Step step) {
  auto& s = S();
  s.jobs.push_back(std::move(step));
  if (s.workId < 0) s.workId = FrameLoop::AddWork(FramePhase::Input, kOrder, RunSteps);
}

size_t AssetJobs::Pending() { return S().jobs.size(); }

}  // namespace KestoEngine
