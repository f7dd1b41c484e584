#include "platform/java/device/WebView.h"

namespace Corvath {

void WebView::Open(const NullableText& url) {
  static NativeClass webView("com.corvath.android.GameWebView");
  webView.Static("open", {url});
}

}  // namespace Corvath
