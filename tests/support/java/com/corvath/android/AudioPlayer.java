package com.corvath.android;

import com.corvath.testing.Calls;

public final class AudioPlayer {
  public static void setListener(AudioPlayerListener l) { Calls.record("AudioPlayer", "setListener", l); }
  public static void play(String uri) { Calls.record("AudioPlayer", "play", uri); }
  public static void stop() { Calls.record("AudioPlayer", "stop"); }
}
