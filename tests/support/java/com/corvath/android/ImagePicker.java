package com.corvath.android;

import com.corvath.testing.Calls;

public final class ImagePicker {
  public static void pickFromCamera(int pick, int scale, ImagePickListener l) { Calls.record("ImagePicker", "pickFromCamera", pick, scale, l); }
  public static void pickFromPhoto(int pick, int scale, ImagePickListener l) { Calls.record("ImagePicker", "pickFromPhoto", pick, scale, l); }
}
