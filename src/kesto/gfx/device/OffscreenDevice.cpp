// The headless device: a surfaceless EGL context (Mesa gives OpenGL ES 3.2 on llvmpipe) that
// draws its screen into a framebuffer of its own.
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <array>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Log.h"
#include "kesto/gfx/device/GpuObjects.h"
#include "kesto/gfx/device/GraphicsDevice.h"

namespace KestoEngine {

namespace {

// The display is opened once a process and never terminated: terminating it leaves driver
// memory that the leak checker reports, and reopening is cheap once it is initialised.
EGLDisplay SurfacelessDisplay() {
  static EGLDisplay display = [] {
    EGLDisplay d =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY) return d;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(d, &major, &minor)) return EGL_NO_DISPLAY;
    return d;
  }();
  return display;
}

class OffscreenDevice final : public GraphicsDevice {
 public:
  explicit OffscreenDevice(const DeviceOptions& options) {
    display_ = SurfacelessDisplay();
    if (display_ == EGL_NO_DISPLAY)
      throw InvalidOperationException("no surfaceless EGL display (is Mesa installed?)");
    if (!eglBindAPI(EGL_OPENGL_ES_API))
      throw InvalidOperationException("EGL cannot bind OpenGL ES");
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display_, configAttribs, &config, 1, &count) || count == 0)
      config = EGL_NO_CONFIG_KHR;
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                     EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttribs);
    if (context_ == EGL_NO_CONTEXT)
      throw InvalidOperationException("cannot make an OpenGL ES 3.0 context");
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
      eglDestroyContext(display_, context_);
      throw InvalidOperationException("cannot make the OpenGL ES context current");
    }
    GpuObjects::ContextOpened();
    framebuffer_ = GpuObjects::MakeFramebuffer();
    MakeScreen(options.width, options.height);
  }

  ~OffscreenDevice() override {
    for (GLsync sync : inFlight_)
      if (sync) glDeleteSync(sync);
    GpuObjects::Free(GpuObjectKind::Renderbuffer, color_);
    GpuObjects::Free(GpuObjectKind::Renderbuffer, depth_);
    GpuObjects::Free(GpuObjectKind::Framebuffer, framebuffer_);
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }

  bool IsHeadless() const override { return true; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  uint32_t ScreenFramebuffer() const override { return framebuffer_; }
  void PollEvents() override {}
  // Keeps at most two frames in flight, as a window's swap chain does. Nothing else here waits
  // for the driver, and a software one on a busy machine would otherwise queue frame after frame
  // of drawing (tens of MB of it) while the frame loop runs ahead.
  void Present() override {
    GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    GLsync& oldest = inFlight_[next_];
    if (oldest) {
      // A driver that never gets there (a lost context) must not stop the frame loop for good.
      int waited = 0;
      GLenum state = GL_TIMEOUT_EXPIRED;
      while (waited < kMostSeconds &&
             (state = glClientWaitSync(oldest, 0, kSecond)) == GL_TIMEOUT_EXPIRED)
        ++waited;
      if (state == GL_TIMEOUT_EXPIRED || state == GL_WAIT_FAILED)
        Log::Warning("the driver has not drawn a frame of {} s ago; going on", kMostSeconds);
      glDeleteSync(oldest);
    }
    oldest = drawn;
    next_ = (next_ + 1) % inFlight_.size();
  }
  void Resize(int width, int height) override {
    if (width != width_ || height != height_) MakeScreen(width, height);
  }

 private:
  void MakeScreen(int width, int height) {
    if (width < 1 || height < 1)
      throw ArgumentOutOfRangeException("the screen needs at least 1x1 pixels");
    GpuObjects::Free(GpuObjectKind::Renderbuffer, color_);
    GpuObjects::Free(GpuObjectKind::Renderbuffer, depth_);
    width_ = width;
    height_ = height;
    color_ = GpuObjects::MakeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    depth_ = GpuObjects::MakeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw InvalidOperationException("the offscreen screen framebuffer is incomplete");
  }

  static constexpr GLuint64 kSecond = 1'000'000'000;  // in nanoseconds
  static constexpr int kMostSeconds = 10;
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  uint32_t framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  std::array<GLsync, 2> inFlight_{};  // the frames presented last, until they are drawn
  size_t next_ = 0;                   // the older of them
};

}  // namespace

std::unique_ptr<GraphicsDevice> MakeOffscreenDevice(const DeviceOptions& options) {
  return std::make_unique<OffscreenDevice>(options);
}

}  // namespace KestoEngine
