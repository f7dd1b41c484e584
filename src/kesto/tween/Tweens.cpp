#include "kesto/tween/Tweens.h"

#include "kesto/base/maths/Mathf.h"

#include <algorithm>

#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/base/maths/Mathf.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "kesto/tween/TweenerCore.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(TweenSettings)

float Tweens::timeScale = 1;

namespace {

// Late tweens run after the components' late updates, ahead of the particles.
constexpr int kLateOrder = -1000;

struct State {
  std::vector<Ref<Tween>> running;  // top-level tweens, in the order they were made
  // Tweens cleared during a walk: they stay alive until it ends.
  std::vector<Ref<Tween>> released;
  bool dirty = false;  // some tween in `running` was killed
  Ref<TweenSettings> settings;
  int updating = 0;  // nesting of Update, to hold compaction until the outermost ends
  int work[3] = {-1, -1, -1};
};

State& S() {
  static State state;
  return state;
}

void ShutDown() {
  auto& s = S();
  Tweens::Clear(true);
  for (int& id : s.work) id = -1;  // the frame loop forgets its work at shutdown
  Tweens::timeScale = 1;
}

void Start() {
  auto& s = S();
  static bool registered = false;
  if (!registered) {
    registered = true;
    Shutdown::Register(ShutDown);
  }
  if (s.work[0] >= 0) return;
  s.work[0] = FrameLoop::AddWork(FramePhase::Animate, 0, [] {
    Tweens::Update(UpdateType::Normal, Time::DeltaTime(), Time::UnscaledDeltaTime());
  });
  s.work[1] = FrameLoop::AddWork(FramePhase::Particles, kLateOrder, [] {
    Tweens::Update(UpdateType::Late, Time::DeltaTime(), Time::UnscaledDeltaTime());
  });
  s.work[2] = FrameLoop::AddWork(FramePhase::FixedStep, 0, [] {
    Tweens::Update(UpdateType::Fixed, Time::FixedDeltaTime(), Time::FixedDeltaTime());
  });
}

void Compact() {
  auto& s = S();
  if (s.updating > 0) return;
  s.released.clear();
  if (!s.dirty) return;
  s.dirty = false;
  std::erase_if(s.running, [](const Ref<Tween>& t) { return !t->IsActive(); });
}

// Every live top-level tween whose target or id is the key (every one for `all`), at the time
// of asking. No key matches nothing.
std::vector<Ref<Tween>> Matching(const TweenKey& key, bool all) {
  std::vector<Ref<Tween>> found;
  if (key.IsNone() && !all) return found;
  for (const Ref<Tween>& t : S().running) {
    if (!t->IsActive()) continue;
    if (all || t->target == key || t->id == key) found.push_back(t);
  }
  return found;
}

template <class F>
int ForEach(const TweenKey& key, F&& f, bool all = false) {
  int count = 0;
  for (const Ref<Tween>& t : Matching(key, all))
    if (f(*t)) ++count;
  Compact();
  return count;
}

}  // namespace

Ref<TweenSettings> Tweens::Init(bool recycleAllByDefault, bool useSafeMode, int32_t logBehaviour) {
  Start();
  auto& s = S();
  if (!s.settings) s.settings = Ref<TweenSettings>(new TweenSettings());
  s.settings->recycleAllByDefault = recycleAllByDefault;
  s.settings->useSafeMode = useSafeMode;
  s.settings->logBehaviour = logBehaviour;
  return s.settings;
}

void Tweens::Clear(bool destroy) {
  auto& s = S();
  std::vector<Ref<Tween>> all = std::move(s.running);
  s.running.clear();
  for (const Ref<Tween>& t : all) t->Kill();
  if (s.updating > 0) s.released.insert(s.released.end(), all.begin(), all.end());
  if (destroy) s.settings.reset();
}

void Tweens::Died() noexcept { S().dirty = true; }

void Tweens::Add(Tween* tween) {
  Start();
  S().running.push_back(Ref<Tween>(tween));
}

Ref<Sequence> Tweens::NewSequence() { return Sequence::Create(); }

int Tweens::Complete(const TweenKey& key, bool withCallbacks) {
  return ForEach(key, [&](Tween& t) {
    if (t.Loops() < 0 || t.IsComplete()) return false;
    t.Complete(withCallbacks);
    return true;
  });
}

int Tweens::Goto(const TweenKey& key, float position, bool andPlay) {
  return ForEach(key, [&](Tween& t) {
    t.Goto(position, andPlay);
    return true;
  });
}

int Tweens::Kill(const TweenKey& key, bool complete) {
  return ForEach(key, [&](Tween& t) {
    t.Kill(complete);
    return true;
  });
}

int Tweens::Pause(const TweenKey& key) {
  return ForEach(key, [](Tween& t) {
    if (!t.IsPlaying()) return false;
    t.Pause();
    return true;
  });
}

int Tweens::Play(const TweenKey& key) {
  return ForEach(key, [](Tween& t) {
    if (t.IsPlaying()) return false;
    t.Play();
    return t.IsPlaying();
  });
}

int Tweens::PlayBackwards(const TweenKey& key) {
  return ForEach(key, [](Tween& t) {
    if (t.IsBackwards() && t.IsPlaying()) return false;
    t.PlayBackwards();
    return t.IsPlaying();
  });
}

int Tweens::PlayForward(const TweenKey& key) {
  return ForEach(key, [](Tween& t) {
    if (!t.IsBackwards() && t.IsPlaying()) return false;
    t.PlayForward();
    return t.IsPlaying();
  });
}

int Tweens::Restart(const TweenKey& key, bool includeDelay, float changeDelayTo) {
  return ForEach(key, [&](Tween& t) {
    t.Restart(includeDelay, changeDelayTo);
    return true;
  });
}

int Tweens::Rewind(const TweenKey& key, bool includeDelay) {
  return ForEach(key, [&](Tween& t) {
    t.Rewind(includeDelay);
    return true;
  });
}

int Tweens::PlayAll() {
  return ForEach(
      TweenKey(),
      [](Tween& t) {
        if (t.IsPlaying()) return false;
        t.Play();
        return t.IsPlaying();
      },
      true);
}

int Tweens::KillAll(bool complete) {
  return ForEach(
      TweenKey(),
      [complete](Tween& t) {
        t.Kill(complete);
        return true;
      },
      true);
}

int Tweens::PlayBackwardsAll() {
  return ForEach(
      TweenKey(),
      [](Tween& t) {
        if (t.IsBackwards() && t.IsPlaying()) return false;
        t.PlayBackwards();
        return t.IsPlaying();
      },
      true);
}

int Tweens::PlayForwardAll() {
  return ForEach(
      TweenKey(),
      [](Tween& t) {
        if (!t.IsBackwards() && t.IsPlaying()) return false;
        t.PlayForward();
        return t.IsPlaying();
      },
      true);
}

int Tweens::TotalActive() {
  int n = 0;
  for (const Ref<Tween>& t : S().running) n += t->IsActive() ? 1 : 0;
  return n;
}

int Tweens::RestartAll() {
  return ForEach(
      TweenKey(),
      [](Tween& t) {
        t.Restart();
        return true;
      },
      true);
}

void Tweens::Update(UpdateType type, float dt, float unscaledDt) {
  auto& s = S();
  ++s.updating;
  // Tweens made during this update wait for the next one. A tween that is cleared away while
  // it runs stays alive in `released` until the walk ends.
  const TweenWalk walk{
      Tween::SteadyBits(type), type, {dt, unscaledDt}, &s.running, s.running.size()};
  {
    // The walk's steps call their setters straight (see StraightCall) under this one count.
    const tween::StraightCall straight;
    for (size_t i = 0; i < walk.End();) i = walk.At(i)->step_(walk, i);
  }
  --s.updating;
  Compact();
}

// ---- Blends of the kinds that need code -----------------------------------------------------

namespace tween {

// Out of line: releasing a target may run its destructor, which the steady step keeps apart from.
void StraightCall::Release() {
  std::vector<Ref<RefCounted>> release = std::move(retired_);
  retired_.clear();
}

// UTF-8 aware: the text grows by whole characters.
std::string Blend<std::string>::At(const std::string& start, const std::string& end, float e) {
  std::vector<size_t> starts;  // byte offset of each character of the end text
  for (size_t i = 0; i < end.size(); ++i)
    if ((static_cast<unsigned char>(end[i]) & 0xC0) != 0x80) starts.push_back(i);
  const size_t chars = starts.size();
  const auto shown =
      static_cast<size_t>(std::clamp(std::round(double(e) * double(chars)), 0.0, double(chars)));
  std::string out = shown < chars ? end.substr(0, starts[shown]) : end;
  // What is left of the start text stays visible after the revealed part.
  size_t skip = 0, n = 0;
  while (skip < start.size() && n < shown) {
    ++skip;
    while (skip < start.size() && (static_cast<unsigned char>(start[skip]) & 0xC0) == 0x80) ++skip;
    ++n;
  }
  if (shown < chars && skip < start.size()) out += start.substr(skip);
  return out;
}

Ref<RectOffset> Blend<Ref<RectOffset>>::Add(const R& a, const R& b) {
  if (!a || !b) return a ? a : b;
  using B = Blend<int32_t>;
  return R(new RectOffset(B::Add(a->left, b->left), B::Add(a->right, b->right),
                          B::Add(a->top, b->top), B::Add(a->bottom, b->bottom)));
}

Ref<RectOffset> Blend<Ref<RectOffset>>::Sub(const R& a, const R& b) {
  if (!a) return R(new RectOffset());
  if (!b) return a;
  using B = Blend<int32_t>;
  return R(new RectOffset(B::Sub(a->left, b->left), B::Sub(a->right, b->right),
                          B::Sub(a->top, b->top), B::Sub(a->bottom, b->bottom)));
}

Ref<RectOffset> Blend<Ref<RectOffset>>::At(const R& start, const R& change, float e) {
  const auto mix = [e](int32_t s, int32_t c) {
    return Mathf::ToInt(std::round(double(s) + double(c) * e));
  };
  if (!start) return change;
  if (!change) return start;
  return R(new RectOffset(mix(start->left, change->left), mix(start->right, change->right),
                          mix(start->top, change->top), mix(start->bottom, change->bottom)));
}

}  // namespace tween

}  // namespace KestoEngine
