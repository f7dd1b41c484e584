package com.corvath.android;

public interface AudioPlayerListener {
  void onComplete();
}
