// Tweens: values that change over time on their own. A tween runs through a delay, then loops
// of `Duration()` seconds each, shaped by an ease; it can be paused, played either way, moved to
// any position, completed or killed, from anywhere, its own callbacks included. The tween
// library (Tweens) updates every running tween once a frame, in the phase its update type
// names. A Tweener changes one value through a getter and a setter; a Sequence runs tweens and
// callbacks on a timeline of its own.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <exception>
#include <limits>
#include <vector>

#include "kesto/base/Callback.h"
#include "kesto/base/maths/Curve.h"
#include "kesto/base/objects/Object.h"
#include "kesto/tween/Ease.h"
#include "kesto/tween/TweenKey.h"

namespace KestoEngine {

enum class LoopType : int32_t { Restart, Yoyo, Incremental };
enum class UpdateType : int32_t { Normal, Late, Fixed, Manual };

struct TweenCallbackTag;
struct TweenCallbackIntTag;
struct EaseFunctionTag;
// A tween's notices (start, play, update, rewind, complete) and the sequence's timed calls.
using TweenCallback = Callback<TweenCallbackTag, void()>;
using TweenCallbackInt = Callback<TweenCallbackIntTag, void(int32_t)>;
// A custom ease: (time, duration, overshoot or amplitude, period) -> progress.
using EaseFunction = Callback<EaseFunctionTag, float(float, float, float, float)>;

class Sequence;
class Tween;

// One walk of the library over its running tweens, as the tweens' steps see it. The list may
// grow (tweens made during the walk wait for the next one) or empty (cleared) under any step
// that reaches a script, so a step reads it anew for each tween.
struct TweenWalk {
  // The state bits (Tween::SteadyIn) of a tween that takes the steady step in this walk.
  uint16_t steady;
  UpdateType type;
  // Seconds of the walk's clock: scaled by the game's time scale, and independent of it.
  float dt[2];
  const std::vector<Ref<Tween>>* running;  // the library's running tweens
  size_t count;                            // how many were running when the walk began

  // Past the last tween the walk steps.
  size_t End() const noexcept { return std::min(count, running->size()); }
  Tween* At(size_t i) const noexcept { return (*running)[i].get(); }
  // The same for `i` before End(), having asked for what the steps a few tweens after it read.
  inline Tween* Fetch(size_t i) const noexcept;
};

class Tween : public Object {
  KESTO_TYPE(Tween, Object)

  // A custom ease.
  EaseFunction easeFunction_;
  Curve easeCurve_;
  // Read only when a step leaves the steady case, or not at all: apart from the fields below.
  float delay_ = 0;
  float elapsedDelay_ = 0;
  int loops_ = 1;  // -1: without end
  Ease ease_ = Ease::OutQuad;

 public:
  // The notices and the id; `target`, `onUpdate` and `timeScale` are further down, among the
  // fields every step reads.
  TweenCallback onStart, onPlay, onRewind, onComplete;
  TweenKey id;

  // State.
  bool IsPlaying() const noexcept { return f_.active && f_.playing; }
  // True once the tween has read its start value (after its delay, or when moved).
  bool IsInitialized() const noexcept { return startupDone_; }
  // False once killed.
  bool IsActive() const noexcept { return f_.active; }
  bool IsComplete() const noexcept { return f_.complete; }
  bool IsBackwards() const noexcept { return f_.backwards; }
  // One loop, or all of them (infinity for infinite loops).
  float Duration(bool includeLoops = true) const;
  float Delay() const noexcept { return delay_; }
  float ElapsedDelay() const noexcept { return elapsedDelay_; }
  int Loops() const noexcept { return loops_; }
  int CompletedLoops() const noexcept { return completedLoops_; }
  // Seconds into the current loop.
  float Position() const noexcept { return position_; }
  bool IsSequenced() const noexcept { return f_.sequenced; }

  // Control. A tween inside a sequence is steered by its sequence: these do nothing on it.
  void Play();
  void Pause();
  void PlayForward();
  void PlayBackwards();
  // Back to the start, paused; the delay counts again when `includeDelay`.
  void Rewind(bool includeDelay = true);
  // Back to the start and playing; a non-negative `changeDelayTo` replaces the delay.
  void Restart(bool includeDelay = true, float changeDelayTo = -1);
  // Seconds from the start over all loops; the delay counts as passed.
  void Goto(float position, bool andPlay = false);
  // To the end (not for infinite loops); the sequence's timed calls on the way run only
  // `withCallbacks`. The complete notice runs once, then the tween dies when auto-killed.
  void Complete(bool withCallbacks = false);
  // Ends the tween, after completing it when `complete`. Idempotent.
  void Kill(bool complete = false);

  // Settings; each is also what the scripts' chained setters call.
  void SetDelay(float seconds);
  void SetLoops(int loops, LoopType type = LoopType::Restart);
  void SetEase(Ease ease, float overshootOrAmplitude, float period);
  void SetEase(Ease ease);
  void SetEase(EaseFunction function);
  void SetEase(Curve curve);
  void SetUpdate(UpdateType type, bool independentOfTimeScale);
  void SetUpdate(bool independentOfTimeScale) {
    SetUpdate(GetUpdateType(), independentOfTimeScale);
  }
  void SetAutoKill(bool autoKill) { autoKill_ = autoKill; }
  UpdateType GetUpdateType() const noexcept { return static_cast<UpdateType>(f_.update); }
  LoopType GetLoopType() const noexcept { return loopType_; }
  bool IsIndependentUpdate() const noexcept { return f_.independent; }
  Ease GetEase() const noexcept { return ease_; }

  // Progress of the ease after `time` of `duration`.
  float EaseAt(float time, float duration) const {
    if (duration <= 0) return 1;
    if (curve_)
      return curve_(std::clamp(time / duration, 0.0f, 1.0f), duration, overshoot_, period_);
    if (ease_ == Ease::InternalCustom) return CustomEaseAt(time, duration);
    return Evaluate(ease_, time, duration, overshoot_, period_);
  }

  // Asks for the two lines a step reads, ahead of the step (the library's walk does so a few
  // tweens ahead).
  void PrefetchStep() const noexcept {
    const char* hot = reinterpret_cast<const char*>(&target.kind);
    __builtin_prefetch(hot);
    __builtin_prefetch(hot + 64);
  }

  // Asks for what the step's write calls into; the step's lines should be on their way.
  void PrefetchWrite() const noexcept {
    if (setTarget_) __builtin_prefetch(setTarget_);
  }

  // Advances a top-level tween by `dt` seconds of its clock (a walk of the library calls this,
  // through Walk). A typed tween's step takes the steady case itself and leaves the rest to this.
  void Advance(float dt);

 protected:
  Tween() = default;
  // Reads what the tween starts from; runs once, before the first value is written.
  virtual void Startup() {}
  // Runs after each SetEase, for a kind whose step depends on the ease.
  virtual void EaseSet() {}
  // Writes the state at `position` seconds into loop `loop` (0-based); `from` and `to` are the
  // whole-timeline positions the move went between, for sequences' timed calls.
  virtual void Apply(float position, int loop, double from, double to, bool callbacks) = 0;

  // Whether the tween takes the steady step in `walk`: started, playing, past its delay, going
  // forward and of the walk's update type.
  bool SteadyIn(const TweenWalk& walk) const noexcept {
    return (std::bit_cast<uint16_t>(f_) & kSteadyMask) == walk.steady;
  }
  // The seconds a walk moves the tween's clock by, before the tween's own time scale: the walk's
  // clock that the tween follows, times the library's time scale.
  float StepOf(const TweenWalk& walk, float libraryScale) const noexcept {
    return walk.dt[f_.independent] * libraryScale;
  }
  // The steady case of a step of `step` seconds: forward, inside the loop the tween is in. Moves
  // the clock there and answers true; anything else (a loop end, completion, going backwards) is
  // the general move's, and leaves the clock as it was.
  bool StepInLoop(double step) noexcept { return !f_.backwards && StepForwardInLoop(step); }
  // The same for a tween known to go forward.
  bool StepForwardInLoop(double step) noexcept {
    const double next = double(position_) + step;
    if (!(step >= 0 && duration_ > 0 && next < duration_)) return false;
    position_ = static_cast<float>(next);
    return true;
  }
  // Seconds into the current loop as the value sees them: a yoyo runs its odd loops back.
  float LoopPosition() const noexcept {
    const bool mirrored = loopType_ == LoopType::Yoyo && completedLoops_ % 2 == 1;
    return mirrored ? duration_ - position_ : position_;
  }
  // The ease's progress at the loop position of a steady step, whose duration is positive.
  float SteadyEase() const {
    const float time = LoopPosition();
    if (curve_) [[likely]]
      return curve_(std::clamp(time / duration_, 0.0f, 1.0f), duration_, overshoot_, period_);
    return EaseAt(time, duration_);
  }
  // The same for a tween whose ease is known to be K, one of the polynomial curves, whose code
  // goes inline into the step.
  template <Ease K>
  float SteadyEase() const {
    if constexpr (ease::IsPolynomial(K))
      return ease::Polynomial<K>(std::clamp(LoopPosition() / duration_, 0.0f, 1.0f));
    else
      return SteadyEase();
  }
  // A walk's step of any tween: one that is alive and of the walk's update type ends when its
  // target is a destroyed engine object, and advances otherwise. An exception from the advance
  // is logged and ends the tween.
  static void Walk(Tween& t, const TweenWalk& walk);
  // The step of a tween without one of its own.
  static size_t WalkOne(const TweenWalk& walk, size_t i) {
    Walk(*walk.Fetch(i), walk);
    return i + 1;
  }
  // A step's value was written: the update notice.
  void Updated() {
    if (f_.active && onUpdate) Fire(onUpdate);
  }
  // What a failed write does: the error is logged and the tween dies.
  void Failed(const std::exception& e);

  double FullPosition() const noexcept { return completedLoops_ * double(duration_) + position_; }
  double FullDuration() const noexcept;
  // Moves to `full` seconds over all loops; returns false when the tween died on the way.
  bool MoveTo(double full, bool callbacks);
  void Fire(const TweenCallback& callback);
  float CustomEaseAt(float time, float duration) const;
  void EnsureStartup();
  bool StartupDone() const noexcept { return startupDone_; }
  // The start values are set already (a tween that runs from a given value).
  void SkipStartup() noexcept { startupDone_ = true; }

 private:
  friend class Sequence;
  friend class Tweens;

 public:
  // From here on, what a step reads, in two cache lines from the target's kind (the last of the
  // key, which the library tests every step) to a typed tween's value and setter, which follow.
  alignas(64) TweenKey target;
  TweenCallback onUpdate;

 protected:
  // How a walk of the library steps this tween, the `i`th of its list: WalkOne, or a typed
  // tween's own step, which takes the steady case and leaves the rest to Walk, and goes on
  // through the tweens after it that share it. Answers the index after the last tween stepped.
  // Called from here rather than through the object's first line, which a step leaves unread.
  using StepFn = size_t (*)(const TweenWalk& walk, size_t i);
  StepFn step_ = &WalkOne;
  // Whether a walk steps `t` by `step`.
  static bool StepsWith(const Tween& t, StepFn step) noexcept { return t.step_ == step; }
  // What a typed tween's step calls into, its setter's lone entry's target (else null): here, so
  // that the library's walk can ask for it ahead.
  RefCounted* setTarget_ = nullptr;

 private:
  EaseCurve curve_ = CurveOf(Ease::OutQuad);  // null for a custom ease

 public:
  float timeScale = 1;

 protected:
  float duration_ = 0;

 private:
  float position_ = 0;
  int completedLoops_ = 0;
  LoopType loopType_ = LoopType::Restart;
  float overshoot_ = kDefaultOvershoot;
  float period_ = 0;
  // The state's flags and the update type, in two bytes, so that what a step asks of them is
  // one test.
  struct Flags {
    bool active : 1 = true;
    bool playing : 1 = true;
    bool delayComplete : 1 = false;
    bool started : 1 = false;  // the start notice ran
    bool backwards : 1 = false;
    bool independent : 1 = false;
    bool complete : 1 = false;
    bool sequenced : 1 = false;  // owned by a sequence
    uint8_t update = static_cast<uint8_t>(UpdateType::Normal);
  };
  static_assert(sizeof(Flags) == 2);
  // The bits SteadyIn tests: all but independent, complete and sequenced.
  static constexpr uint16_t kSteadyMask = 0xff1f;
  Flags f_;
  // The steady state bits of a walk of `type` (TweenWalk::steady).
  static constexpr uint16_t SteadyBits(UpdateType type) noexcept {
    Flags steady{};
    steady.delayComplete = steady.started = true;
    steady.update = static_cast<uint8_t>(type);
    return std::bit_cast<uint16_t>(steady) & kSteadyMask;
  }
  bool autoKill_ = true;
  bool startupDone_ = false;
};

// Tweens ahead: a tween's lines are asked for eight tweens ahead, and what its write calls into
// (known once those lines are in) four ahead. Near the end of the list the last tween is asked
// for again, which costs less than a test.
// (The asking is done where the tween is taken: the compiler drops a call whose only effect is
// to prefetch.)
Tween* TweenWalk::Fetch(size_t i) const noexcept {
  constexpr size_t kAhead = 4;
  const size_t last = running->size() - 1;
  (*running)[std::min(i + 2 * kAhead, last)]->PrefetchStep();
  (*running)[std::min(i + kAhead, last)]->PrefetchWrite();
  return At(i);
}

// A tween of one value, through a getter and a setter. The typed classes are TweenerCore<>.
class Tweener : public Tween {
  KESTO_TYPE(Tweener, Tween)

 public:
  // Runs from the end value to the current one instead, starting now; `relative` takes the end
  // value as an offset from the current one.
  virtual void From(bool relative = false) = 0;
  // The end value is an offset from the start value.
  void SetRelative(bool relative = true) { relative_ = relative; }
  // Whole-number results (positions snap to whole units).
  void SetSnapping(bool snapping) { snapping_ = snapping; }

 protected:
  Tweener() = default;
  bool relative_ = false;
  bool snapping_ = false;
  bool from_ = false;
};

// A timeline of tweens, intervals and timed calls. A tween put into a sequence belongs to it:
// it leaves the library's list and plays only as the sequence's position moves.
class Sequence final : public Tween {
  KESTO_TYPE(Sequence, Tween)

 public:
  static Ref<Sequence> Create();

  void Append(Tween* tween);
  // Starts together with the last tween appended (or at 0).
  void Join(Tween* tween);
  void Insert(float at, Tween* tween);
  void AppendInterval(float seconds);
  void PrependInterval(float seconds);
  void AppendCallback(TweenCallback callback);
  void PrependCallback(TweenCallback callback);
  void InsertCallback(float at, TweenCallback callback);

  size_t ItemCount() const noexcept { return items_.size(); }

 protected:
  void Startup() override;
  void Apply(float position, int loop, double from, double to, bool callbacks) override;

 private:
  Sequence();
  struct Item {
    double at = 0;
    Ref<Tween> tween;
    TweenCallback callback;
  };
  // A tween the sequence can take: alive, not running and not in another sequence.
  Tween& Adopt(Tween* tween);
  void Shift(double seconds);
  void Grow(double end);

  std::vector<Item> items_;
  double lastStart_ = 0;   // where Join puts a tween
  double lastEased_ = -1;  // the timeline position the last move reached, in its loop
  int lastLoop_ = 0;
};

}  // namespace KestoEngine
