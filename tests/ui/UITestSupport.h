// An empty scene holding one root canvas, "ui", on a small offscreen screen: the set-up of the
// UI widget tests. Frames run through the frame loop at whatever step a test sets.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/gfx/GraphicsDevice.h"
#include "kesto/scene/FrameLoop.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"

namespace ui_test {

class UITest : public testing::Test {
 protected:
  // The screen is screenSize pixels square when this test is the first to open it.
  explicit UITest(int screenSize = 64) : screenSize_(screenSize) {}

  void SetUp() override {
    using namespace KestoEngine;
    if (!Graphics::IsOpen())
      Graphics::Open({.headless = true, .width = screenSize_, .height = screenSize_});
    SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("empty");
    root = SceneObject::Create("ui");
    rootRect = root->AddComponent<UIRect>();
    root->AddComponent<Canvas>();
  }
  void TearDown() override {
    using namespace KestoEngine;
    Shutdown::Run();
    Time::SetFrameStep(std::nullopt);
    Time::Reset();
  }
  // One frame of the frame loop, its clock read from Time.
  void Frame() {
    using namespace KestoEngine;
    Time::BeginFrame();
    clock_.time = clock_.unscaledTime = Time::Now();
    clock_.realTime = Time::RealtimeSinceStartup();
    FrameLoop::RunFrame(clock_);
  }

  KestoEngine::Ref<KestoEngine::SceneObject> root;
  KestoEngine::UIRect* rootRect = nullptr;

 private:
  int screenSize_;
  KestoEngine::FrameClock clock_;
};

}  // namespace ui_test
