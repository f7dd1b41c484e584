// The component that drives sound plays for host code: it plays an item at a place or on a
// transform, updates every play each frame, and finishes the ones that have ended. Its object
// persists across scene loads and holds the shared source pool.
#pragma once

#include <string>
#include <vector>

#include "core/AssetID.h"
#include "core/KestoSingleton.h"
#include "platform/sound/AudioItem.h"
#include "platform/sound/AudioSourcePool.h"

namespace Corvath {

class AudioManager : public KestoSingleton<AudioManager> {
  KESTO_TYPE(AudioManager, Corvath::KestoSingleton<AudioManager>)

 public:
  AudioManager() = default;
  ~AudioManager() override;

  // Plays item at the origin, at position or following transform, and returns the started play;
  // the manager updates and finishes it. Without a manager or an item: the no-op controller
  // (a missing item is also logged as a failed assertion).
  static IAudioPlayer* Play(AudioItem* item);
  static IAudioPlayer* Play(AudioItem* item, const KestoEngine::Vector3& position);
  static IAudioPlayer* Play(AudioItem* item, KestoEngine::Transform* transform);
  // Stops every play the manager drives (each with its fade-out).
  static void StopAll();

  // Fire-and-forget plays: they make no sound.
  static void PlayAndForget(AudioItem* item);
  static void PlayAndForget(AudioItem* item, const KestoEngine::Vector3& position);
  static void PlayAndForget(const std::string& bundleName, const std::string& assetName);
  static void PlayAndForget(const AssetID& id);
  static void PlayAndForget(const std::string& bundleName, const std::string& assetName,
                            KestoEngine::Transform* transform);
  static void PlayAndForget(const AssetID& id, KestoEngine::Transform* transform);

  AudioSourcePool* SourcePool() const noexcept { return sourcePool.get(); }
  size_t ControllerCount() const noexcept { return controllers.size(); }

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  // The manager's play of item, not yet placed or started; the no-op one when it cannot play.
  static IAudioController* Begin(AudioItem* item);

  KestoEngine::Ref<AudioSourcePool> sourcePool;
  std::vector<KestoEngine::Ref<IAudioController>> controllers;
};

}  // namespace Corvath
