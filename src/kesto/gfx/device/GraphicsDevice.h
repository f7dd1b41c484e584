// The graphics device: an OpenGL ES 3 context with a screen to draw into, either an SDL window
// or an offscreen surfaceless EGL context. Both sit behind one small interface, so a headless run
// is the same program. Graphics opens the one device of the process and runs its frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kesto/gfx/textures/Image.h"

namespace KestoEngine {

struct DeviceOptions {
  bool headless = true;  // offscreen EGL context; false opens an SDL window
  int width = 64;        // pixels of the screen (the window's drawable, or the offscreen target)
  int height = 64;
  std::string title = "Corvath";
};

class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;
  virtual bool IsHeadless() const = 0;
  // The screen's size in pixels; a window's changes when it is resized.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The GL framebuffer that is the screen: 0 for a window, an owned one offscreen.
  virtual uint32_t ScreenFramebuffer() const = 0;
  // Hands window events to the engine: resize, focus and quit.
  virtual void PollEvents() = 0;
  // Shows the finished frame.
  virtual void Present() = 0;
  // Changes the size of an offscreen screen; a window ignores it (its user sizes it).
  virtual void Resize(int width, int height) = 0;
  // Keeps the display from blanking or locking while the game runs (or lets it again); false
  // when the device cannot. An offscreen screen has no display to keep.
  virtual bool KeepScreenOn(bool /*on*/) { return true; }
};

class Graphics {
 public:
  // Opens the device and probes its capabilities. Throws InvalidOperationException with the
  // reason when no OpenGL ES 3.0 context can be made, or when a device is already open.
  static void Open(const DeviceOptions& options);
  // Frees the device; every GL object the engine still holds is forgotten with it.
  static void Close();
  static bool IsOpen() noexcept;
  // Throws InvalidOperationException when no device is open.
  static GraphicsDevice& Device();

  // Frame begin: window events, then the screen bound with all channels and depth writable and
  // no scissor (its contents are kept). Frame end: shown.
  static void BeginFrame();
  static void EndFrame();
  // Waits until the driver has drawn everything sent so far, and so has let go of what deleted
  // objects still held for frames in flight. Nothing without a device.
  static void Finish();
  // Counts the devices opened in this process. GPU objects remember the generation they were
  // made in; one from an older generation is gone and is made again on next use.
  static uint32_t Generation() noexcept;
  // Frames begun since the device opened.
  static int64_t FrameCount() noexcept;
  // True once the window was asked to close.
  static bool QuitRequested() noexcept;

  // The screen as RGBA8, bottom row first.
  static Image ReadScreen();
  // The pixels of the framebuffer bound for reading, in the given rectangle.
  static Image ReadPixels(int x, int y, int width, int height);

 private:
  friend class WindowDevice;
  static void RequestQuit() noexcept;
};

// The two devices; Graphics::Open chooses between them.
std::unique_ptr<GraphicsDevice> MakeOffscreenDevice(const DeviceOptions& options);
std::unique_ptr<GraphicsDevice> MakeWindowDevice(const DeviceOptions& options);

}  // namespace KestoEngine
