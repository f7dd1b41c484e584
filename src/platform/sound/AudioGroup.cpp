/*
 * Decides whether a sound group may start another play, and keeps the count, time and list that
 * this rests on. AudioItem asks CheckPlayableAndTryToEliminate first, reports the new controller
 * through AddPlaying, and calls StopPlaying when it has finished. The two reports must pair up, or
 * playingCount drifts and the maxCount limit with it.
 */
#include "platform/sound/AudioGroup.h"

#include <algorithm>
#include <limits>

#include "kesto/base/Time.h"

namespace Corvath {

KESTO_DEFINE_TYPE(AudioGroup)

AudioGroup::~AudioGroup() = default;

void AudioGroup::Describe(KestoEngine::Fields<AudioGroup>& fields) {
  fields.Add("eliminationMode", &AudioGroup::eliminationMode, "what a full group does")
      .Add("interval", &AudioGroup::interval, "seconds between two plays; 0: none")
      .Add("maxCount", &AudioGroup::maxCount, "plays at once; 0 or less: no limit");
}

bool AudioGroup::IsPlayable() const {
  if (KestoEngine::Time::RealtimeSinceStartup() < lastTime + interval) return false;
  return maxCount <= 0 || playingCount < maxCount;
}

bool AudioGroup::CheckPlayableAndTryToEliminate() {
  if (IsPlayable()) return true;
  if (eliminationMode != EliminationMode::StopByLeftTime || playgings.empty()) return false;
  IAudioController* least = nullptr;
  float bound = std::numeric_limits<float>::max();
  for (const auto& ctrl : playgings) {
    // A stopped play stays listed until StopPlaying, so it must not be chosen a second time.
    if (!ctrl->IsPlaying()) continue;
    const float left = ctrl->LeftTime();
    // Negative times are passed over. With 3.0, 1.2 and -1 seconds left, the play at 1.2 is
    // stopped; on a tie the earlier play goes.
    if (left >= 0 && left < bound) {
      bound = left;
      least = ctrl.get();
    }
  }
  if (!least) return false;
  least->Stop();
  return true;
}

void AudioGroup::AddPlaying(IAudioController* ctrl) {
  ++playingCount;
  lastTime = KestoEngine::Time::RealtimeSinceStartup();
  if (eliminationMode == EliminationMode::StopByLeftTime) playgings.emplace_back(ctrl);
}

void AudioGroup::StopPlaying(IAudioController* ctrl) {
  --playingCount;
  if (eliminationMode != EliminationMode::StopByLeftTime) return;
  auto at = std::find_if(playgings.begin(), playgings.end(),
                         [ctrl](const auto& p) { return p.get() == ctrl; });
  if (at != playgings.end()) playgings.erase(at);
}

}  // namespace Corvath
