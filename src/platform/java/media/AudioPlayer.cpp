#include "platform/java/media/AudioPlayer.h"

#include "platform/java/KeptListener.h"
#include "platform/java/LiveCallbacks.h"
#include "platform/java/SdkScheduler.h"

namespace Corvath {
namespace {

using KestoEngine::Ref;

class Listener final : public KestoEngine::JavaProxy {
 public:
  Listener() : JavaProxy("com.corvath.android.AudioPlayerListener") {}
  KestoEngine::Action CompleteDelegate;  // main thread only
  void Drop() { CompleteDelegate = {}; }
  void Invoke(std::string_view method, std::span<const KestoEngine::JavaValue> a) override {
    if (method != "onComplete" || !a.empty()) Unknown(method, a);
    Ref<Listener> self(this);
    SdkScheduler::PostTask([self] { RaiseLive(self->CompleteDelegate); });
  }
};

Listener& L() { return KeptListener<Listener>(); }

NativeClass& Cls() {
  static NativeClass cls("com.corvath.android.AudioPlayer", HandOverListener<Listener>);
  return cls;
}

}  // namespace

void AudioPlayer::Play(const NullableText& uri, KestoEngine::Action complete) {
  L().CompleteDelegate = std::move(complete);
  Cls().Static("play", {uri});
}

void AudioPlayer::Stop() { Cls().Static("stop"); }

}  // namespace Corvath
