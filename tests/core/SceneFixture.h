// A clean engine with one loaded, empty scene for each test, frames on demand, and a
// scheduler clock the test moves by hand.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/Scheduler.h"
#include "kesto/base/Shutdown.h"
#include "kesto/scene/FrameLoop.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace core_test {

using namespace KestoEngine;

struct FakeClock {
  static inline double now = 0;
  static inline int reads = 0;
  static double Read() {
    ++reads;
    return now;
  }
};

class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("empty");
    FakeClock::now = 100;
    FakeClock::reads = 0;
    Corvath::Scheduler::SetRealTimeClock(&FakeClock::Read);
  }
  void TearDown() override {
    Shutdown::Run();
    Corvath::Scheduler::SetRealTimeClock(nullptr);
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
