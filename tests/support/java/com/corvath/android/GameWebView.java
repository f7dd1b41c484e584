package com.corvath.android;

import com.corvath.testing.Calls;

public final class GameWebView {
  public static void open(String url) { Calls.record("GameWebView", "open", url); }
}
