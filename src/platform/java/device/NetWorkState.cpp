#include "platform/java/device/NetWorkState.h"

#include <mutex>

#include "platform/java/KeptListener.h"
#include "platform/java/LiveCallbacks.h"
#include "platform/java/SdkScheduler.h"

namespace Corvath {
namespace {

using KestoEngine::Ref;

class Listener final : public KestoEngine::JavaProxy {
 public:
  Listener() : JavaProxy("com.corvath.android.NetWorkStateReceiverListener") {}
  NetWorkState::Callback CompleteDelegate;  // main thread only

  std::mutex lock;  // guards the cache
  int32_t curState = 0;
  NullableText curMsg = std::string();

  void Drop() {
    CompleteDelegate = {};
    std::lock_guard guard(lock);
    curState = 0;
    curMsg = std::string();
  }

  void Invoke(std::string_view method, std::span<const KestoEngine::JavaValue> a) override {
    if (method != "onComplete" || a.size() != 2) Unknown(method, a);
    const int32_t state = a[0].Int("state");
    NullableText msg = a[1].Text("msg");
    {
      std::lock_guard guard(lock);
      curState = state;
      curMsg = msg;
    }
    Ref<Listener> self(this);
    SdkScheduler::PostTask([self, state, msg] { RaiseLive(self->CompleteDelegate, state, msg); });
  }
};

Listener& L() { return KeptListener<Listener>(); }

NativeClass& Cls() {
  static NativeClass cls("com.corvath.android.NetWorkState");
  return cls;
}

}  // namespace

std::pair<int32_t, NullableText> NetWorkState::Current() {
  std::lock_guard guard(L().lock);
  return {L().curState, L().curMsg};
}

void NetWorkState::SetNetWorkStateListener(Callback callback) {
  if (callback) {
    auto [state, msg] = Current();
    CallLive(callback, state, msg);
  }
  L().CompleteDelegate = std::move(callback);
  Cls().Static("setListener", {Ref<KestoEngine::JavaProxy>(&L())});
}

}  // namespace Corvath
