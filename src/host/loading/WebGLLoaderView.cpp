/*
 * Shows the start-up loader's progress and its failure on an instantiated screen. The constructor
 * looks up the widgets, gives each load step a budget and picks the background. OnLoadProgress
 * then turns a step's fraction into earned points and redraws text and bar from the sum. A failed
 * load opens the message box, whose button hides it and runs the stored callback. Widgets are held
 * by handle and tested at each use, so a missing one only leaves its part out.
 */
#include "host/loading/WebGLLoaderView.h"

#include <fmt/format.h>
#include <cmath>

#include "host/GameRoot.h"
#include "kesto/base/Log.h"
#include "kesto/scene/Application.h"
#include "platform/web/WebGLChannelAgent.h"
#include "startup/FilesUtility.h"
#include "ui/UIExtensions.h"
#include "ui/UINameTable.h"

namespace Corvath {

using namespace KestoEngine;

namespace {
constexpr const char* kPackagedBg = "AgentAssets/loading_bg.png";

// The component of a named widget, or none: a template without it shows less, and says so.
template <class T>
T* Widget(UINameTable* names, const char* name) {
  // A null table, an absent object and an object without the component all end the same way:
  // logged, then null.
  SceneObject* o = names ? names->Find(name) : nullptr;
  T* widget = o ? o->GetComponent<T>() : nullptr;
  if (!widget) Log::Error("[WebGLLoaderView] the loading view has no widget {}", name);
  return widget;
}

// Nearest integer, halves to the even neighbour (32-bit float in).
int32_t RoundHalfEven(float v) { return static_cast<int32_t>(std::nearbyint(v)); }

const char* StepName(WebGLLoaderView::Step s) {
  switch (s) {
    case WebGLLoaderView::Step::QueryUrl:
      return "QueryUrl";
    case WebGLLoaderView::Step::ApkUpdate:
      return "ApkUpdate";
    case WebGLLoaderView::Step::VersionTxt:
      return "VersionTxt";
    case WebGLLoaderView::Step::AssetBundleManifest:
      return "AssetBundleManifest";
    case WebGLLoaderView::Step::LuaAssetBundleMd5List:
      return "LuaAssetBundleMd5List";
    case WebGLLoaderView::Step::LoadLoginLuaAssetBundle:
      return "LoadLoginLuaAssetBundle";
  }
  // Reached only by a value outside the enumeration, which can still turn up in an error message.
  return "?";
}
}  // namespace

WebGLLoaderView::WebGLLoaderView(SceneObject* screen) {
  UINameTable* names = screen ? screen->GetComponent<UINameTable>() : nullptr;
  progressTxt_ = Widget<UIText>(names, "ProgressTxt");
  slider_ = Widget<Slider>(names, "Slider");
  boxTtileTxt_ = Widget<UIText>(names, "title");
  boxContentTxt_ = Widget<UIText>(names, "box_content");
  btnNameTxt_ = Widget<UIText>(names, "btn_name");
  boxBtn_ = Widget<Button>(names, "box_btn");
  tempBtn_ = Widget<Button>(names, "temp_btn");
  messageBox_ = names ? names->Find("MessageBox") : nullptr;
  bg_ = Widget<RawImage>(names, "Background");
  urlBg_ = Widget<RawImage>(names, "BackgroundURL");
  if (Button* b = boxBtn_.TryGet()) {
    // Kept in a member because the destructor needs the same listener to remove it. It captures
    // this, so it must not outlast the view.
    listener_ = ButtonClickedEvent::Listener([this] { OnClickMessageBoxBtn(); });
    b->onClick.AddListener(listener_);
  }
  const std::pair<Step, int32_t> budgets[] = {{Step::QueryUrl, 2},
                                              {Step::ApkUpdate, 2},
                                              {Step::VersionTxt, 2},
                                              {Step::AssetBundleManifest, 12},
                                              {Step::LuaAssetBundleMd5List, 2},
                                              {Step::LoadLoginLuaAssetBundle, 80}};
  // The budgets add up to 100 (2 + 2 + 2 + 12 + 2 + 80), so the sum of the costs reads directly as
  // a percentage. Changing one means adjusting another. A step left out here is refused by
  // OnLoadProgress.
  for (const auto& [step, budget] : budgets) loadStepDic_[step] = LoadStepItem{budget, "", 0};
  if (UIText* t = progressTxt_.TryGet()) t->SetText("正在请求网络");
  if (Slider* s = slider_.TryGet()) s->SetValue(0);
  // Needs bg_ and urlBg_, so it comes after the widget lookup.
  FlushBg();
}

WebGLLoaderView::~WebGLLoaderView() {
  // The button outlives the view only on a restart; it must not call into a dead view.
  if (Button* b = boxBtn_.TryGet()) b->onClick.RemoveListener(listener_);
}

// The packaged picture is used only when the channel needs the SDK, file_list.txt names the
// picture and the template has the URL widget. Otherwise the built-in background stays. The two
// are switched in opposite directions so that they don't show together.
void WebGLLoaderView::FlushBg() {
  auto show = [](const Handle<RawImage>& h, bool on) {
    if (RawImage* r = h.TryGet()) r->GetSceneObject()->SetActive(on);
  };
  std::string picture;
  if (WebGLChannelAgent::NeedSDK()) {
    try {
      // Reading can throw, for instance when there is no list. The handler below then clears
      // picture, which selects the built-in background.
      std::string list =
          RazEngine::StreamingAssets::ReadAllText(GameRoot::GetAliasResPath("file_list.txt"));
      if (list.find(kPackagedBg) != std::string::npos) {
        picture = Application::StreamingAssetsPath() + "/" + kPackagedBg;
        // The prefix is added only where the path lacks one, since on some platforms the streaming
        // path is a URL already.
        if (picture.find("file://") == std::string::npos) picture = "file://" + picture;
      }
    } catch (const std::exception&) {
      picture.clear();
    }
  }
  if (picture.empty() || !urlBg_) {
    show(bg_, true);
    show(urlBg_, false);
    return;
  }
  show(bg_, false);
  show(urlBg_, true);
  RawImageExtensions::LoadUrlImg(urlBg_.get(), picture, nullptr);
}

void WebGLLoaderView::OnLoadProgress(Step step, float progress) {
  auto it = loadStepDic_.find(step);
  if (it == loadStepDic_.end()) {
    Log::Error("[WebGLLoaderView] OnLoadProgress 没有配置对应的加载步类型 {}", StepName(step));
    return;
  }
  // The cost is replaced, not added to, so repeated reports of one step don't pile up.
  // AssetBundleManifest at 0.5 earns 6 of its 12 points. Small budgets move in jumps: 2 points at
  // 0.25 make 0.5, which rounds to 0.
  it->second.cost = RoundHalfEven(static_cast<float>(it->second.budget) * progress);
  int32_t sum = 0;
  for (const auto& [s, item] : loadStepDic_) sum += item.cost;
  // Three finished steps of 2 points give 6 * 0.4 = 2.4, shown as 2% with the bar at 0.024. All
  // 100 points give 40% and 0.4.
  const float s = static_cast<float>(sum) * totalCostPercent_;
  if (UIText* t = progressTxt_.TryGet())
    t->SetText(fmt::format("正在加载资源，请稍等【{}%】", RoundHalfEven(s)));
  if (Slider* sl = slider_.TryGet()) sl->SetValue(s / 100.0f);
}

void WebGLLoaderView::OnLoadComplete(bool isSucc) {
  // Success needs nothing from this view; the progress shown stays as it is.
  if (!isSucc) ShowMessageBox();
}

void WebGLLoaderView::ShowMessageBox() {
  // The root is looked up at the click, not captured now, so a root that has gone by then is
  // simply skipped.
  clickCallback_ = [] {
    if (GameRoot* root = GameRoot::Instance()) root->Restart();
  };
  if (UIText* t = boxTtileTxt_.TryGet()) t->SetText("提示");
  if (UIText* t = boxContentTxt_.TryGet()) t->SetText("加载资源失败，请重新登陆");
  if (UIText* t = btnNameTxt_.TryGet()) t->SetText("确定");
  if (SceneObject* box = messageBox_.TryGet()) box->SetActive(true);
}

void WebGLLoaderView::OnClickMessageBoxBtn() {
  // Hidden first: the restart may destroy the box and this view with it.
  if (SceneObject* box = messageBox_.TryGet()) box->SetActive(false);
  // Runs a copy, because the restart may destroy this view, and clickCallback_ with it, while the
  // call is still going on.
  std::function<void()> call = clickCallback_;
  if (call) call();
}

}  // namespace Corvath
