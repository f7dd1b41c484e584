// The mini-game SDK's desktop stand-in on an offscreen screen: the pointer as the host's touches
// (client space from the top left), the window's typing as its keyboard, the show event on
// coming back from the background, the frame rate, and storage that outlives the stand-in.
#include "platform/web/DesktopMiniGame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kesto/base/Shutdown.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/input/Input.h"
#include "kesto/scene/Application.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace {

using namespace KestoEngine;
using namespace RazEngine::WebGL;
namespace fs = std::filesystem;

// The touch and show handlers are plain functions without captures, so they report to this shared
// list. SetUp empties it for each test.
std::vector<std::string> seen;

// Writes one entry per changed touch, such as "start 0 10 160": event, identifier, x and y, with
// the coordinates cut to whole numbers.
void Record(const char* what, const WxTouchEvent& e) {
  for (const WxTouch& t : e.changedTouches)
    seen.push_back(std::string(what) + " " + std::to_string(t.identifier) + " " +
                   std::to_string(static_cast<int>(t.clientX)) + " " +
                   std::to_string(static_cast<int>(t.clientY)));
}
void Start(const WxTouchEvent& e) { Record("start", e); }
void Move(const WxTouchEvent& e) { Record("move", e); }
void End(const WxTouchEvent& e) { Record("end", e); }
// Takes the first query pair, which Options makes from=desk, so the entry reads "show desk". An
// empty query would throw here.
void Shown(const WxShowResult& r) { seen.push_back("show " + r.options.query.at(0).second); }

class DesktopMiniGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seen.clear();
    SceneManager::Register("minigame", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("minigame");
    // Opened only when no screen is open yet. The expected touch positions and system info rest on
    // this size of 320 by 180.
    if (!Graphics::IsOpen()) Graphics::Open({.headless = true, .width = 320, .height = 180});
    // The process id keeps test runs that go on at the same time from sharing a file.
    storage = fs::temp_directory_path() / ("corvath-minigame-" + std::to_string(getpid()));
  }
  void TearDown() override {
    // Not an error when the test never wrote the file.
    fs::remove(storage);
    Shutdown::Run();
  }
  DesktopMiniGame::Options Options() const {
    DesktopMiniGame::Options o;
    o.launchQuery = DesktopMiniGame::ParseQuery("from=desk&b");
    o.storageFile = storage.string();
    return o;
  }
  // Runs a frame after each event, so that two events never fall into the same frame.
  static void Push(InputEvent::Kind kind, float x = 0, float y = 0, KeyCode key = KeyCode::None) {
    InputEvent e;
    e.kind = kind;
    e.position = {x, y};
    e.key = key;
    e.down = true;
    Input::Push(e);
    FrameLoop::Tick();
  }
  // A key pressed in one frame and let go in the next.
  static void Press(KeyCode key) {
    Push(InputEvent::Kind::Key, 0, 0, key);
    // Built by hand because Push always marks the event as down.
    InputEvent up;
    up.kind = InputEvent::Kind::Key;
    up.key = key;
    Input::Push(up);
    FrameLoop::Tick();
  }
  fs::path storage;
};

TEST_F(DesktopMiniGameTest, ThePointerComesAsTheHostsTouchesFromTheTopLeft) {
  DesktopMiniGame sdk(Options());
  sdk.OnTouchStart(&Start);
  sdk.OnTouchMove(&Move);
  sdk.OnTouchEnd(&End);
  Push(InputEvent::Kind::TouchDown, 10, 20);
  Push(InputEvent::Kind::TouchMove, 30, 40);
  Push(InputEvent::Kind::TouchUp, 30, 40);
  // Removal goes by the same function pointer. The touch that follows must leave no fourth entry.
  sdk.OffTouchStart(&Start);
  Push(InputEvent::Kind::TouchDown, 5, 5);
  // Input counts y from the bottom and the host from the top, so on a height of 180 the y values
  // 20 and 40 become 160 and 140; x stays as it is.
  EXPECT_EQ(seen, (std::vector<std::string>{"start 0 10 160", "move 0 30 140", "end 0 30 140"}));
}

TEST_F(DesktopMiniGameTest, TypingEditsTheKeyboardsTextAndReturnConfirmsAndCompletesIt) {
  DesktopMiniGame sdk(Options());
  // Only its address matters: it is the key under which handlers are added and later removed.
  int owner = 0;
  sdk.OnKeyboardConfirm(&owner,
                        [](const WxKeyboardResult& r) { seen.push_back("confirm " + r.value); });
  sdk.OnKeyboardComplete(&owner,
                         [](const WxKeyboardResult& r) { seen.push_back("complete " + r.value); });
  Press(KeyCode::Return);  // no keyboard shown: nothing
  // The limit of 4 covers the starting text too: "ab" with "cdef" typed becomes "abcd", and
  // Backspace leaves "abc".
  sdk.ShowKeyboard("ab", 4, "go");
  InputEvent text;
  text.kind = InputEvent::Kind::Text;
  text.text = "cdef";  // two more than the keyboard's 4
  Input::Push(text);
  FrameLoop::Tick();
  Press(KeyCode::Backspace);
  // Typing and deleting alone report nothing; the handlers run on Return, confirm before complete.
  EXPECT_TRUE(seen.empty());
  Press(KeyCode::Return);
  EXPECT_EQ(seen, (std::vector<std::string>{"confirm abc", "complete abc"}));
  // Gone with the confirmation; the owner's handlers go with Off.
  sdk.OffKeyboardConfirm(&owner);
  sdk.ShowKeyboard("", 60, "go");
  Press(KeyCode::Return);
  EXPECT_EQ(seen.back(), "complete ");
  // Two entries from the first Return and one from the second, as only the complete handler is
  // left.
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(DesktopMiniGameTest, ComingBackShowsTheGameAndTheFrameRateIsTheEnginesTarget) {
  DesktopMiniGame sdk(Options());
  sdk.OnShow(&Shown);
  Application::SetPaused(true);
  // Pausing takes effect here, not in SetPaused. Going to the background must not raise the show
  // event; only the return does.
  Application::ApplyPause();
  EXPECT_TRUE(seen.empty());
  Application::SetPaused(false);
  Application::ApplyPause();
  EXPECT_EQ(seen, std::vector<std::string>{"show desk"});
  EXPECT_EQ(sdk.GetLaunchOptionsSync().query,
            (std::vector<std::pair<std::string, std::string>>{{"from", "desk"}, {"b", ""}}));
  sdk.SetPreferredFramesPerSecond(15);
  EXPECT_EQ(Application::TargetFrameRate(), 15);
  // The frame rate is a setting of the whole application, so it is put back for the code that runs
  // after this check.
  Application::SetTargetFrameRate(-1);
  const WxSystemInfo info = sdk.GetSystemInfoSync();
  EXPECT_EQ(info.platform, "WxDevTools");
  EXPECT_EQ(info.screenWidth, 320);
  EXPECT_EQ(info.safeArea.height, 180);
}

TEST_F(DesktopMiniGameTest, StorageKeepsTypedValuesFromOneStandInToTheNext) {
  {
    DesktopMiniGame sdk(Options());
    sdk.StorageSetIntSync("n", 5);
    sdk.StorageSetStringSync("s", "文字");
    sdk.StorageSetFloatSync("f", 0.25f);
    sdk.StorageSetIntSync("gone", 1);
    sdk.StorageDeleteKeySync("gone");
  }
  DesktopMiniGame sdk(Options());
  EXPECT_EQ(sdk.StorageGetIntSync("n", 0), 5);
  EXPECT_EQ(sdk.StorageGetStringSync("s", ""), "文字");
  EXPECT_EQ(sdk.StorageGetFloatSync("f", 0), 0.25f);
  // Another kind of value under the key, or none, gives the default.
  EXPECT_EQ(sdk.StorageGetStringSync("n", "d"), "d");
  // The default differs from the stored 1, which shows that the deletion was kept as well.
  EXPECT_EQ(sdk.StorageGetIntSync("gone", -3), -3);
  EXPECT_FALSE(sdk.StorageHasKeySync("gone"));
  sdk.StorageDeleteAllSync();
  EXPECT_FALSE(DesktopMiniGame(Options()).StorageHasKeySync("n"));
}

}  // namespace
