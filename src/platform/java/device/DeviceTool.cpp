#include "platform/java/device/DeviceTool.h"

#include <charconv>
#include <vector>

#include "kesto/base/Exceptions.h"

namespace Corvath {
namespace {

NativeClass& Cls() {
  static NativeClass cls("com.corvath.android.DeviceTool");
  return cls;
}

template <class T>
T Number(const std::string& piece, const NullableText& whole) {
  T value{};
  const char* end = piece.data() + piece.size();
  auto [p, ec] = std::from_chars(piece.data(), end, value);
  if (piece.empty() || ec != std::errc() || p != end)
    throw KestoEngine::FormatException("the notch info \"" + whole.value_or("") +
                                       "\" has a piece that is no number: \"" + piece + "\"");
  return value;
}

}  // namespace

NullableText DeviceTool::GetDeviceID() { return Cls().StaticText("getDeviceID"); }
bool DeviceTool::GetNetworkAccessibility() { return Cls().StaticBool("getNetworkAccessibility"); }
void DeviceTool::Quit() { Cls().Static("finish"); }
void DeviceTool::SetScreenBrightness(float b) { Cls().Static("setScreenBrightness", {b}); }
float DeviceTool::GetScreenBrightness() {
  return Cls().Static("getScreenBrightness", {}, KestoEngine::JavaResult::Float).Float();
}
bool DeviceTool::IsEmulator() { return Cls().StaticBool("isEmulator"); }
bool DeviceTool::UpdateApk(const NullableText& data) {
  return Cls().StaticBool("UpdateApk", {data});
}

void DeviceTool::GetScreenSafeAreaFix(ScreenRect& safeArea, int32_t& resolutionWidth,
                                      int32_t& resolutionHeight) {
  ReadNotchInfo(Cls().StaticText("getNotchScreenInfo"), safeArea, resolutionWidth,
                resolutionHeight);
}

void DeviceTool::ReadNotchInfo(const NullableText& info, ScreenRect& safeArea,
                               int32_t& resolutionWidth, int32_t& resolutionHeight) {
  resolutionWidth = 0;
  resolutionHeight = 0;
  safeArea = {};
  const std::string text = info.value_or("");
  std::vector<std::string> pieces;
  for (size_t start = 0;;) {
    const size_t cut = text.find('_', start);
    pieces.push_back(text.substr(start, cut == std::string::npos ? cut : cut - start));
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  if (pieces.size() < 6) return;
  ScreenRect r{Number<float>(pieces[0], info), Number<float>(pieces[1], info),
               Number<float>(pieces[2], info), Number<float>(pieces[3], info)};
  const int32_t w = Number<int32_t>(pieces[4], info), h = Number<int32_t>(pieces[5], info);
  safeArea = r;
  resolutionWidth = w;
  resolutionHeight = h;
}

}  // namespace Corvath
