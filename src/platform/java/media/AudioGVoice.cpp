#include "platform/java/media/AudioGVoice.h"

#include "platform/java/KeptListener.h"
#include "platform/java/LiveCallbacks.h"
#include "platform/java/SdkScheduler.h"

namespace Corvath {

using KestoEngine::JavaValue;
using KestoEngine::Ref;
using Text2 = KestoEngine::ActionOf<NullableText, NullableText>;

namespace {

class Listener final : public KestoEngine::JavaProxy {
 public:
  Listener() : JavaProxy("com.corvath.android.AudioGvoiceListener") {}
  // Main thread only: written by the operations, read by the posted tasks.
  Text2 RecorderDelegate;
  KestoEngine::Action PlayEndDelegate;
  Text2 ErrorDelegate;
  Text2 SpeechToTextDelegate;
  KestoEngine::ActionOf<bool, NullableText> InitDelegate;

  void Drop() {
    RecorderDelegate = {};
    PlayEndDelegate = {};
    ErrorDelegate = {};
    SpeechToTextDelegate = {};
    InitDelegate = {};
  }

  void Invoke(std::string_view method, std::span<const JavaValue> a) override {
    Ref<Listener> self(this);
    if (a.size() == 2 && (method == "onRecorderCallback" || method == "onErrorCallback" ||
                          method == "onSpeechToTextCallback")) {
      NullableText x = a[0].Text("first"), y = a[1].Text("second");
      Text2 Listener::*slot = method == "onRecorderCallback" ? &Listener::RecorderDelegate
                              : method == "onErrorCallback"  ? &Listener::ErrorDelegate
                                                             : &Listener::SpeechToTextDelegate;
      SdkScheduler::PostTask([self, slot, x, y] { RaiseLive(self.get()->*slot, x, y); });
    } else if (method == "onPlayerCallback" && a.empty()) {
      SdkScheduler::PostTask([self] { RaiseLive(self->PlayEndDelegate); });
    } else if (method == "onInitCallback" && a.size() == 2) {
      const bool ok = a[0].Bool("isSuccess");
      NullableText msg = a[1].Text("msg");
      SdkScheduler::PostTask([self, ok, msg] { RaiseLive(self->InitDelegate, ok, msg); });
    } else {
      Unknown(method, a);
    }
  }
};

Listener& L() { return KeptListener<Listener>(); }

NativeClass& Cls() {
  static NativeClass cls("com.corvath.android.AudioGvoice", HandOverListener<Listener>);
  return cls;
}

// A completion a script left out is skipped, not called.
void Finish(const AudioGVoice::Complete& complete, bool ok, const NullableText& a,
            const NullableText& b) {
  CallLive(complete, ok, a, b);
}

Text2 ErrorTo(AudioGVoice::Complete complete) {
  return [complete](NullableText ret, NullableText msg) { Finish(complete, false, ret, msg); };
}

}  // namespace

void AudioGVoice::InitFeesVoice(const NullableText& appID, const NullableText& appKey,
                                const NullableText& openID, const NullableText& ServerInfo,
                                int32_t Language, Complete complete) {
  L().InitDelegate = [complete, openID](bool ok, NullableText msg) {
    Finish(complete, ok, openID, msg);
  };
  L().ErrorDelegate = ErrorTo(complete);
  Cls().Static("initGvoice", {appID, appKey, openID, ServerInfo, Language});
}

void AudioGVoice::StartRecorder() { Cls().Static("startRecorder"); }

bool AudioGVoice::StartRecorder2() { return Cls().StaticBool("startRecorder2"); }

void AudioGVoice::StopRecorder(Complete complete) {
  L().RecorderDelegate = [complete](NullableText fileID, NullableText str) {
    Finish(complete, true, fileID, str);
  };
  L().ErrorDelegate = ErrorTo(complete);
  Cls().Static("stopRecorder");
}

void AudioGVoice::StartPlay(const NullableText& fileID, Complete complete) {
  L().PlayEndDelegate = [complete] { Finish(complete, true, "0", "0"); };
  L().ErrorDelegate = ErrorTo(complete);
  Cls().Static("startPlay", {fileID});
}

void AudioGVoice::StopPlay() { Cls().Static("stopPlay"); }

}  // namespace Corvath
