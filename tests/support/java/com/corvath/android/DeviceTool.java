package com.corvath.android;

import com.corvath.testing.Calls;

public final class DeviceTool {
  public static String notch = "10_20_300_400_1080_1920";
  public static String getDeviceID() { Calls.record("DeviceTool", "getDeviceID"); return "设备-📱-1"; }
  public static boolean getNetworkAccessibility() { Calls.record("DeviceTool", "getNetworkAccessibility"); return true; }
  public static void finish() { Calls.record("DeviceTool", "finish"); }
  public static void setScreenBrightness(float b) { Calls.record("DeviceTool", "setScreenBrightness", b); }
  public static float getScreenBrightness() { Calls.record("DeviceTool", "getScreenBrightness"); return 0.5f; }
  public static String getNotchScreenInfo() { Calls.record("DeviceTool", "getNotchScreenInfo"); return notch; }
  public static boolean isEmulator() { Calls.record("DeviceTool", "isEmulator"); return false; }
  public static boolean UpdateApk(String data) { Calls.record("DeviceTool", "UpdateApk", data); return true; }
}
