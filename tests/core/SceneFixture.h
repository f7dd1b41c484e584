// A clean engine with one loaded, empty scene for each test, frames on demand, and the engine's
// clocks in stepped mode, so that the test moves real time by hand.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/scheduler/Scheduler.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace core_test {

using namespace KestoEngine;

class SceneFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.5f;
  void SetUp() override {
    SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("empty");
    Time::SetFrameStep(kStep);
  }
  void TearDown() override {
    Shutdown::Run();
    Time::SetFrameStep(std::nullopt);
    Time::Reset();
  }
  // Moves the engine's real time on by whole steps of kStep seconds.
  static void Advance(int steps) {
    for (int i = 0; i < steps; ++i) Time::BeginFrame();
  }
  void Frame() {
    clock_.time += 0.1;
    clock_.unscaledTime += 0.1;
    clock_.realTime += 0.1;
    FrameLoop::RunFrame(clock_);
  }
  // A new object at the root of the scene, or under parent.
  static Transform* Make(const char* name, Transform* parent = nullptr) {
    Ref<SceneObject> o = SceneObject::Create(name);
    if (parent) o->GetTransform()->SetParent(parent, false);
    return o->GetTransform();
  }
  FrameClock clock_;
};

}  // namespace core_test
