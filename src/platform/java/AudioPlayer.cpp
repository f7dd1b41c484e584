/*
 * Plays and stops audio through a static Java class and reports completion to one callback slot.
 * Java's onComplete only posts a task; the slot is read when that task runs, on the main thread.
 */
#include "platform/java/AudioPlayer.h"

#include "kesto/base/Shutdown.h"
#include "platform/java/LiveCallbacks.h"
#include "platform/java/SdkScheduler.h"

namespace Corvath {
namespace {

using KestoEngine::Ref;

class Listener final : public KestoEngine::JavaProxy {
 public:
  Listener() : JavaProxy("com.corvath.android.AudioPlayerListener") {}
  KestoEngine::Action CompleteDelegate;  // main thread only
  void Invoke(std::string_view method, std::span<const KestoEngine::JavaValue> a) override {
    if (method != "onComplete" || !a.empty()) Unknown(method, a);
    Ref<Listener> self(this);
    SdkScheduler::PostTask([self] { RaiseLive(self->CompleteDelegate); });
  }
};

Listener& L() {
  static Listener* l = [] {
    auto* made = new Listener;
    made->AddRef();
    // Only the delegate is dropped at shutdown; the listener keeps its extra reference, since Java
    // may still call it.
    KestoEngine::Shutdown::Register([made] { made->CompleteDelegate = {}; });
    return made;
  }();
  return *l;
}

NativeClass& Cls() {
  static NativeClass cls("com.corvath.android.AudioPlayer", [](KestoEngine::JavaObject& c) {
    KestoEngine::Java::CallStatic(c, "setListener", {Ref<KestoEngine::JavaProxy>(&L())});
  });
  return cls;
}

}  // namespace

void AudioPlayer::Play(const NullableText& uri, KestoEngine::Action complete) {
  // Stored before Java is called, so a quick completion finds it. Each Play replaces the previous
  // callback, and Stop leaves it set.
  L().CompleteDelegate = std::move(complete);
  Cls().Static("play", {uri});
}

void AudioPlayer::Stop() { Cls().Static("stop"); }

}  // namespace Corvath
