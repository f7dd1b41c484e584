// A real window on an X server (a private Xvfb when there is no display): a button drawn into
// it takes a mouse click that arrives through the window's own event queue.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "kesto/base/Shutdown.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/events/EventSystem.h"
#include "kesto/events/GraphicRaycaster.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/pipeline/RenderPipeline.h"
#include "kesto/input/Input.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "kesto/widgets/Button.h"

namespace widget_test {
namespace {

using namespace KestoEngine;

// An X server of our own for the test's life, unless one is there already.
class PrivateDisplay {
 public:
  // Leaves an existing display alone. Otherwise it starts a server and waits for its socket; if
  // none appears, DISPLAY stays unset and Ready() is false, so the test is skipped.
  PrivateDisplay() {
    if (std::getenv("DISPLAY")) return;
    // Gives a number from 90 to 98 by process id, so that test runs side by side seldom pick the
    // same one; process 1234 gets 91.
    const int number = 90 + static_cast<int>(getpid() % 9);
    const std::string name = ":" + std::to_string(number);
    pid_ = fork();
    if (pid_ == 0) {
      execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      // Reached only when the exec fails. _exit ends the child without running the exit handlers
      // or flushing the buffers it copied from the test process.
      _exit(127);
    }
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    // Waits for the server to listen, at most 200 times 20 ms, or about four seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(socket); ++i) usleep(20000);
    if (std::filesystem::exists(socket)) {
      setenv("DISPLAY", name.c_str(), 1);
      ours_ = true;
    }
  }
  ~PrivateDisplay() {
    // The check matters: pid_ is -1 when no server was started, and kill with -1 signals every
    // process it may reach. waitpid then collects the ended child.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (ours_) unsetenv("DISPLAY");
  }
  bool Ready() const { return std::getenv("DISPLAY") != nullptr; }

 private:
  pid_t pid_ = -1;
  bool ours_ = false;
};

// Puts the event in SDL's own queue, so it takes the way of a real click and is seen only once a
// frame reads the queue.
void MouseButton(SDL_Window* w, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = SDL_GetWindowID(w);
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;  // window pixels from the top left
  e.button.y = y;
  SDL_PushEvent(&e);
}

TEST(WindowClick, AButtonInARealWindowTakesAMouseClick) {
  PrivateDisplay display;
  if (!display.Ready()) GTEST_SKIP() << "no X server (install xvfb)";
  Graphics::Close();
  Graphics::Open({.headless = false, .width = 120, .height = 80, .title = "click"});
  ASSERT_FALSE(Graphics::Device().IsHeadless());
  SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("empty");
  RenderPipelineManager::Install();
  SceneObject::Create("events")->AddComponent<EventSystem>();
  auto ui = SceneObject::Create("ui");
  ui->AddComponent<UIRect>();
  ui->AddComponent<Canvas>();
  ui->AddComponent<GraphicRaycaster>();
  auto buttonObj = SceneObject::Create("button");
  auto* r = buttonObj->AddComponent<UIRect>();
  buttonObj->GetTransform()->SetParent(ui->GetTransform(), false);
  // Anchors and pivot at the bottom left make the position plain: the button spans x 20 to 60 and
  // y 20 to 50.
  r->SetAnchorMin(Vector2(0));
  r->SetAnchorMax(Vector2(0));
  r->SetPivot(Vector2(0));
  r->SetAnchoredPosition(Vector2(20, 20));
  r->SetSizeDelta(Vector2(40, 30));
  buttonObj->AddComponent<UIImage>()->SetColor(Color(0, 0, 1, 1));
  int clicks = 0;
  buttonObj->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

  auto frame = [] {
    Graphics::BeginFrame();
    FrameLoop::Tick();
    Graphics::EndFrame();
  };
  for (int i = 0; i < 3; ++i) frame();
  // The button's middle, 35 from the left and 35 up a 80-pixel-high window.
  Image shot = Graphics::ReadScreen();
  EXPECT_EQ(shot.At(40, 35), Color32(0, 0, 255, 255));
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_TRUE(window);
  // SDL counts y from the top and the canvas from the bottom, so 35 up becomes 80 - 35 = 45 down.
  MouseButton(window, true, 40, 80 - 35);
  frame();
  MouseButton(window, false, 40, 80 - 35);
  for (int i = 0; i < 3 && clicks == 0; ++i) frame();
  EXPECT_EQ(clicks, 1);
  // Outside the button nothing happens.
  MouseButton(window, true, 100, 10);
  frame();
  MouseButton(window, false, 100, 10);
  // Runs all three frames without stopping early, so a late click would still be counted.
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(clicks, 1);
  // Closed by hand while the display is still there; a private one ends when the test returns.
  Graphics::Close();
  Shutdown::Run();
  Input::Reset();
}

}  // namespace
}  // namespace widget_test
