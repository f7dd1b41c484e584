/*
 * Keeps the clock that value tweens and sequences share and turns it into a loop, a position in
 * that loop and a write. A library walk enters through Walk and Advance, which use up the delay,
 * give the start notices, then step inside the current loop or hand over to MoveTo, the general
 * move that Goto, Rewind, Restart and Complete also use. MoveTo reads the start values once, then
 * calls the virtual Apply. A sequence's Apply passes its eased position on to its children's
 * MoveTo and runs its timed calls, so children must join before the sequence starts up.
 */
#include "kesto/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "kesto/base/Log.h"
#include "kesto/tween/Tweens.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Tween)
KESTO_DEFINE_TYPE(Tweener)
KESTO_DEFINE_TYPE(Sequence)

float Tween::Duration(bool includeLoops) const {
  if (!includeLoops) return duration_;
  if (loops_ < 0) return std::numeric_limits<float>::infinity();
  return duration_ * static_cast<float>(loops_);
}

double Tween::FullDuration() const noexcept {
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return double(duration_) * loops_;
}

float Tween::CustomEaseAt(float time, float duration) const {
  if (easeFunction_) return easeFunction_(time, duration, overshoot_, period_);
  return easeCurve_.Evaluate(time / duration);
}

// A notice that throws is only logged and the tween goes on, whereas a write that throws ends up
// in Failed.
void Tween::Fire(const TweenCallback& callback) {
  if (!callback) return;
  const TweenCallback keep = callback;  // the callback may replace itself
  try {
    keep();
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
}

void Tween::Failed(const std::exception& e) {
  Log::Exception(e);
  Kill();
}

void Tween::EnsureStartup() {
  if (startupDone_) return;
  // Set before the call, so that a Startup that throws or comes back here does not run twice.
  startupDone_ = true;
  Startup();
}

// The caller keeps the tween alive: the library's update holds every tween it walks until the
// walk ends, and a sequence holds its children.
bool Tween::MoveTo(double full, bool callbacks) {
  EnsureStartup();
  if (!f_.active) return false;
  const double total = FullDuration();
  const double before = FullPosition();
  const bool wasComplete = f_.complete;
  full = std::clamp(full, 0.0, total);
  int loop = 0;
  float pos = 0;
  // Without a length there is nothing to divide by: the tween counts as being in its last loop,
  // and a finite one is complete at once.
  if (duration_ <= 0) {
    loop = std::max(0, loops_ - 1);
    pos = 0;
  } else if (loops_ >= 0 && full >= total) {
    // The very end belongs to the last loop, not to the start of one more: with 3 loops of 2
    // seconds, 6 gives loop 2 at 2, and FullPosition still answers 6.
    loop = loops_ - 1;
    pos = duration_;
  } else if (const double base = completedLoops_ * double(duration_);
             full >= base && full - base < duration_) {
    loop = completedLoops_;  // still in the same loop: no division
    pos = static_cast<float>(full - base);
  } else {
    // With 2-second loops, 5 seconds is floor(2.5) = loop 2, 1 second in. The cap below keeps the
    // cast within the range of int.
    const double loops = std::floor(full / duration_);
    loop = static_cast<int>(std::min(loops, double(std::numeric_limits<int>::max() - 1)));
    pos = static_cast<float>(full - loop * double(duration_));
  }
  completedLoops_ = loop;
  position_ = pos;
  // Worked out anew on each move, so going back from the end makes the tween incomplete again.
  f_.complete = loops_ >= 0 && full >= total;
  // Odd yoyo loops run back: 0.5 seconds into loop 1 of a 2-second tween is written as 1.5.
  const bool mirrored = loopType_ == LoopType::Yoyo && loop % 2 == 1;
  const float at = duration_ <= 0 ? 0 : (mirrored ? duration_ - pos : pos);
  try {
    Apply(at, loop, before, full, callbacks);
  } catch (const std::exception& e) {
    Failed(e);
    return false;
  }
  if (!f_.active) return false;
  // A child never gets through Advance, which gives these notices for a top-level tween, so they
  // are given here. The clamped position keeps a child that is already past its end from updating
  // again.
  if (f_.sequenced && callbacks) {
    if (!f_.started && full > 0) {
      f_.started = true;
      Fire(onStart);
    }
    if (full != before) Fire(onUpdate);
    if (f_.complete && !wasComplete) Fire(onComplete);
  }
  return f_.active;
}

void Tween::Walk(Tween& t, const TweenWalk& walk) {
  if (!t.IsActive() || t.GetUpdateType() != walk.type) return;
  if (t.target.IsDeadObject()) return t.Kill();
  try {
    t.Advance(t.StepOf(walk, Tweens::timeScale));
  } catch (const std::exception& e) {
    // Fire and the calls of Apply catch their own exceptions; one from Startup comes through to
    // here.
    Log::Exception(e);
    t.Kill();
  }
}

void Tween::Advance(float dt) {
  if (!f_.active || !f_.playing) return;
  if (!f_.delayComplete) {
    elapsedDelay_ += dt;
    if (elapsedDelay_ < delay_) return;
    // The time left over goes into the first step: a delay of 1 reached at 1.2 leaves 0.2. The
    // delay itself runs without the tween's own time scale, which is applied further down.
    dt = elapsedDelay_ - delay_;
    elapsedDelay_ = delay_;
    f_.delayComplete = true;
  }
  if (!f_.started) {
    f_.started = true;
    // Start values are read before the start notice, so the callback sees an initialized tween.
    // Either notice may pause or kill it, hence the tests after each.
    EnsureStartup();
    Fire(onStart);
    if (!f_.active || !f_.playing) return;
    Fire(onPlay);
    if (!f_.active || !f_.playing) return;
  }
  const double step = double(dt) * timeScale;
  const double from = FullPosition();
  const double to = from + (f_.backwards ? -step : step);
  // The general move handles the rest the same way.
  if (StepInLoop(step)) {
    try {
      Apply(LoopPosition(), completedLoops_, from, to, true);
    } catch (const std::exception& e) {
      Failed(e);
      return;
    }
    Updated();
    return;
  }
  if (!MoveTo(to, true)) return;
  Fire(onUpdate);
  if (!f_.active) return;
  if (!f_.backwards && f_.complete) {
    // Cleared before the notice, so that a callback that restarts the tween sets it again and
    // thereby escapes the auto-kill below.
    f_.playing = false;
    Fire(onComplete);
    if (f_.active && autoKill_ && !f_.playing) Kill();
  } else if (f_.backwards && to <= 0) {
    // A tween played back to its start is only paused, never auto-killed, and can be played again.
    f_.playing = false;
    Fire(onRewind);
  }
}

void Tween::Play() {
  if (!f_.active || f_.sequenced || f_.playing) return;
  if (!f_.backwards && f_.complete) return;
  if (f_.backwards && startupDone_ && FullPosition() <= 0) return;
  f_.playing = true;
  // Before the first step Advance gives this notice itself, so giving it here too would run it
  // twice.
  if (f_.started) Fire(onPlay);
}

void Tween::Pause() {
  if (!f_.active || f_.sequenced) return;
  f_.playing = false;
}

void Tween::PlayForward() {
  if (!f_.active || f_.sequenced) return;
  f_.backwards = false;
  Play();
}

void Tween::PlayBackwards() {
  if (!f_.active || f_.sequenced) return;
  f_.backwards = true;
  Play();
}

void Tween::Rewind(bool includeDelay) {
  if (!f_.active || f_.sequenced) return;
  Ref<Tween> keep(this);
  const bool moved = FullPosition() > 0 || (includeDelay && elapsedDelay_ > 0);
  f_.playing = false;
  // A tween that has not read its start value has nothing to put back, and MoveTo would make it
  // read that value too early.
  if (startupDone_) MoveTo(0, false);
  if (!f_.active) return;
  // MoveTo marks a zero-length tween complete even at 0, and Play refuses a complete tween that
  // goes forward.
  f_.complete = false;
  if (includeDelay) {
    elapsedDelay_ = 0;
    f_.delayComplete = delay_ <= 0;
  }
  if (moved) Fire(onRewind);
}

void Tween::Restart(bool includeDelay, float changeDelayTo) {
  if (!f_.active || f_.sequenced) return;
  Ref<Tween> keep(this);
  if (changeDelayTo >= 0) delay_ = changeDelayTo;
  f_.playing = false;
  if (startupDone_) MoveTo(0, false);
  if (!f_.active) return;
  f_.complete = false;
  f_.backwards = false;
  // A new delay counts from zero even when `includeDelay` is false.
  if (includeDelay || changeDelayTo >= 0) {
    elapsedDelay_ = 0;
    f_.delayComplete = delay_ <= 0;
  }
  f_.playing = true;
  if (f_.started) Fire(onPlay);
}

void Tween::Goto(float position, bool andPlay) {
  if (!f_.active || f_.sequenced) return;
  Ref<Tween> keep(this);
  // The started flag stays as it is: a tween moved before its first step still gives its start
  // notice when it plays.
  f_.delayComplete = true;
  elapsedDelay_ = delay_;
  f_.playing = false;
  if (!MoveTo(position, false)) return;
  if (andPlay) Play();
}

void Tween::Complete(bool withCallbacks) {
  if (!f_.active || f_.sequenced || loops_ < 0) return;
  Ref<Tween> keep(this);
  const bool wasComplete = f_.complete;
  f_.delayComplete = true;
  elapsedDelay_ = delay_;
  f_.started = true;
  f_.backwards = false;
  if (!MoveTo(FullDuration(), withCallbacks)) return;
  f_.playing = false;
  if (!wasComplete) Fire(onComplete);
  if (f_.active && autoKill_) Kill();
}

void Tween::Kill(bool complete) {
  if (!f_.active || f_.sequenced) return;
  if (complete) {
    Complete();
    if (!f_.active) return;
  }
  // Once this is clear a second Kill returns early, so the library is told of each death once.
  f_.active = false;
  f_.playing = false;
  Tweens::Died();
}

void Tween::SetDelay(float seconds) {
  if (f_.sequenced || startupDone_) return;
  delay_ = std::max(0.0f, seconds);
  f_.delayComplete = delay_ <= 0;
}

void Tween::SetLoops(int loops, LoopType type) {
  if (f_.sequenced || startupDone_) return;
  // Any negative count means endless and 0 becomes 1, so the rest of the code meets only -1 or a
  // positive count.
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loopType_ = type;
}

void Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  ease_ = ease == Ease::Unset ? Ease::OutQuad : ease;
  curve_ = CurveOf(ease_);
  overshoot_ = overshootOrAmplitude;
  period_ = period;
  EaseSet();
}

void Tween::SetEase(Ease ease) {
  const bool elastic =
      ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
  SetEase(ease, elastic ? 1.0f : kDefaultOvershoot, 0);
}

void Tween::SetEase(EaseFunction function) {
  easeFunction_ = std::move(function);
  // An empty function puts the default ease back.
  ease_ = easeFunction_ ? Ease::InternalCustom : Ease::OutQuad;
  curve_ = CurveOf(ease_);
  EaseSet();
}

void Tween::SetEase(Curve curve) {
  // CustomEaseAt prefers a function to the curve, so an old one would hide the new curve.
  easeFunction_ = EaseFunction();
  easeCurve_ = std::move(curve);
  ease_ = Ease::InternalCustom;
  curve_ = nullptr;
  EaseSet();
}

void Tween::SetUpdate(UpdateType type, bool independentOfTimeScale) {
  f_.update = static_cast<uint8_t>(type);
  f_.independent = independentOfTimeScale;
}

// ---- Sequence ----------------------------------------------------------------------------

Sequence::Sequence() { SetEase(Ease::Linear); }

Ref<Sequence> Sequence::Create() {
  Ref<Sequence> s(new Sequence());
  Tweens::Add(s.get());
  return s;
}

Tween& Sequence::Adopt(Tween* tween) {
  if (!tween) throw ArgumentNullException("tween");
  if (tween == this) throw ArgumentException("a sequence cannot hold itself");
  if (!tween->f_.active) throw InvalidOperationException("the tween has been killed");
  if (tween->f_.sequenced) throw InvalidOperationException("the tween is already in a sequence");
  // The second test is of this sequence's own startup, not the tween's. All tests come before the
  // first change, so a refused tween is left as it was.
  if (tween->f_.started || startupDone_)
    throw InvalidOperationException("only a tween that has not started can join a sequence");
  tween->f_.sequenced = true;
  tween->f_.playing = false;
  // The delay becomes part of the item's time in Insert and must not be waited for again.
  tween->f_.delayComplete = true;
  return *tween;
}

// Delay plus all loops, an endless tween counting as one: a delay of 0.5 and 3 loops of 2 seconds
// make 6.5.
double ChildLength(const Tween& t) {
  const double loops = t.Loops() < 0 ? 1 : t.Loops();
  return t.Delay() + double(t.Duration(false)) * loops;
}

void Sequence::Grow(double end) { duration_ = std::max(duration_, static_cast<float>(end)); }

void Sequence::Insert(float at, Tween* tween) {
  Tween& t = Adopt(tween);
  at = std::max(0.0f, at);
  if (t.loops_ < 0) t.loops_ = 1;  // a sequence has no room for an endless child
  // A tween with a delay of 0.5 inserted at 1 is stored at 1.5, while Join keeps lining up with 1.
  // The stable sort leaves items at equal times in the order they were added.
  items_.push_back({at + double(t.delay_), Ref<Tween>(&t), {}});
  lastStart_ = at;
  Grow(at + ChildLength(t));
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Item& a, const Item& b) { return a.at < b.at; });
}

void Sequence::Append(Tween* tween) { Insert(duration_, tween); }

void Sequence::Join(Tween* tween) {
  const float at = static_cast<float>(lastStart_);
  Insert(at, tween);
}

void Sequence::Shift(double seconds) {
  for (Item& item : items_) item.at += seconds;
  lastStart_ += seconds;
  duration_ += static_cast<float>(seconds);
}

void Sequence::AppendInterval(float seconds) {
  if (startupDone_) return;
  duration_ += std::max(0.0f, seconds);
}

void Sequence::PrependInterval(float seconds) {
  if (startupDone_) return;
  Shift(std::max(0.0f, seconds));
}

void Sequence::InsertCallback(float at, TweenCallback callback) {
  if (startupDone_) return;
  at = std::max(0.0f, at);
  // The place for Join is left alone, so a tween joined after a timed call still starts with the
  // last tween.
  items_.push_back({at, {}, std::move(callback)});
  Grow(at);
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Item& a, const Item& b) { return a.at < b.at; });
}

void Sequence::AppendCallback(TweenCallback callback) { InsertCallback(duration_, callback); }
void Sequence::PrependCallback(TweenCallback callback) { InsertCallback(0, callback); }

void Sequence::Startup() {
  // Children read their start values in timeline order, as the sequence first reaches them.
}

void Sequence::Apply(float position, int loop, double from, double to, bool callbacks) {
  const float d = duration_;
  // The ease bends the whole timeline: progress 0.3 of 10 seconds puts the children at 3.
  const double eased = d > 0 ? double(EaseAt(position, d)) * d : 0;
  const bool forward = to >= from;
  // Where the last move left this loop's timeline; a new loop starts before its beginning (or
  // past its end, going back), so that calls at the edges run.
  double before = loop == lastLoop_ ? lastEased_ : (forward ? -1 : double(d) + 1);
  // Leaving the start again, after a rewind say, must run the calls at 0 once more.
  if (before == 0 && forward && from <= 0) before = -1;
  lastLoop_ = loop;
  lastEased_ = eased;
  const auto visit = [&](Item& item) {
    if (item.tween) {
      Ref<Tween> child = item.tween;
      // A child reads its start value when the timeline first reaches it.
      if (!child->IsInitialized() && eased < item.at) return;
      // Children outside their span are moved too: MoveTo clamps, so one passed over in a single
      // large step still gets its end value.
      child->MoveTo(eased - item.at, callbacks);
      return;
    }
    if (!callbacks || !item.callback || to == from) return;
    // The interval is open where the last move ended and closed where this one does: going from 2
    // to 3.5 runs a call at 3.5 but not the one at 2, which has run already.
    const bool crossed =
        forward ? item.at > before && item.at <= eased : item.at < before && item.at >= eased;
    if (crossed) Fire(item.callback);
  };
  // Copies, so that a timed call may add to or change the sequence.
  std::vector<Item> items = items_;
  if (forward) {
    for (Item& item : items) {
      visit(item);
      if (!IsActive()) return;
    }
  } else {
    // Last to first, so that where several children write the same value, the earliest one has the
    // final say.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      visit(*it);
      if (!IsActive()) return;
    }
  }
}

}  // namespace KestoEngine
