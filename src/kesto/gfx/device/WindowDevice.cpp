// The windowed device: an SDL window with an OpenGL ES 3.0 context. Its events reach the engine:
// a resize changes the screen size, focus goes to the frame loop's focus hooks and a close
// request to its quit hooks, and keys, text, the mouse and touches to Input.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "kesto/base/Exceptions.h"
#include "kesto/gfx/device/GpuObjects.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/input/Input.h"
#include "kesto/scene/Application.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace KestoEngine {

// Owns the SDL window and its GL context. The constructor acquires the video subsystem, window and
// context in that order and the destructor releases them in reverse, so a new resource needs a
// place in both and in Fail.
class WindowDevice final : public GraphicsDevice {
 public:
  explicit WindowDevice(const DeviceOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      throw InvalidOperationException(std::string("no video device: ") + SDL_GetError() +
                                      " (use --headless)");
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before either call.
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
    GpuObjects::ContextOpened();
    Input::Start();
    // The size comes from the drawable, in pixels, since the window system need not grant the size
    // asked for.
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
  }

  ~WindowDevice() override {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool IsHeadless() const override { return false; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  uint32_t ScreenFramebuffer() const override { return 0; }
  // The size here follows the window alone: width_ and height_ change when Window handles
  // SDL_WINDOWEVENT_SIZE_CHANGED, and a caller's request has no effect.
  void Resize(int, int) override {}
  void Present() override { SDL_GL_SwapWindow(window_); }
  bool KeepScreenOn(bool on) override {
    on ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    // Reports whether the request took hold, by reading the state back: with `on` true, the result
    // is true once the screen saver is disabled.
    return SDL_IsScreenSaverEnabled() == (on ? SDL_FALSE : SDL_TRUE);
  }

  void PollEvents() override {
    SDL_Event e;
    // Drains the queue on each call. A quit does not end the loop, so events queued behind it are
    // still delivered.
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) {
        Graphics::RequestQuit();
        FrameLoop::SendQuit();
      } else if (e.type == SDL_WINDOWEVENT) {
        Window(e.window);
      } else if (e.type == SDL_APP_WILLENTERBACKGROUND) {
        Application::SetPaused(true);
      } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
        Application::SetPaused(false);
      } else {
        ToInput(e);
      }
    }
  }

 private:
  // Window coordinates (top left, in points) to screen pixels from the bottom left.
  Vector2 ToScreen(float x, float y) const {
    // Scales by drawable pixels per window unit, then flips y. With an 800x600 window and a
    // 1600x1200 drawable, (100, 50) becomes (200, 1200 - 100) = (200, 1100). A window of zero size
    // falls back to a scale of 1 instead of dividing by zero.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const float sx = w > 0 ? float(width_) / float(w) : 1;
    const float sy = h > 0 ? float(height_) / float(h) : 1;
    return {x * sx, float(height_) - y * sy};
  }

  // Touch ids are the device's; the engine numbers fingers from 0, reusing free numbers.
  int32_t FingerIndex(SDL_FingerID id, bool add) {
    // The `used` test matters because a freed slot keeps its old id until another finger takes it.
    for (size_t i = 0; i < fingers_.size(); ++i)
      if (fingers_[i].used && fingers_[i].id == id) return static_cast<int32_t>(i);
    // A move or lift whose touch-down was not recorded gets -1, and ToInput drops it.
    if (!add) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i) {
      if (!fingers_[i].used) {
        // The lowest free number goes first: with fingers 0 and 1 down, lifting 0 and landing a
        // third gives the newcomer 0, while the other stays 1 throughout its touch.
        fingers_[i] = {id, true};
        return static_cast<int32_t>(i);
      }
    }
    fingers_.push_back({id, true});
    return static_cast<int32_t>(fingers_.size() - 1);
  }

  void ToInput(const SDL_Event& e) {
    InputEvent in;
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // A held key makes SDL repeat its key-down; dropping the repeats leaves one down and one
        // up for each press.
        if (e.key.repeat) return;
        in.kind = InputEvent::Kind::Key;
        in.key = KeyOf(e.key.keysym.sym);
        in.down = e.type == SDL_KEYDOWN;
        if (in.key == KeyCode::None) return;
        break;
      case SDL_TEXTINPUT:
        in.kind = InputEvent::Kind::Text;
        in.text = e.text.text;
        break;
      case SDL_MOUSEMOTION:
        // SDL can synthesise mouse events from touches. They are skipped here and for buttons
        // below, because the same touch already arrives as a finger event and would count twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        in.kind = InputEvent::Kind::MouseMove;
        in.position = ToScreen(float(e.motion.x), float(e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        in.kind = InputEvent::Kind::MouseButton;
        // Buttons other than these three are still pushed, numbered -1.
        in.button = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
        in.down = e.type == SDL_MOUSEBUTTONDOWN;
        in.position = ToScreen(float(e.button.x), float(e.button.y));
        break;
      case SDL_MOUSEWHEEL:
        in.kind = InputEvent::Kind::Scroll;
        in.scroll = {float(e.wheel.x), float(e.wheel.y)};
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // A touch-down alone may claim a number; moves and lifts must find the one already
        // claimed.
        const int32_t finger = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (finger < 0) return;
        in.kind = e.type == SDL_FINGERDOWN ? InputEvent::Kind::TouchDown
                  : e.type == SDL_FINGERUP ? InputEvent::Kind::TouchUp
                                           : InputEvent::Kind::TouchMove;
        in.finger = finger;
        // SDL gives touch positions as fractions of the window from the top left, so they scale
        // straight to pixels without ToScreen. With a height of 1200, y = 0.25 becomes 0.75 * 1200
        // = 900 from the bottom.
        in.position = {e.tfinger.x * float(width_), (1 - e.tfinger.y) * float(height_)};
        // Freed after `finger` has been read, so the lift still carries its number and the next
        // touch-down can reuse it.
        if (e.type == SDL_FINGERUP) fingers_[static_cast<size_t>(finger)].used = false;
        break;
      }
      default:
        return;
    }
    Input::Push(std::move(in));
  }

  // Maps an SDL key symbol to the engine's code. Keys without a counterpart give None, which
  // ToInput discards.
  static KeyCode KeyOf(SDL_Keycode k) {
    if (k >= 32 && k < 127) return static_cast<KeyCode>(k);  // the printable keys share codes
    switch (k) {
      case SDLK_BACKSPACE:
        return KeyCode::Backspace;
      case SDLK_TAB:
        return KeyCode::Tab;
      case SDLK_CLEAR:
        return KeyCode::Clear;
      case SDLK_RETURN:
        return KeyCode::Return;
      case SDLK_PAUSE:
        return KeyCode::Pause;
      case SDLK_ESCAPE:
        return KeyCode::Escape;
      case SDLK_DELETE:
        return KeyCode::Delete;
      case SDLK_UP:
        return KeyCode::UpArrow;
      case SDLK_DOWN:
        return KeyCode::DownArrow;
      case SDLK_RIGHT:
        return KeyCode::RightArrow;
      case SDLK_LEFT:
        return KeyCode::LeftArrow;
      case SDLK_INSERT:
        return KeyCode::Insert;
      case SDLK_HOME:
        return KeyCode::Home;
      case SDLK_END:
        return KeyCode::End;
      case SDLK_PAGEUP:
        return KeyCode::PageUp;
      case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
      case SDLK_KP_ENTER:
        return KeyCode::KeypadEnter;
      case SDLK_LSHIFT:
        return KeyCode::LeftShift;
      case SDLK_RSHIFT:
        return KeyCode::RightShift;
      case SDLK_LCTRL:
        return KeyCode::LeftControl;
      case SDLK_RCTRL:
        return KeyCode::RightControl;
      case SDLK_LALT:
        return KeyCode::LeftAlt;
      case SDLK_RALT:
        return KeyCode::RightAlt;
      case SDLK_CAPSLOCK:
        return KeyCode::CapsLock;
      case SDLK_PRINTSCREEN:
        return KeyCode::Print;
      case SDLK_MENU:
        return KeyCode::Menu;
      default:
        break;
    }
    // Works by offset, so both enums must number F1 to F12 consecutively: F5 is F1 + 4.
    if (k >= SDLK_F1 && k <= SDLK_F12)
      return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    // SDL places keypad 0 after keypad 9, not before 1, so zero cannot join this range and is
    // matched on its own below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
      return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
    if (k == SDLK_KP_0) return KeyCode::Keypad0;
    return KeyCode::None;
  }

  struct Finger {
    SDL_FingerID id = 0;
    bool used = false;
  };
  // A finger's number is its index here, so entries are marked unused rather than erased; erasing
  // one would renumber the fingers after it.
  std::vector<Finger> fingers_;

  void Window(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        SDL_GL_GetDrawableSize(window_, &width_, &height_);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        FrameLoop::SendFocus(true);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        FrameLoop::SendFocus(false);
        break;
      // A minimised window is an app in the background, as on a phone.
      case SDL_WINDOWEVENT_MINIMIZED:
        Application::SetPaused(true);
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        Application::SetPaused(false);
        break;
      default:
        break;
    }
  }

  // For the constructor's use: a constructor that throws gets no destructor call, so what was
  // acquired so far has to be released here.
  [[noreturn]] void Fail(const char* what) {
    // The SDL error text is copied before the cleanup, whose own SDL calls could replace it.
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
