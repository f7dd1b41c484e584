#include "platform/java/media/ImagePicker.h"

#include "platform/java/LiveCallbacks.h"
#include "platform/java/SdkScheduler.h"

namespace Corvath {
namespace {

using KestoEngine::JavaValue;
using KestoEngine::Ref;

// onPick comes as two texts, or as two Java objects that become texts on the main thread.
class PickListener final : public KestoEngine::JavaProxy {
 public:
  explicit PickListener(ImagePicker::Complete complete)
      : JavaProxy("com.corvath.android.ImagePickListener"), callback(std::move(complete)) {}
  ImagePicker::Complete callback;

  void Invoke(std::string_view method, std::span<const JavaValue> a) override {
    if (method != "onPick" || a.size() != 2) Unknown(method, a);
    JavaValue picked = a[0], scaled = a[1];
    Ref<PickListener> self(this);
    SdkScheduler::PostTask([self, picked, scaled] {
      const NullableText p = AsText(picked), s = AsText(scaled);
      // A pick a script asked for without a completion ends here.
      CallLive(self->callback, p, s);
    });
  }

 private:
  static NullableText AsText(const JavaValue& v) {
    if (auto* t = std::get_if<KestoEngine::JavaText>(&v.v)) return *t;
    const Ref<KestoEngine::JavaObject>& o = v.Object("onPick argument");
    if (!o) return std::nullopt;
    return KestoEngine::Java::Call(*o, "toString", {}, KestoEngine::JavaResult::Text).Text();
  }
};

NativeClass& Cls() {
  static NativeClass cls("com.corvath.android.ImagePicker");
  return cls;
}

void Pick(const char* method, int32_t pickSize, int32_t scaleSize, ImagePicker::Complete c) {
  Ref<KestoEngine::JavaProxy> proxy = KestoEngine::MakeRef<PickListener>(std::move(c));
  Cls().Static(method, {pickSize, scaleSize, proxy});
}

}  // namespace

void ImagePicker::PickFromCamera(int32_t pickSize, int32_t scaleSize, Complete complete) {
  Pick("pickFromCamera", pickSize, scaleSize, std::move(complete));
}

void ImagePicker::PickFromPhoto(int32_t pickSize, int32_t scaleSize, Complete complete) {
  Pick("pickFromPhoto", pickSize, scaleSize, std::move(complete));
}

}  // namespace Corvath
