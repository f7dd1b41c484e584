// The windowed device: an SDL window with an OpenGL ES 3.0 context. Its events reach the engine:
// a resize changes the screen size, focus goes to the frame loop's focus hooks and a close
// request to its quit hooks.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <string>

#include "kesto/base/Exceptions.h"
#include "kesto/gfx/GpuObjects.h"
#include "kesto/gfx/GraphicsDevice.h"
#include "kesto/scene/FrameLoop.h"

namespace KestoEngine {

class WindowDevice final : public GraphicsDevice {
 public:
  // Opens video, window and context in that order, each needing the one before. A failure throws
  // with SDL's reason, after undoing the earlier steps.
  explicit WindowDevice(const DeviceOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      throw InvalidOperationException(std::string("no video device: ") + SDL_GetError() +
                                      " (use --headless)");
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window_) Fail("cannot open a window");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) Fail("cannot make an OpenGL ES 3.0 context");
    // Comes after the context is made, which SDL also makes current on this thread.
    GpuObjects::ContextOpened();
    // The drawable's size in pixels is what rendering needs, and it may differ from the size asked
    // for.
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
  }

  // Goes in reverse order of creation, as the context belongs to the window. The last call
  // balances the constructor's SDL_InitSubSystem.
  ~WindowDevice() override {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool IsHeadless() const override { return false; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // Framebuffer 0 is the window's own in OpenGL ES.
  uint32_t ScreenFramebuffer() const override { return 0; }
  // Does nothing because the size follows the window, through the size event below.
  void Resize(int, int) override {}
  void Present() override { SDL_GL_SwapWindow(window_); }

  void PollEvents() override {
    SDL_Event e;
    // Empties the queue, so events do not pile up from one call to the next.
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) {
        Graphics::RequestQuit();
        FrameLoop::SendQuit();
      } else if (e.type == SDL_WINDOWEVENT) {
        Window(e.window);
      }
    }
  }

 private:
  void Window(const SDL_WindowEvent& w) {
    switch (w.event) {
      // SDL sends this for a resize by the user and by the program alike.
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        SDL_GL_GetDrawableSize(window_, &width_, &height_);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        FrameLoop::SendFocus(true);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        FrameLoop::SendFocus(false);
        break;
      default:
        break;
    }
  }

  // Cleans up by hand, because a destructor does not run when its constructor throws.
  [[noreturn]] void Fail(const char* what) {
    // Copied first, since the SDL calls below may replace the error text.
    std::string reason = std::string(what) + ": " + SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw InvalidOperationException(reason);
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  int width_ = 0, height_ = 0;
};

std::unique_ptr<GraphicsDevice> MakeWindowDevice(const DeviceOptions& options) {
  return std::make_unique<WindowDevice>(options);
}

}  // namespace KestoEngine
