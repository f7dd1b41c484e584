// UI layering: 200 chat lines of emoji text parsed and meshed, against the same lines as plain
// text measured and meshed; and an idle ordering pass over 50 window groups, against reading
// the 50 canvases' orders in a plain loop.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "kesto/base/Shutdown.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/CanvasScaler.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/text/UIText.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "ui/layering/emoji/EmojiText.h"
#include "ui/layering/sorting/OverrideOrderGroupMgr.h"
#include "ui/layering/sorting/UIOverrideOrder.h"

using namespace KestoEngine;

namespace {

// Each benchmark builds its scene, times only the state loop and ends with Shutdown::Run, because
// the library may call the same function several times while it settles the iteration count. The
// chat pair takes its canvas from Chat, its 200 components from Lines and their texts from Line.
// The ordering pair shares Windows, which also registers members with one shared manager, so both
// call OnGameStop before shutting down. The emoji table below has to be loaded before emoji lines
// are parsed.
const char* kTable =
    "id\tname\tcount\tx\ty\tsize_x\tsize_y\tflags\n"
    "1\tsmile\t1\t0\t0\t0.25\t0.25\t1\n"
    "2\theart\t1\t0.25\t0\t0.25\t0.25\t1\n";

// 80 characters of mixed text with five emoji (each "[smile]" is one character on screen).
std::string Line(int i, bool emoji) {
  // The visible prefix is five characters: two for the name, one digit, a colon and a space.
  // Taking i % 10 keeps the number to one digit, so shown can start at 5 for every line.
  std::string s = "<button><1>玩家" + std::to_string(i % 10) + "</button>: ";
  const char* words[] = {"今天", "天气", "不错 ", "ok ", "江湖", "再见 "};
  int shown = 5;
  for (int k = 0; shown < 80; ++k) {
    if (k % 3 == 2 && shown < 80 - 5 * 1) {
      // Every third k places an emoji: k = 2 gives [heart] and k = 5 gives [smile], so the two
      // alternate. The plain line gets one ordinary character in the same place, which keeps the
      // visible character counts equal.
      s += emoji ? (k % 2 ? "[smile]" : "[heart]") : "品";
      shown += 1;
    } else {
      s += words[k % 6];
      shown += 2;
    }
  }
  return s;
}

Canvas* Chat() {
  // Opens a device only if none is open, since this runs again whenever the benchmark function is
  // repeated.
  if (!Graphics::IsOpen()) Graphics::Open({.headless = true, .width = 64, .height = 64});
  SceneManager::Register("bench", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("bench");
  auto root = SceneObject::Create("chat");
  root->AddComponent<UIRect>()->SetSizeDelta(Vector2(1280, 720));
  auto* canvas = root->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  return canvas;
}

template <class T>
std::vector<T*> Lines(Canvas* canvas) {
  std::vector<T*> out;
  for (int i = 0; i < 200; ++i) {
    auto o = SceneObject::Create("line");
    o->AddComponent<UIRect>()->SetSizeDelta(Vector2(600, 30));
    o->GetTransform()->SetParent(canvas->GetTransform(), false);
    auto* t = o->AddComponent<T>();
    t->SetFontSize(20);
    out.push_back(t);
  }
  return out;
}

void BM_EmojiChatLines(benchmark::State& state) {
  Canvas* canvas = Chat();
  EmojiTextSpace::EmojiText::BuildEmojiLookUp(kTable);
  auto lines = Lines<EmojiTextSpace::EmojiText>(canvas);
  std::vector<std::string> texts[2];
  for (int i = 0; i < 200; ++i)
    texts[0].push_back(Line(i, true)), texts[1].push_back(Line(i + 1, true));
  int n = 0;
  for (auto _ : state) {
    const auto& t = texts[n++ % 2];
    for (size_t i = 0; i < lines.size(); ++i) lines[i]->SetText(t[i]);
    Canvas::ForceUpdateCanvases();
  }
  Shutdown::Run();
}
BENCHMARK(BM_EmojiChatLines)->Unit(benchmark::kMillisecond);

// The same lines without markup, measured for their rectangle as the emoji text measures itself.
void BM_EmojiChatLines_baseline(benchmark::State& state) {
  Canvas* canvas = Chat();
  auto lines = Lines<UIText>(canvas);
  std::vector<std::string> texts[2];
  for (int i = 0; i < 200; ++i)
    texts[0].push_back(Line(i, false)), texts[1].push_back(Line(i + 1, false));
  int n = 0;
  for (auto _ : state) {
    const auto& t = texts[n++ % 2];
    for (size_t i = 0; i < lines.size(); ++i) {
      lines[i]->SetText(t[i]);
      benchmark::DoNotOptimize(lines[i]->PreferredWidth());
      benchmark::DoNotOptimize(lines[i]->PreferredHeight());
    }
    Canvas::ForceUpdateCanvases();
  }
  Shutdown::Run();
}
BENCHMARK(BM_EmojiChatLines_baseline)->Unit(benchmark::kMillisecond);

std::vector<Canvas*> Windows() {
  SceneManager::Register("bench", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("bench");
  std::vector<Canvas*> out;
  for (int w = 0; w < 50; ++w) {
    auto o = SceneObject::Create("window");
    o->AddComponent<UIRect>();
    auto* c = o->AddComponent<Canvas>();
    c->SetSortingOrder(w * 100);
    o->AddComponent<CanvasScaler>();
    for (int m = 0; m < 4; ++m) {
      auto n = SceneObject::Create("nested");
      n->AddComponent<UIRect>();
      // Parented first, so the component is already under its window's canvas when it is added and
      // registered.
      n->GetTransform()->SetParent(o->GetTransform(), false);
      Corvath::OverrideOrderGroupMgr::Instance()->AddToGroup(
          n->AddComponent<Corvath::UIOverrideOrder>());
    }
    out.push_back(c);
  }
  // Runs the first pass over the 200 new members here, which keeps it out of the timed loops.
  Corvath::OverrideOrderGroupMgr::Instance()->Update();
  return out;
}

void BM_OrderingIdlePass(benchmark::State& state) {
  Windows();
  auto* mgr = Corvath::OverrideOrderGroupMgr::Instance();
  for (auto _ : state) mgr->Update();
  mgr->OnGameStop();
  Shutdown::Run();
}
BENCHMARK(BM_OrderingIdlePass)->Unit(benchmark::kMicrosecond);

void BM_OrderingIdlePass_baseline(benchmark::State& state) {
  std::vector<Canvas*> windows = Windows();
  // Sized up front so the timed loop does no allocation, only reads and stores.
  std::vector<int> seen(windows.size());
  for (auto _ : state) {
    for (size_t i = 0; i < windows.size(); ++i) seen[i] = windows[i]->SortingOrder();
    benchmark::DoNotOptimize(seen.data());
  }
  Corvath::OverrideOrderGroupMgr::Instance()->OnGameStop();
  Shutdown::Run();
}
BENCHMARK(BM_OrderingIdlePass_baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
