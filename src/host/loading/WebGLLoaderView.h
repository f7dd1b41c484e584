// The loading screen behind the start-up loader: it finds its widgets through the screen's name
// table, turns the loader's per-step progress into a percentage and a bar that fill to 40%, and
// on a failed start-up shows a message box whose button restarts the game.
#pragma once

#include <map>
#include <string>

#include "host/loading/LoadingView.h"
#include "kesto/base/Callback.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/canvas/text/UIText.h"
#include "kesto/widgets/Button.h"
#include "kesto/widgets/Slider.h"

namespace Corvath {

class WebGLLoaderView final : public LoadingView {
 public:
  using Step = RazEngine::WebGL::WebGLLoader::LoadStepType;
  struct LoadStepItem {
    int32_t budget = 0;
    std::string desc;
    int32_t cost = 0;  // budget points earned so far
  };

  explicit WebGLLoaderView(KestoEngine::SceneObject* screen);
  ~WebGLLoaderView() override;

  void OnLoadProgress(Step step, float progress) override;
  void OnLoadComplete(bool isSucc) override;
  void ShowMessageBox();
  void OnClickMessageBoxBtn();
  void FlushBg();

  const std::map<Step, LoadStepItem>& Steps() const noexcept { return loadStepDic_; }

 private:
  KestoEngine::Handle<KestoEngine::UIText> progressTxt_, boxTtileTxt_, boxContentTxt_, btnNameTxt_;
  KestoEngine::Handle<KestoEngine::Slider> slider_;
  KestoEngine::Handle<KestoEngine::Button> boxBtn_, tempBtn_;
  KestoEngine::Handle<KestoEngine::SceneObject> messageBox_;
  KestoEngine::Handle<KestoEngine::RawImage> bg_, urlBg_;
  std::function<void()> clickCallback_;
  KestoEngine::ButtonClickedEvent::Listener listener_;
  std::map<Step, LoadStepItem> loadStepDic_;
  float totalCostPercent_ = 0.4f;
};

}  // namespace Corvath
