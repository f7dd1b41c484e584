#include "platform/java/media/AudioRecorder.h"

#include "platform/java/KeptListener.h"
#include "platform/java/LiveCallbacks.h"
#include "platform/java/SdkScheduler.h"

namespace Corvath {
namespace {

using KestoEngine::Ref;

class Listener final : public KestoEngine::JavaProxy {
 public:
  Listener() : JavaProxy("com.corvath.android.AudioRecorderListener") {}
  AudioRecorder::Complete CompleteDelegate;  // main thread only
  void Drop() { CompleteDelegate = {}; }
  void Invoke(std::string_view method, std::span<const KestoEngine::JavaValue> a) override {
    if (method != "onComplete" || a.size() != 3) Unknown(method, a);
    const bool status = a[0].Bool("status");
    const int32_t error = a[1].Int("error");
    NullableText msg = a[2].Text("msg");
    Ref<Listener> self(this);
    SdkScheduler::PostTask(
        [self, status, error, msg] { RaiseLive(self->CompleteDelegate, status, error, msg); });
  }
};

Listener& L() { return KeptListener<Listener>(); }

NativeClass& Cls() {
  static NativeClass cls("com.corvath.android.AudioRecorder", HandOverListener<Listener>);
  return cls;
}

}  // namespace

bool AudioRecorder::Start(Complete complete) {
  L().CompleteDelegate = std::move(complete);
  return Cls().StaticBool("start");
}

NullableText AudioRecorder::Stop() { return Cls().StaticText("stop"); }

bool AudioRecorder::StartRecorder(Complete complete) {
  L().CompleteDelegate = std::move(complete);
  return Cls().StaticBool("startRecorder");
}

void AudioRecorder::StopRecorder() { Cls().Static("stopRecorder"); }

}  // namespace Corvath
