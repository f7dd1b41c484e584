// What the game root asks of the loading screen while the start-up loader runs: per-step
// progress, and the outcome (on failure the screen offers a restart). The UI layer installs the
// factory that makes the screen's view on the object instantiated from the loading template.
#pragma once

#include <functional>
#include <memory>

#include "kesto/scene/SceneObject.h"
#include "startup/WebGLLoader.h"

namespace Corvath {

class LoadingView {
 public:
  virtual ~LoadingView() = default;
  virtual void OnLoadProgress(RazEngine::WebGL::WebGLLoader::LoadStepType step, float progress) = 0;
  virtual void OnLoadComplete(bool isSucc) = 0;
};

using LoadingViewFactory = std::function<std::unique_ptr<LoadingView>(KestoEngine::SceneObject*)>;

}  // namespace Corvath
