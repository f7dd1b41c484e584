/*
 * Drives one frame: it runs registered work by phase, calls component hooks in priority order and
 * resumes routines between them. A component waits in the first-frame queue, gets its first-frame
 * hook once, and only then joins the fixed, update and late lists that its type asks for. Each
 * component stores its slot in those lists, so leaving needs no search. Tick takes its times and
 * fixed steps from Time, RunFrame from the clock it is given, and both finish in RunRest. All
 * lists live in one static state that has no locking.
 */
#include "kesto/scene/frame/FrameLoop.h"

#include <algorithm>
#include <vector>

#include "kesto/base/Log.h"
#include "kesto/base/StoredSettings.h"
#include "kesto/base/Time.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameTimes.h"
#include "kesto/scene/routines/Routine.h"

namespace KestoEngine {

// Reaches the private state of components for the loop below.
struct FrameLoopAccess {
  static void SetSlot(Component* c, int index, int32_t slot) { c->slots_[index] = slot; }
  static void FirstFrame(Component* c);
};

namespace {

enum ListIndex { kFixed = 0, kUpdate = 1, kLate = 2 };
// Indexed by ListIndex, as are State::lists and a component's slots_; the three must keep the same
// order.
constexpr uint32_t kListHooks[3] = {kHookFixedStep, kHookUpdate, kHookLateUpdate};

// The components of one phase with one priority, in the order they joined. Removal leaves a
// hole that is closed after the walk, so a walk never skips or repeats anyone.
struct Bucket {
  int priority;
  std::vector<Component*> items;
  size_t holes = 0;
};

struct PhaseList {
  std::vector<Bucket> buckets;  // sorted by priority
  // Counts nested walks, so that holes are closed only when the outermost one ends.
  int walking = 0;
};

struct Work {
  int id;
  int order;
  Action run;  // copying it to call it counts; it never allocates
};

struct State {
  PhaseList lists[3];
  std::vector<Handle<Component>> firstFrame;
  bool focused = true;  // the last focus sent
  std::vector<Work> work[static_cast<int>(FramePhase::Count)];
  int nextWorkId = 1;
};

State& S() {
  static State s;
  return s;
}

Bucket& BucketFor(PhaseList& list, int priority) {
  auto it = std::lower_bound(list.buckets.begin(), list.buckets.end(), priority,
                             [](const Bucket& b, int p) { return b.priority < p; });
  if (it == list.buckets.end() || it->priority != priority)
    it = list.buckets.insert(it, Bucket{priority, {}, 0});
  return *it;
}

// Closes the holes in place, keeps the order and rewrites the slots: [A, null, C] becomes [A, C]
// and C's slot goes from 2 to 1. During a walk this would shift entries under the loop index.
void Compact(Bucket& b, int index) {
  if (b.holes == 0) return;
  size_t out = 0;
  for (Component* c : b.items) {
    if (!c) continue;
    FrameLoopAccess::SetSlot(c, index, static_cast<int32_t>(out));
    b.items[out++] = c;
  }
  b.items.resize(out);
  b.holes = 0;
}

template <class Call>
void Walk(int index, Call call) {
  PhaseList& list = S().lists[index];
  ++list.walking;
  for (size_t bi = 0; bi < list.buckets.size(); ++bi) {
    auto& items = list.buckets[bi].items;
    for (size_t i = 0; i < items.size(); ++i) {
      Component* c = items[i];
      if (!c) continue;
      // Logging a std::exception here lets the remaining components run and the walking count
      // below drop again.
      try {
        call(c);
      } catch (const std::exception& e) {
        Log::Exception(e);
      }
    }
  }
  if (--list.walking == 0)
    for (auto& b : list.buckets) Compact(b, index);
}

void RunWork(FramePhase phase) {
  auto& list = S().work[static_cast<int>(phase)];
  for (size_t i = 0; i < list.size(); ++i) {
    // Copy: the work may remove itself.
    auto run = list[i].run;
    Lifecycle::Guard(run);
  }
}

void RunFirstFrames() {
  auto& pending = S().firstFrame;
  // The size is read again on each pass, so components queued by a first-frame hook are handled in
  // this same pass. Handles rather than Refs are queued, so one that is gone by now is skipped.
  for (size_t i = 0; i < pending.size(); ++i) {
    Component* c = pending[i].TryGet();
    if (!c) continue;
    FrameLoopAccess::FirstFrame(c);
  }
  pending.clear();
}

void Broadcast(uint32_t hook, const std::function<void(Component*)>& call) {
  // Targets are collected before any hook runs, because hooks may change the tree being visited.
  // The Refs keep them alive, and the second active check skips those that an earlier hook
  // switched off.
  std::vector<Ref<Component>> targets;
  std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
    for (auto& c : o->Components())
      if ((c->Type().hooks & hook) && c->IsActiveAndEnabled()) targets.push_back(c);
    for (auto& child : o->Children()) visit(child.get());
  };
  for (int i = 0; i < SceneManager::SceneCount(); ++i)
    for (auto& root : SceneManager::GetSceneAt(i)->Roots()) visit(root.get());
  for (auto& root : SceneManager::Persistent()->Roots()) visit(root.get());
  for (auto& c : targets)
    if (c->IsActiveAndEnabled()) Lifecycle::Guard([&] { call(c.get()); });
}

}  // namespace

void FrameLoopAccess::FirstFrame(Component* c) {
  if (!c->running_ || c->started_) return;
  c->queued_ = false;
  // Set before the hook, so a nested call for the same component returns at once.
  c->started_ = true;
  if (c->Type().hooks & kHookFirstFrame) Lifecycle::Guard([c] { c->OnFirstFrame(); });
  // The hook may have stopped or destroyed the component, so it is checked again before it joins
  // the lists.
  if (c->running_ && !c->IsDestroyed()) FrameLoop::List(c);
}

void FrameLoop::List(Component* c) {
  const uint32_t hooks = c->Type().hooks;
  for (int i = 0; i < 3; ++i) {
    // A slot of 0 or more means already listed, so calling this twice adds no duplicate.
    if (!(hooks & kListHooks[i]) || c->slots_[i] >= 0) continue;
    Bucket& b = BucketFor(S().lists[i], c->Type().priority);
    c->slots_[i] = static_cast<int32_t>(b.items.size());
    b.items.push_back(c);
  }
}

void FrameLoop::Unlist(Component* c) {
  for (int i = 0; i < 3; ++i) {
    if (c->slots_[i] < 0) continue;
    Bucket& b = BucketFor(S().lists[i], c->Type().priority);
    // Leaves a null instead of erasing, which keeps the other components' slots and any running
    // walk's index valid.
    b.items[c->slots_[i]] = nullptr;
    ++b.holes;
    c->slots_[i] = -1;
    if (S().lists[i].walking == 0) Compact(b, i);
  }
}

void FrameLoop::QueueFirstFrame(Component* c) {
  // Types with only step or update hooks are queued too, because FirstFrame is what puts them in
  // the lists.
  constexpr uint32_t needsStart = kHookFirstFrame | kHookUpdate | kHookLateUpdate | kHookFixedStep;
  if (!(c->Type().hooks & needsStart)) {
    c->started_ = true;  // nothing to call and nothing to hold back
    return;
  }
  if (c->queued_) return;
  c->queued_ = true;
  S().firstFrame.emplace_back(c);
}

int FrameLoop::AddWork(FramePhase phase, int order, std::function<void()> run) {
  auto& list = S().work[static_cast<int>(phase)];
  int id = S().nextWorkId++;
  // Work of equal order runs in the order it was added: with orders 0, 10 and 20, a new 10 goes
  // between the old 10 and the 20.
  auto it = std::upper_bound(list.begin(), list.end(), order,
                             [](int o, const Work& w) { return o < w.order; });
  list.insert(it, Work{id, order, Action(std::move(run))});
  return id;
}

// Ids are shared by all phases, so every list is searched; an unknown id does nothing.
void FrameLoop::RemoveWork(int id) {
  for (auto& list : S().work) std::erase_if(list, [id](const Work& w) { return w.id == id; });
}

namespace {

void FixedStep() {
  Walk(kFixed, [](Component* c) { c->OnFixedStep(); });
  RunWork(FramePhase::FixedStep);
  Routines::ResumeFixed();
}

}  // namespace

void FrameLoop::Tick() {
  FrameTimes::BeginFrame();
  Time::BeginFrame();
  const double time = Time::Now(), real = Time::RealtimeSinceStartup();
  Routines::SetClocks(time, real);
  RunWork(FramePhase::Input);
  FrameTimes::Mark(FrameTimes::Input);
  while (Time::BeginFixedStep()) FixedStep();
  RunRest(time);
  StoredSettings::EndFrame();
  FrameTimes::Mark(FrameTimes::DestroysAndLoads);
}

void FrameLoop::RunFrame(const FrameClock& clock) {
  FrameTimes::BeginFrame();
  Routines::SetClocks(clock.time, clock.realTime);
  RunWork(FramePhase::Input);
  FrameTimes::Mark(FrameTimes::Input);
  for (int step = 0; step < clock.fixedSteps; ++step) FixedStep();
  RunRest(clock.time);
}

void FrameLoop::RunRest(double time) {
  using T = FrameTimes;
  RunWork(FramePhase::AfterFixedSteps);
  T::Mark(T::FixedSteps);
  // Runs before the update walk, so a component started here gets its first update in the same
  // frame. Its fixed steps begin next frame at the earliest, as this frame's are over.
  RunFirstFrames();
  T::Mark(T::FirstFrames);
  Walk(kUpdate, [](Component* c) { c->OnUpdate(); });
  T::Mark(T::Updates);
  Routines::ResumeFrame();
  T::Mark(T::Routines);
  RunWork(FramePhase::Animate);
  T::Mark(T::Animate);
  Walk(kLate, [](Component* c) { c->OnLateUpdate(); });
  T::Mark(T::LateUpdates);
  RunWork(FramePhase::Particles);
  T::Mark(T::Particles);
  RunWork(FramePhase::UILayout);
  T::Mark(T::UILayout);
  RunWork(FramePhase::Render);
  T::Mark(T::Render);
  Routines::ResumeEndOfFrame();
  T::Mark(T::EndOfFrame);
  Lifecycle::RunDeferred(time);
  SceneManager::RunPendingLoads();
  RunWork(FramePhase::EndOfFrame);
  // Emptied last, after the deferred work, the scene loads and the end-of-frame work have run.
  Lifecycle::EmptyGraveyard();
  T::Mark(T::DestroysAndLoads);
}

void FrameLoop::SendFocus(bool focused) {
  // Repeats are dropped. The state starts as focused, so a first call with true sends nothing.
  if (S().focused == focused) return;
  S().focused = focused;
  Broadcast(kHookFocus, [focused](Component* c) { c->OnFocus(focused); });
}
void FrameLoop::SendPause(bool paused) {
  Broadcast(kHookPause, [paused](Component* c) { c->OnPause(paused); });
}
void FrameLoop::SendQuit() {
  Broadcast(kHookQuit, [](Component* c) { c->OnQuit(); });
}

size_t FrameLoop::Listed(int phase) {
  size_t n = 0;
  // Holes are not counted: 5 entries with 2 holes give 3.
  for (auto& b : S().lists[phase].buckets) n += b.items.size() - b.holes;
  return n;
}

void FrameLoop::Reset() {
  auto& s = S();
  for (auto& l : s.lists) l.buckets.clear();
  s.firstFrame.clear();
  for (auto& w : s.work) w.clear();
  // nextWorkId is not reset, so an id from before the reset cannot remove work added after it.
  s.focused = true;
}

}  // namespace KestoEngine
