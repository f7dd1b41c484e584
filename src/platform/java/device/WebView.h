// Opens a web address in the library's game web view.
#pragma once

#include "platform/java/NativeClass.h"

namespace Corvath {

class WebView {
 public:
  static void Open(const NullableText& url);
};

}  // namespace Corvath
