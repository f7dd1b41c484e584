#include "platform/java/media/ImageTool.h"

#include "platform/java/KeptListener.h"
#include "platform/java/LiveCallbacks.h"
#include "platform/java/SdkScheduler.h"

namespace Corvath {
namespace {

using KestoEngine::Ref;

class Listener final : public KestoEngine::JavaProxy {
 public:
  Listener() : JavaProxy("com.corvath.android.CallBack") {}
  ImageTool::Complete CompleteDelegate;  // main thread only
  void Drop() { CompleteDelegate = {}; }
  void Invoke(std::string_view method, std::span<const KestoEngine::JavaValue> a) override {
    if (method != "onCallback" || a.size() != 2) Unknown(method, a);
    const bool status = a[0].Bool("status");
    std::string json = a[1].Text("json").value_or("");
    Ref<Listener> self(this);
    SdkScheduler::PostTask([self, status, json] {
      ImageTool::Complete taken = std::move(self->CompleteDelegate);
      self->CompleteDelegate = {};
      CallLive(taken, status, json);
    });
  }
};

Listener& L() { return KeptListener<Listener>(); }

NativeClass& Cls() {
  static NativeClass cls("com.corvath.android.ImageTool");
  return cls;
}

}  // namespace

bool ImageTool::IsPhotoPurview() { return Cls().StaticBool("isPhotoPurview"); }

void ImageTool::RequestPhotoPurview(Complete callBack) {
  L().CompleteDelegate = std::move(callBack);
  Cls().Static("requestPhotoPurview", {Ref<KestoEngine::JavaProxy>(&L())});
}

void ImageTool::AddToPhoto(const NullableText& filePath, Complete callBack) {
  L().CompleteDelegate = std::move(callBack);
  Cls().Static("addToPhoto", {filePath, Ref<KestoEngine::JavaProxy>(&L())});
}

}  // namespace Corvath
