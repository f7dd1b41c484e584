package com.corvath.android;

import com.corvath.testing.Calls;

public final class AudioRecorder {
  public static void setListener(AudioRecorderListener l) { Calls.record("AudioRecorder", "setListener", l); }
  public static boolean start() { Calls.record("AudioRecorder", "start"); return true; }
  public static String stop() { Calls.record("AudioRecorder", "stop"); return "/录音/1.amr"; }
  public static boolean startRecorder() { Calls.record("AudioRecorder", "startRecorder"); return false; }
  public static void stopRecorder() { Calls.record("AudioRecorder", "stopRecorder"); }
}
