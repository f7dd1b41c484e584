/*
 * Owns the process's one device and drives its life and frames. Open creates it, raises the
 * generation and probes the capabilities; Close releases it, after which Open may run again. In
 * between, BeginFrame resets the GL state, drawing follows and EndFrame presents. Functions that
 * cannot work without a device reach it through Device(), which throws when none is open.
 */
#include <epoxy/gl.h>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/gfx/device/Capabilities.h"
#include "kesto/gfx/device/GpuDraw.h"
#include "kesto/gfx/device/GpuObjects.h"
#include "kesto/gfx/device/GraphicsDevice.h"

namespace KestoEngine {

namespace {
std::unique_ptr<GraphicsDevice> g_device;
// 0 until the first Open makes it 1; Close leaves it unchanged.
uint32_t g_generation = 0;
int64_t g_frames = 0;
bool g_quit = false;
bool g_shutdownRegistered = false;
}  // namespace

void Graphics::Open(const DeviceOptions& options) {
  if (g_device) throw InvalidOperationException("a graphics device is already open");
  g_device = options.headless ? MakeOffscreenDevice(options) : MakeWindowDevice(options);
  ++g_generation;
  g_frames = 0;
  g_quit = false;
  GpuCapabilities::Probe();
  const Capabilities& caps = GpuCapabilities::Get();
  if (caps.majorVersion < 3) {
    // Closed before throwing, so a failed Open leaves no device behind and can be tried again.
    Close();
    throw InvalidOperationException("rendering needs OpenGL ES 3.0");
  }
  Log::Info("[Graphics] OpenGL ES {}.{} on {}, {}x{}{}", caps.majorVersion, caps.minorVersion,
            caps.renderer, g_device->Width(), g_device->Height(),
            g_device->IsHeadless() ? " offscreen" : "");
  // Open may run many times, but the shutdown step is registered once.
  if (!g_shutdownRegistered) {
    g_shutdownRegistered = true;
    Shutdown::Register([] { Close(); });
  }
}

void Graphics::Close() {
  if (!g_device) return;
  g_device.reset();
  GpuObjects::ContextClosed();
  GpuCapabilities::Clear();
}

bool Graphics::IsOpen() noexcept { return g_device != nullptr; }

GraphicsDevice& Graphics::Device() {
  if (!g_device) throw InvalidOperationException("no graphics device is open");
  return *g_device;
}

uint32_t Graphics::Generation() noexcept { return g_generation; }
int64_t Graphics::FrameCount() noexcept { return g_frames; }
bool Graphics::QuitRequested() noexcept { return g_quit; }
void Graphics::RequestQuit() noexcept { g_quit = true; }

void Graphics::BeginFrame() {
  GraphicsDevice& d = Device();
  // Polled before the size is read, so a resize reaches this frame's viewport.
  d.PollEvents();
  ++g_frames;
  glBindFramebuffer(GL_FRAMEBUFFER, d.ScreenFramebuffer());
  glViewport(0, 0, d.Width(), d.Height());
  // Every frame starts from the same state: all channels and depth writable, no scissor.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xff);
  glDisable(GL_SCISSOR_TEST);
  // Has to come last: the calls above change masks that ApplyState believes it knows.
  GpuDraw::InvalidateState();
}

void Graphics::EndFrame() { Device().Present(); }

void Graphics::Finish() {
  if (IsOpen()) glFinish();
}

Image Graphics::ReadScreen() {
  GraphicsDevice& d = Device();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.ScreenFramebuffer());
  return ReadPixels(0, 0, d.Width(), d.Height());
}

Image Graphics::ReadPixels(int x, int y, int width, int height) {
  // Called only for its exception when no device is open.
  Device();
  if (width < 1 || height < 1) throw ArgumentOutOfRangeException("read-back needs 1x1 or more");
  Image img(width, height);
  // Rows are packed without padding: a 3x2 read writes 3 * 2 * 4 = 24 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  return img;
}

}  // namespace KestoEngine
