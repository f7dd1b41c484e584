// Timed routines: C++20 coroutines owned by a component. A routine runs at once up to its first
// wait, and waits for the next frame, game or real seconds, a fixed step, the end of the frame,
// a condition, an asynchronous operation or another routine:
//
//   Routine Blink::Run() {
//     while (true) {
//       co_await Wait::Seconds(0.5f);
//       Toggle();
//     }
//   }
//
// It ends when it returns, when it is stopped (also by itself), or with its component.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <vector>

#include "kesto/base/objects/Handle.h"
#include "kesto/base/objects/Ref.h"

namespace KestoEngine {

class Component;
class AsyncOperation;
class Routine;

enum class WaitKind : uint8_t {
  None,       // running, or not started
  NextFrame,  // resumed in the next frame's routine phase
  Seconds,    // game (scaled) time
  RealSeconds,
  FixedStep,   // after the next fixed step
  EndOfFrame,  // after the frame is rendered
  Until,       // polled each frame: a condition, an operation or another routine
};

// The shared state of one routine; a RoutineHandle holds it.
class RoutineState final : public RefCounted {
 public:
  bool IsDone() const noexcept { return done_; }

 private:
  friend class Routine;
  friend class Routines;
  friend struct RoutinePromise;
  friend class Component;

  std::coroutine_handle<> frame_;
  Handle<Component> owner_;
  WaitKind wait_ = WaitKind::None;
  double due_ = 0;               // for Seconds and RealSeconds
  std::function<bool()> until_;  // for Until; true when the wait is over
  bool running_ = false;         // inside resume
  bool done_ = false;
  bool stopRequested_ = false;
  bool activeOnly_ = false;  // stopped when its owner stops being active and enabled
};

using RoutineHandle = Ref<RoutineState>;

struct RoutinePromise {
  RoutineState* state = nullptr;  // set when the routine starts; owned by Routines

  Routine get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception();

  // co_await on a nested routine starts it on the same owner and waits for its end.
  struct NestedAwaiter;
  NestedAwaiter await_transform(Routine&& nested);
  template <class A>
  A&& await_transform(A&& a) noexcept {
    return std::forward<A>(a);
  }
};

// The return type of a routine function. Move-only; starting it hands the frame to the owner.
class Routine {
 public:
  using promise_type = RoutinePromise;
  Routine(Routine&& o) noexcept : frame_(std::exchange(o.frame_, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  ~Routine();

 private:
  friend struct RoutinePromise;
  friend class Component;
  friend class Routines;
  explicit Routine(std::coroutine_handle<RoutinePromise> f) : frame_(f) {}
  std::coroutine_handle<RoutinePromise> Release() noexcept { return std::exchange(frame_, {}); }
  std::coroutine_handle<RoutinePromise> frame_;
};

// Every wait parks the routine in one list of Routines and suspends.
struct WaitAwaiter {
  WaitKind kind;
  double amount = 0;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<RoutinePromise> h);
  void await_resume() const noexcept {}
};

struct RoutinePromise::NestedAwaiter {
  RoutineHandle nested;
  bool await_ready() const noexcept { return !nested || nested->IsDone(); }
  void await_suspend(std::coroutine_handle<RoutinePromise> h);
  void await_resume() const noexcept {}
};

namespace Wait {
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
// Game seconds; scaled by the time scale. Zero or less waits one frame.
inline WaitAwaiter Seconds(float s) { return {WaitKind::Seconds, s, {}}; }
inline WaitAwaiter RealSeconds(float s) { return {WaitKind::RealSeconds, s, {}}; }
inline WaitAwaiter FixedStep() { return {WaitKind::FixedStep, 0, {}}; }
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
// Polled once a frame, in the routine phase; resumes in the frame the condition holds.
inline WaitAwaiter Until(std::function<bool()> done) {
  return {WaitKind::Until, 0, std::move(done)};
}
WaitAwaiter For(Ref<AsyncOperation> operation);
WaitAwaiter For(RoutineHandle routine);
}  // namespace Wait

// The process-wide lists of waiting routines. The frame loop drives them.
class Routines {
 public:
  // The clocks the waits compare against; set by the frame loop before each resume pass.
  static void SetClocks(double gameTime, double realTime);
  // The game time the waits of this frame compare against.
  static double GameTime();
  // Resumes the routines waiting for this kind (NextFrame also serves Seconds, RealSeconds and
  // Until, which all resolve in the routine phase).
  static void ResumeFrame();
  static void ResumeFixed();
  static void ResumeEndOfFrame();
  // Stops and frees every routine (for a clean shutdown).
  static void Clear();
  static size_t Waiting();

  // Starts a routine for the owner and runs it to its first wait.
  static RoutineHandle Start(Component* owner, Routine routine);
  static void Stop(RoutineState* state);

 private:
  friend struct WaitAwaiter;
  friend struct RoutinePromise;
  template <class Ready>
  friend void RoutinePass(std::vector<RoutineHandle>& list, Ready ready);
  static void Park(RoutineState* state, WaitKind kind, double amount, std::function<bool()> until);
  static void Resume(const RoutineHandle& state);
};

}  // namespace KestoEngine
