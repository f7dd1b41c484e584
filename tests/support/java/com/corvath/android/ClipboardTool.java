package com.corvath.android;

import com.corvath.testing.Calls;

public final class ClipboardTool {
  private static String text = "";
  public static void copyTextToClipboard(String t) { Calls.record("ClipboardTool", "copyTextToClipboard", t); text = t; }
  public static String getTextClipboard() { Calls.record("ClipboardTool", "getTextClipboard"); return text; }
}
