// The handle a sound play gives its caller: start it, move it, drive it every frame, stop it, and
// finish it once it no longer plays. A refused play gets the shared no-op controller, on which
// every operation does nothing, so callers need no test.
#pragma once

#include <string>

#include "kesto/base/maths/Vector.h"
#include "kesto/base/objects/Object.h"
#include "kesto/base/objects/Ref.h"

namespace KestoEngine {
class Transform;
}

namespace Corvath {

class IAudioPlayer : public KestoEngine::Object {
  KESTO_TYPE(IAudioPlayer, KestoEngine::Object)

 public:
  virtual bool IsPlaying() = 0;
  virtual void Stop() = 0;
};

class IAudioController : public IAudioPlayer {
  KESTO_TYPE(IAudioController, IAudioPlayer)

 public:
  // Seconds of the current clip still to play.
  virtual float LeftTime() = 0;
  virtual void SetPosition(const KestoEngine::Vector3& position) = 0;
  // Follows the transform from the next Update on; null or destroyed: follows nothing.
  virtual void SetTransform(KestoEngine::Transform* transform) = 0;
  virtual void Play() = 0;
  // Called every frame while IsPlaying.
  virtual void Update() = 0;
  // Called once IsPlaying has become false: gives the play's count back and the source to its
  // pool. Only the first call counts; afterwards the controller holds no source.
  virtual void FinshAudio() = 0;
};

class AudioDummyController final : public IAudioController {
  KESTO_TYPE(AudioDummyController, IAudioController)

 public:
  // The one shared instance, made on first use.
  static AudioDummyController* Default();

  float LeftTime() override { return 0; }
  void SetPosition(const KestoEngine::Vector3&) override {}
  void SetTransform(KestoEngine::Transform*) override {}
  void Play() override {}
  void Update() override {}
  void FinshAudio() override {}
  bool IsPlaying() override { return false; }
  void Stop() override {}
};

}  // namespace Corvath
