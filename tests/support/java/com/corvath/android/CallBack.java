package com.corvath.android;

public interface CallBack {
  void onCallback(boolean status, String json);
}
