package com.corvath.android;

public interface NetWorkStateReceiverListener {
  void onComplete(int state, String msg);
}
