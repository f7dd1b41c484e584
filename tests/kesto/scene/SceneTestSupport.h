// A clean engine for each scene test, and a component that records its hooks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kesto/base/Shutdown.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace scene_test {

using namespace KestoEngine;

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// Records every hook as "name:Hook".
class Recorder : public ScriptComponent {
  KESTO_TYPE(Recorder, ScriptComponent)
 public:
  void OnCreate() override { Note("Create"); }
  void OnEnable() override { Note("Enable"); }
  void OnFirstFrame() override { Note("FirstFrame"); }
  void OnUpdate() override {
    Note("Update");
    if (onUpdate) onUpdate(this);
  }
  void OnLateUpdate() override { Note("Late"); }
  void OnFixedStep() override { Note("Fixed"); }
  void OnDisable() override { Note("Disable"); }
  void OnDestroy() override { Note("Destroy"); }
  void OnParentChanged() override { Note("Parent"); }
  void Note(const char* hook) {
    Journal().push_back(OwnerOrNull() ? OwnerOrNull()->GetName() + ":" + hook : hook);
    if (onHook) onHook(hook);
  }
  std::function<void(Recorder*)> onUpdate;
  std::function<void(const char* hook)> onHook;  // after the note
};

// Has no hooks at all.
class Plain : public ScriptComponent {
  KESTO_TYPE(Plain, ScriptComponent)
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("empty");
  }
  void TearDown() override {
    Shutdown::Run();
    Journal().clear();
  }
  // One frame; the clocks advance `dt` seconds, with `fixed` fixed steps.
  void Frame(double dt = 0.1, int fixed = 0) {
    clock_.time += dt;
    clock_.unscaledTime += dt;
    clock_.realTime += dt;
    clock_.fixedSteps = fixed;
    FrameLoop::RunFrame(clock_);
  }
  FrameClock clock_;
};

}  // namespace scene_test
