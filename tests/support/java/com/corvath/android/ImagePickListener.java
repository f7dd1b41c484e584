package com.corvath.android;

public interface ImagePickListener {
  void onPick(Object pickedPath, Object scaledPath);
  void onPick(String pickedPath, String scaledPath);
}
