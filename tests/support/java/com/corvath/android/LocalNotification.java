package com.corvath.android;

import com.corvath.testing.Calls;

public final class LocalNotification {
  public static void SetNotification(int id, long at, String title, String message, String again) {
    Calls.record("LocalNotification", "SetNotification", id, at, title, message, again);
  }
  public static void SetRepeatingNotification(int id, long at, long every, String title, String message, String again) {
    Calls.record("LocalNotification", "SetRepeatingNotification", id, at, every, title, message, again);
  }
  public static void CancelAllNotifications(int maxID) { Calls.record("LocalNotification", "CancelAllNotifications", maxID); }
}
