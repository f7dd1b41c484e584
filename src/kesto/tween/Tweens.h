// The tween library: makes tweens, keeps the running ones and updates them once a frame in the
// phase of their update type (normal: with tweens and animators; late: after the late updates;
// fixed: in each fixed step; manual: never by itself), and steers them by id or target.
// A tween whose target is an engine object ends, without notices, once that object is
// destroyed; an exception from a tween's getter, setter or callback is logged and ends that
// tween alone.
#pragma once

#include <string>
#include <vector>

#include "kesto/tween/Tween.h"

namespace KestoEngine {

// The settings Init hands back.
class TweenSettings final : public Object {
  KESTO_TYPE(TweenSettings, Object)

 public:
  bool recycleAllByDefault = false;
  bool useSafeMode = true;
  int32_t logBehaviour = 0;
};

class Tweens {
 public:
  static constexpr const char* kVersion = "1.0.0";

  // Starts the library (it also starts on its own with the first tween) and sets its options.
  static Ref<TweenSettings> Init(bool recycleAllByDefault = false, bool useSafeMode = true,
                                 int32_t logBehaviour = 0);
  // Kills every tween without completing it; `destroy` also forgets the settings.
  static void Clear(bool destroy = false);

  // Adds a new tween to the running list; it starts playing with the next update.
  static void Add(Tween* tween);
  static Ref<Sequence> NewSequence();

  // The controls by id or target; each answers how many tweens it affected. No key (nil from a
  // script) matches no tween.
  static int Complete(const TweenKey& key, bool withCallbacks = false);
  static int Goto(const TweenKey& key, float position, bool andPlay = false);
  static int Kill(const TweenKey& key, bool complete = false);
  static int Pause(const TweenKey& key);
  static int Play(const TweenKey& key);
  static int PlayBackwards(const TweenKey& key);
  static int PlayForward(const TweenKey& key);
  static int Restart(const TweenKey& key, bool includeDelay = true, float changeDelayTo = -1);
  static int Rewind(const TweenKey& key, bool includeDelay = true);
  // The same over every tween.
  static int PlayAll();
  static int KillAll(bool complete = false);
  static int PlayBackwardsAll();
  static int PlayForwardAll();
  static int RestartAll();

  // Running (not yet killed) top-level tweens.
  static int TotalActive();

  static float timeScale;

  // Runs one update of the tweens of `type` (the frame loop calls this).
  static void Update(UpdateType type, float dt, float unscaledDt);
  // A tween was killed: the list is swept after the current walk.
  static void Died() noexcept;
};

}  // namespace KestoEngine
