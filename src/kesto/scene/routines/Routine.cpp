/*
 * Runs coroutines as routines owned by components. Start ties a coroutine frame to a shared
 * RoutineState and resumes it; each wait it reaches parks that state in the list for its kind, and
 * the Resume passes take it out again once it is due. Stop does not search the lists: it marks the
 * state done, and the next pass over the list drops the entry. The lists and the clocks are shared
 * by the whole process, and SetClocks has to come before a pass for timed waits to see the new
 * time.
 */
#include "kesto/scene/routines/Routine.h"

#include <algorithm>
#include <vector>

#include "kesto/base/Log.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/routines/AsyncOperation.h"

namespace KestoEngine {
namespace {

struct Lists {
  std::vector<RoutineHandle> frame, seconds, real, until, fixed, endOfFrame;
  std::vector<RoutineHandle> scratch;  // reused by every pass, so a warm pass allocates nothing
  double gameTime = 0, realTime = 0;
};

Lists& L() {
  static Lists lists;
  return lists;
}

std::vector<RoutineHandle>& ListFor(WaitKind kind) {
  auto& l = L();
  switch (kind) {
    case WaitKind::Seconds:
      return l.seconds;
    case WaitKind::RealSeconds:
      return l.real;
    case WaitKind::Until:
      return l.until;
    case WaitKind::FixedStep:
      return l.fixed;
    case WaitKind::EndOfFrame:
      return l.endOfFrame;
    default:
      return l.frame;
  }
}

}  // namespace

// ---- Routine ----------------------------------------------------------------------------------

Routine RoutinePromise::get_return_object() {
  return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

// Once this returns, the coroutine goes to its final suspend point, so Resume finds it done and
// frees it like one that returned normally.
void RoutinePromise::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
}

// Start runs the nested routine up to its first wait right here; if it ends within that, the
// awaiter is ready and the outer routine does not suspend. Without a live owner the awaiter is
// empty, which also counts as ready, and the nested routine never runs.
RoutinePromise::NestedAwaiter RoutinePromise::await_transform(Routine&& nested) {
  Component* owner = state ? state->owner_.TryGet() : nullptr;
  if (!owner) return NestedAwaiter{};
  return NestedAwaiter{Routines::Start(owner, std::move(nested))};
}

void RoutinePromise::NestedAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> h) {
  RoutineHandle inner = nested;
  // The condition holds its own reference to the inner state. The inner routine is listed with the
  // owner separately, so stopping the outer one does not stop it.
  Routines::Park(h.promise().state, WaitKind::Until, 0, [inner] { return inner->IsDone(); });
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (frame_) frame_.destroy();
    frame_ = std::exchange(o.frame_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (frame_) frame_.destroy();
}

void WaitAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> h) {
  Routines::Park(h.promise().state, kind, amount, std::move(until));
}

// A null operation counts as finished, but the routine still suspends until the next poll of the
// Until list.
WaitAwaiter Wait::For(Ref<AsyncOperation> operation) {
  return Until([operation] { return !operation || operation->IsDone(); });
}

WaitAwaiter Wait::For(RoutineHandle routine) {
  return Until([routine] { return !routine || routine->IsDone(); });
}

// ---- Routines ---------------------------------------------------------------------------------

void Routines::SetClocks(double gameTime, double realTime) {
  L().gameTime = gameTime;
  L().realTime = realTime;
}

double Routines::GameTime() { return L().gameTime; }

// The owner must not be null. The handle returned may already be done, and it is null for a
// Routine whose frame was already taken.
RoutineHandle Routines::Start(Component* owner, Routine routine) {
  auto frame = routine.Release();
  if (!frame) return nullptr;
  RoutineHandle state = MakeRef<RoutineState>();
  state->frame_ = frame;
  state->owner_ = owner;
  // Must be set before Resume, since the first wait parks through this pointer.
  frame.promise().state = state.get();
  auto& list = owner->routines_;
  // Finished routines leave the owner's list only here, at its next start.
  std::erase_if(list, [](const RoutineHandle& r) { return r->done_; });
  list.push_back(state);
  Resume(state);
  return state;
}

void Routines::Park(RoutineState* s, WaitKind kind, double amount, std::function<bool()> until) {
  s->wait_ = kind;
  s->until_ = std::move(until);
  // Counts from the time last given to SetClocks: at game time 10, a wait of 0.5 is due at 10.5
  // and ends in the first pass whose clock has reached that.
  if (kind == WaitKind::Seconds) s->due_ = L().gameTime + amount;
  if (kind == WaitKind::RealSeconds) s->due_ = L().realTime + amount;
  ListFor(kind).push_back(RoutineHandle(s));
}

// Runs the routine to its next wait, then frees its frame if it finished or was stopped.
void Routines::Resume(const RoutineHandle& s) {
  if (s->done_) return;
  s->wait_ = WaitKind::None;
  s->until_ = nullptr;
  s->running_ = true;
  s->frame_.resume();
  s->running_ = false;
  // A routine that stopped itself runs on to its next wait or its end before it is freed here. If
  // it parked on the way, that list entry is now done and gets skipped.
  if (s->frame_.done() || s->stopRequested_) {
    s->done_ = true;
    s->wait_ = WaitKind::None;
    // The state lets go of the frame before destroying it, so destructors of the routine's locals
    // that reach this state again find it done and without a frame.
    auto frame = std::exchange(s->frame_, {});
    frame.destroy();
  }
}

void Routines::Stop(RoutineState* s) {
  if (!s || s->done_) return;
  // A coroutine may be destroyed only while suspended, so a running one is just flagged.
  if (s->running_) {
    s->stopRequested_ = true;  // freed when its resume returns
    return;
  }
  s->done_ = true;
  s->wait_ = WaitKind::None;
  s->until_ = nullptr;
  auto frame = std::exchange(s->frame_, {});
  if (frame) frame.destroy();
}

// Resumes every entry of `list` for which `ready` holds, keeping the others in order. Entries
// parked during the pass land in `list` again and wait for the next pass.
template <class Ready>
void RoutinePass(std::vector<RoutineHandle>& list, Ready ready) {
  if (list.empty()) return;
  auto& scratch = L().scratch;
  std::vector<RoutineHandle> work;
  // Taking the buffer out of the shared scratch keeps a pass started from within this one off the
  // vector being walked.
  work.swap(scratch);
  work.clear();
  work.swap(list);  // list is now empty (with scratch's capacity); work holds this pass
  for (auto& r : work) {
    if (r->IsDone()) continue;
    if (ready(*r)) {
      Routines::Resume(r);
    } else {
      list.push_back(std::move(r));
    }
  }
  // Drops the references now, so the scratch buffer does not keep finished routines alive between
  // passes.
  work.clear();
  scratch.swap(work);
}

void Routines::ResumeFrame() {
  auto& l = L();
  RoutinePass(l.frame, [](RoutineState&) { return true; });
  const double game = l.gameTime, real = l.realTime;
  RoutinePass(l.seconds, [game](RoutineState& r) { return r.due_ <= game; });
  RoutinePass(l.real, [real](RoutineState& r) { return r.due_ <= real; });
  RoutinePass(l.until, [](RoutineState& r) {
    try {
      return !r.until_ || r.until_();
    } catch (const std::exception& e) {
      Log::Exception(e);
      Routines::Stop(&r);
      // Puts the stopped routine back in the list for now; the next pass drops it as done.
      return false;
    }
  });
}

void Routines::ResumeFixed() {
  RoutinePass(L().fixed, [](RoutineState&) { return true; });
}

void Routines::ResumeEndOfFrame() {
  RoutinePass(L().endOfFrame, [](RoutineState&) { return true; });
}

size_t Routines::Waiting() {
  auto& l = L();
  size_t n = 0;
  for (auto* list : {&l.frame, &l.seconds, &l.real, &l.until, &l.fixed, &l.endOfFrame})
    for (auto& r : *list) n += r->IsDone() ? 0 : 1;
  return n;
}

void Routines::Clear() {
  auto& l = L();
  for (auto* list : {&l.frame, &l.seconds, &l.real, &l.until, &l.fixed, &l.endOfFrame}) {
    // Stopping destroys frames, and their destructors may park new routines, so the walk goes over
    // a vector that Park cannot touch.
    auto taken = std::move(*list);
    list->clear();
    for (auto& r : taken) Stop(r.get());
  }
}

}  // namespace KestoEngine
