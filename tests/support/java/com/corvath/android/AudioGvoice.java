package com.corvath.android;

import com.corvath.testing.Calls;

public final class AudioGvoice {
  public static void setListener(AudioGvoiceListener l) { Calls.record("AudioGvoice", "setListener", l); }
  public static void initGvoice(String appID, String appKey, String openID, String server, int language) {
    Calls.record("AudioGvoice", "initGvoice", appID, appKey, openID, server, language);
  }
  public static void startRecorder() { Calls.record("AudioGvoice", "startRecorder"); }
  public static boolean startRecorder2() { Calls.record("AudioGvoice", "startRecorder2"); return true; }
  public static void stopRecorder() { Calls.record("AudioGvoice", "stopRecorder"); }
  public static void startPlay(String fileID) { Calls.record("AudioGvoice", "startPlay", fileID); }
  public static void stopPlay() { Calls.record("AudioGvoice", "stopPlay"); }
}
