// The loading view on the built-in loading template: its percentage and bar, its failure box,
// and the Chinese glyphs and bar it draws.
#include "host/loading/WebGLLoaderView.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "kesto/assets/Content.h"
#include "kesto/base/Shutdown.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/pipeline/RenderPipeline.h"
#include "kesto/scene/Scene.h"
#include "platform/web/WebGLChannelAgent.h"
#include "ui/UINameTable.h"

namespace host_test {
namespace {

using namespace KestoEngine;
using Corvath::WebGLLoaderView;
using Step = WebGLLoaderView::Step;

class LoadingViewTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!Graphics::IsOpen()) Graphics::Open({.headless = true, .width = 320, .height = 180});
    Graphics::Device().Resize(320, 180);
    SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("empty");
    // A channel without the SDK: the template's own background.
    Corvath::WebGLChannelAgent::UsePlatSetting(MakeRef<RazEngine::WebGL::WebGLPlatSetting>());
    std::ifstream in(std::string(CORVATH_SOURCE_DIR) + "/content/ui/loading.json");
    std::stringstream s;
    s << in.rdbuf();
    screen = Content::ReadTemplate("loading.json", s.str())->Instantiate(nullptr);
    names = screen->GetComponent<Corvath::UINameTable>();
    view = std::make_unique<WebGLLoaderView>(screen.get());
  }
  void TearDown() override {
    view.reset();
    Shutdown::Run();
  }
  std::string Progress() { return Widget<UIText>("ProgressTxt")->GetText(); }
  float Bar() { return Widget<Slider>("Slider")->GetValue(); }
  template <class T>
  T* Widget(const char* name) {
    return names->Find(name)->GetComponent<T>();
  }

  Ref<SceneObject> screen;
  Corvath::UINameTable* names = nullptr;
  std::unique_ptr<WebGLLoaderView> view;
};

TEST_F(LoadingViewTest, StepsFillTheBarToFortyPercent) {
  EXPECT_EQ(Progress(), "正在请求网络");
  view->OnLoadProgress(Step::AssetBundleManifest, 0.5f);  // 6 of 100 points, times 0.4
  EXPECT_EQ(Progress(), "正在加载资源，请稍等【2%】");
  EXPECT_FLOAT_EQ(Bar(), 0.024f);
  // Halves go to the even neighbour: 4.5 gives 4, 1.5 gives 2.
  view->OnLoadProgress(Step::AssetBundleManifest, 0.375f);
  EXPECT_EQ(view->Steps().at(Step::AssetBundleManifest).cost, 4);
  view->OnLoadProgress(Step::AssetBundleManifest, 0.125f);
  EXPECT_EQ(view->Steps().at(Step::AssetBundleManifest).cost, 2);
  for (int s = 0; s < 6; ++s) view->OnLoadProgress(static_cast<Step>(s), 1.0f);
  EXPECT_EQ(Progress(), "正在加载资源，请稍等【40%】");
  EXPECT_FLOAT_EQ(Bar(), 0.4f);
}

TEST_F(LoadingViewTest, AFailureShowsTheBoxAndItsButtonHidesIt) {
  SceneObject* box = names->Find("MessageBox");
  EXPECT_FALSE(box->IsActiveSelf());
  view->OnLoadComplete(true);
  EXPECT_FALSE(box->IsActiveSelf());
  view->OnLoadComplete(false);
  EXPECT_TRUE(box->IsActiveSelf());
  EXPECT_EQ(Widget<UIText>("title")->GetText(), "提示");
  EXPECT_EQ(Widget<UIText>("box_content")->GetText(), "加载资源失败，请重新登陆");
  EXPECT_EQ(Widget<UIText>("btn_name")->GetText(), "确定");
  Widget<Button>("box_btn")->onClick.Invoke();  // no game root here: the restart finds none
  EXPECT_FALSE(box->IsActiveSelf());
}

TEST_F(LoadingViewTest, TheScreenShowsItsGlyphsAndItsBar) {
  for (int s = 0; s < 6; ++s) view->OnLoadProgress(static_cast<Step>(s), 1.0f);
  Canvas::ForceUpdateCanvases();
  RenderPipelineManager::RenderFrame();
  KestoEngine::Image shot = Graphics::ReadScreen();
  // At 320x180 the 1280x720 layout is a quarter: the bar spans x 47..272 at y 19..25, and the
  // text's line is centred 35 up.
  auto isFill = [](Color32 c) { return c.r > 200 && c.g > 140 && c.g < 210 && c.b < 90; };
  EXPECT_TRUE(isFill(shot.At(60, 22)));    // the first 40% is filled
  EXPECT_FALSE(isFill(shot.At(240, 22)));  // the rest is not
  int light = 0;
  for (int x = 60; x < 260; ++x)
    for (int y = 30; y < 42; ++y)
      if (shot.At(x, y).r > 160 && shot.At(x, y).b > 160) ++light;
  // Strokes light part of the line, not all of it.
  EXPECT_GT(light, 30) << "the progress line's glyphs";
  EXPECT_LT(light, 200 * 12 / 2);
}

}  // namespace
}  // namespace host_test
