// Picks a picture from the camera or the photo library; each pick gets a listener of its own
// that holds its completion (picked path, scaled path).
#pragma once

#include "kesto/base/Callback.h"
#include "platform/java/NativeClass.h"

namespace Corvath {

class ImagePicker {
 public:
  using Complete = KestoEngine::ActionOf<NullableText, NullableText>;
  static void PickFromCamera(int32_t pickSize, int32_t scaleSize, Complete complete);
  static void PickFromPhoto(int32_t pickSize, int32_t scaleSize, Complete complete);
};

}  // namespace Corvath
