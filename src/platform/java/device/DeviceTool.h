// Device facts and tools: device id, network reachability, quitting, screen brightness, the
// notch safe area, the emulator test and the package update.
#pragma once

#include "platform/java/NativeClass.h"

namespace Corvath {

// A rectangle in screen units, from the bottom left.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

class DeviceTool {
 public:
  static NullableText GetDeviceID();
  static bool GetNetworkAccessibility();
  static void Quit();
  static void SetScreenBrightness(float brightness);
  static float GetScreenBrightness();
  // The notch info string "x_y_width_height_resolutionWidth_resolutionHeight": fewer than six
  // pieces give a zero rectangle and zero resolutions; later pieces are ignored; a piece that
  // is no number throws FormatException.
  static void GetScreenSafeAreaFix(ScreenRect& safeArea, int32_t& resolutionWidth,
                                   int32_t& resolutionHeight);
  static bool IsEmulator();
  // The package-update JSON; true when the device takes the update over.
  static bool UpdateApk(const NullableText& data);

  static void ReadNotchInfo(const NullableText& info, ScreenRect& safeArea,
                            int32_t& resolutionWidth, int32_t& resolutionHeight);
};

}  // namespace Corvath
