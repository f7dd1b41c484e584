// The set-up of the UI widget tests: an empty scene whose frames run through the frame loop, and
// for most of them one root canvas, "ui", on a small offscreen screen.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace ui_test {

// An empty scene whose frames run through the frame loop on the engine's clock, at whatever step
// a test sets. After each test the engine shuts down and the clock is reset.
class SceneFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    using namespace KestoEngine;
    SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("empty");
  }
  void TearDown() override {
    using namespace KestoEngine;
    Shutdown::Run();
    Time::SetFrameStep(std::nullopt);
    Time::Reset();
  }
  // `n` frames of the frame loop, each one's clock read from Time.
  void Frames(int n) {
    using namespace KestoEngine;
    for (int i = 0; i < n; ++i) {
      Time::BeginFrame();
      clock_.time = clock_.unscaledTime = Time::Now();
      clock_.realTime = Time::RealtimeSinceStartup();
      FrameLoop::RunFrame(clock_);
    }
  }

 private:
  KestoEngine::FrameClock clock_;
};

// The screen is opened square when the test is the first to open it.
inline void OpenScreen(int size) {
  using namespace KestoEngine;
  if (!Graphics::IsOpen()) Graphics::Open({.headless = true, .width = size, .height = size});
}

class UITest : public SceneFrameTest {
 protected:
  // The screen is screenSize pixels square when this test is the first to open it.
  explicit UITest(int screenSize = 64) : screenSize_(screenSize) {}

  void SetUp() override {
    using namespace KestoEngine;
    OpenScreen(screenSize_);
    SceneFrameTest::SetUp();
    root = SceneObject::Create("ui");
    rootRect = root->AddComponent<UIRect>();
    root->AddComponent<Canvas>();
  }
  void Frame() { Frames(1); }

  KestoEngine::Ref<KestoEngine::SceneObject> root;
  KestoEngine::UIRect* rootRect = nullptr;

 private:
  int screenSize_;
};

}  // namespace ui_test
