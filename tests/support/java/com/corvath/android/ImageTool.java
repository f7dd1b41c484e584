package com.corvath.android;

import com.corvath.testing.Calls;

public final class ImageTool {
  public static boolean isPhotoPurview() { Calls.record("ImageTool", "isPhotoPurview"); return true; }
  public static void requestPhotoPurview(CallBack c) { Calls.record("ImageTool", "requestPhotoPurview", c); }
  public static void addToPhoto(String path, CallBack c) { Calls.record("ImageTool", "addToPhoto", path, c); }
}
