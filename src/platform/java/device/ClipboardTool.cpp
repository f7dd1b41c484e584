#include "platform/java/device/ClipboardTool.h"

namespace Corvath {
namespace {

NativeClass& Cls() {
  static NativeClass cls("com.corvath.android.ClipboardTool");
  return cls;
}

}  // namespace

void ClipboardTool::CopyTextToClipboard(const NullableText& text) {
  Cls().Static("copyTextToClipboard", {text});
}

NullableText ClipboardTool::GetTextClipboard() { return Cls().StaticText("getTextClipboard"); }

}  // namespace Corvath
