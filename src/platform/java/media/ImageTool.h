// The photo library: permission, and saving a picture to it. The listener travels with each
// call; its one slot is cleared by each answer, so a second answer finds nothing to call.
#pragma once

#include "kesto/base/Callback.h"
#include "platform/java/NativeClass.h"

namespace Corvath {

class ImageTool {
 public:
  using Complete = KestoEngine::ActionOf<bool, std::string>;
  static bool IsPhotoPurview();
  static void RequestPhotoPurview(Complete callBack);
  static void AddToPhoto(const NullableText& filePath, Complete callBack);
};

}  // namespace Corvath
