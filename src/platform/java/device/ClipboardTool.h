// Copies text to the device's clipboard and reads it back.
#pragma once

#include "platform/java/NativeClass.h"

namespace Corvath {

class ClipboardTool {
 public:
  static void CopyTextToClipboard(const NullableText& text);
  static NullableText GetTextClipboard();
};

}  // namespace Corvath
