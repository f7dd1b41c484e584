// A sound group: a settings asset that several sound items share to limit how many of their
// plays sound at once and how soon one may follow another. A full group either refuses the new
// play or stops the play with the least time left to make room.
#pragma once

#include <vector>

#include "kesto/assets/Content.h"
#include "platform/sound/IAudioController.h"

namespace Corvath {

class AudioGroup : public KestoEngine::DataAsset {
  KESTO_TYPE(AudioGroup, KestoEngine::DataAsset)

 public:
  enum class EliminationMode { SkipCurrent = 0, StopByLeftTime = 1 };

  AudioGroup() = default;
  ~AudioGroup() override;
  static void Describe(KestoEngine::Fields<AudioGroup>& fields);

  // Past the interval since the last play and below the most plays at once.
  bool IsPlayable() const;
  // Playable, or made playable by stopping the recorded play with the least time left (it keeps
  // its count until it finishes).
  bool CheckPlayableAndTryToEliminate();
  void AddPlaying(IAudioController* ctrl);
  void StopPlaying(IAudioController* ctrl);

  int PlayingCount() const noexcept { return playingCount; }

  EliminationMode eliminationMode = EliminationMode::SkipCurrent;
  float interval = 0;  // seconds between two plays; 0: none
  int maxCount = 0;    // plays at once; 0 or less: no limit

 private:
  // Plays of the group in the order they began; kept only in StopByLeftTime mode.
  std::vector<KestoEngine::Ref<IAudioController>> playgings;
  double lastTime = 0;  // real seconds of the last play
  int playingCount = 0;
};

}  // namespace Corvath

KESTO_ENUM_NAMES(Corvath::AudioGroup::EliminationMode, {"SkipCurrent", 0}, {"StopByLeftTime", 1})
