package com.kesto.engine;

import java.io.ByteArrayInputStream;
import java.io.FileNotFoundException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;

// The engine's player class as a phone has it, reduced to what the engine reaches: the
// activity, its package files and its window attributes.
public final class KestoPlayer {
  public static Activity currentActivity = new Activity();

  public static final class Activity {
    public Assets getAssets() { return new Assets(); }
    public Window getWindow() { return window; }
    public void runOnUiThread(Runnable r) { new Thread(r, "ui").start(); }
    public final Window window = new Window();
  }

  public static final class Assets {
    public InputStream open(String path) throws FileNotFoundException {
      if (!path.equals("file_list.txt")) throw new FileNotFoundException(path);
      return new ByteArrayInputStream("lua/login_ab\nAssetBundle/a\n".getBytes(StandardCharsets.US_ASCII));
    }
  }

  public static final class Window {
    public final Attributes attributes = new Attributes();
    public volatile float applied = -2f;
    public Attributes getAttributes() { return attributes; }
    public void setAttributes(Attributes a) { applied = a.screenBrightness; }
  }

  public static final class Attributes {
    public float screenBrightness = -1f;
  }
}
