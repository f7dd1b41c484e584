package com.corvath.android;

import com.corvath.testing.Calls;

public final class NetWorkState {
  public static void setListener(NetWorkStateReceiverListener l) { Calls.record("NetWorkState", "setListener", l); }
}
