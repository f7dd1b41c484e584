// `corvath play` against the platform it runs on: frame pacing to the scripts' target rate, going
// to the background and back, the random seed of a launch, the render hook after a failed start
// script, a cache folder with something in the way, and the mini-game branch on the desktop.
// Each runs a small game of its own through the real program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Child.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;  // the exit status; -1 when it did not end by itself
  std::string out, err;
};

// A game folder of its own (its login bundle's files), a data folder, and the program run on it.
class Game {
 public:
  explicit Game(const std::string& name)
      : dir_(fs::temp_directory_path() / ("corvath-" + name + "-" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "game/lua/login/lib");
  }
  ~Game() { fs::remove_all(dir_); }

  void Write(const std::string& file, const std::string& text) const {
    fs::create_directories((dir_ / file).parent_path());
    std::ofstream(dir_ / file) << text;
  }
  void Startup(const std::string& lua) const { Write("game/lua/login/lib/startup.lua", lua); }
  fs::path Data() const { return dir_ / "data"; }
  fs::path Path(const std::string& file) const { return dir_ / file; }

  // `corvath play` on the game, headless on its data folder (320 x 180 unless `args` give a
  // size), with `args` after; a run that has
  // not ended after two minutes is stopped and counts as a hang.
  Outcome Play(std::vector<std::string> args) const {
    std::vector<std::string> all = {
        (fs::read_symlink("/proc/self/exe").parent_path() / "corvath").string(),
        "play",
        (dir_ / "game").string(),
        "--headless",
        "--data-dir",
        Data().string()};
    if (std::find(args.begin(), args.end(), "--size") == args.end())
      all.insert(all.end(), {"--size", "320x180"});
    all.insert(all.end(), args.begin(), args.end());
    const fs::path out = dir_ / "out.txt", err = dir_ / "err.txt";
    const pid_t pid = corvath_test::SpawnToFiles(std::move(all), out, err);
    const bool started = pid != 0;
    Outcome r;
    if (!started) return r;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
    r.out = Read(out);
    r.err = Read(err);
    return r;
  }

  static std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  fs::path dir_;
};

// The lines of `text` that begin with `prefix`, without it.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
    start = end + 1;
  }
  return lines;
}

// ---- frame pacing -----------------------------------------------------------------------------

TEST(PlatformPlay, RealFramesKeepToTheScriptsTargetFrameRate) {
  Game game("pacing");
  game.Startup(R"(
WebGLChannelAgent.SetTargetFramerate(15)
local E = KestoEngine
local o = E.SceneObject.New("Overlay")
local overlay = o:AddComponent(typeof(ShowFPS))
overlay.text = o:AddComponent(typeof(E.UI.UIText))
local frames, first = 0, nil
function GameUpdate()
  frames = frames + 1
  local now = E.Time.realtimeSinceStartup
  if frames == 1 then first = now end
  if frames == 31 then
    print(string.format("thirty frames took %.3f", now - first))
    print("overlay " .. overlay.text.text)
  end
end
)");
  const Outcome r = game.Play({"--frames", "40"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto took = Lines(r.out, "thirty frames took ");
  ASSERT_EQ(took.size(), 1u) << r.out;
  // At 15 a second, thirty frames are two seconds; at 60 they would be half of one.
  EXPECT_GT(std::stod(took[0]), 1.6);
  // The developers' overlay (on for the development channel) shows the rate.
  const auto overlay = Lines(r.out, "overlay fps:");
  ASSERT_EQ(overlay.size(), 1u) << r.out;
  // A loaded machine may fall below the target, never above it.
  EXPECT_LE(std::stoi(overlay[0]), 15);
}

// ---- the background ---------------------------------------------------------------------------

// Says when the scripts hear of focus and pause, when a timer set in the first update comes
// due, and when each update and render begins.
const char* kPauseProbe = R"(
KestoEngine.SceneObject.New("Ready")
local E = KestoEngine
local function say(what)
  print(string.format("%s frame=%d time=%.2f", what, E.Time.frameCount, E.Time.time))
end
function GameFocus(f) say("focus " .. tostring(f)) end
function GamePause(p) say("pause " .. tostring(p)) end
function OnPipelineMonitorRenderBegin() say("render") end
local seen = 0
function GameUpdate()
  say("update")
  seen = seen + 1
  if seen == 1 then
    StartCoroutine(function()
      WaitForSeconds(1)
      say("timer")
    end)
  end
end
)";

struct Said {
  std::string what;
  int frame;
  double time;
};

std::vector<Said> SaidLines(const std::string& out) {
  const std::regex line(R"(^(focus|pause|timer|update|render)( \w+)? frame=(\d+) time=([\d.]+)$)");
  std::vector<Said> said;
  std::smatch m;
  std::istringstream lines(out);
  for (std::string l; std::getline(lines, l);)
    if (std::regex_match(l, m, line))
      said.push_back({m[1].str() + m[2].str(), std::stoi(m[3]), std::stod(m[4])});
  return said;
}

TEST(PlatformPlay, APauseItemSendsTheGameToTheBackgroundAndBack) {
  Game game("pause");
  game.Startup(kPauseProbe);
  game.Write("input.json", R"([
  {"at": 0, "wait": "Ready"},
  {"at": 0.5, "pause": true},
  {"at": 3.5, "pause": false}
])");
  // --frames counts the sixty turns in the background as well.
  const Outcome r = game.Play(
      {"--fixed-dt", "0.05", "--frames", "120", "--input", game.Path("input.json").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<Said> said = SaidLines(r.out);
  const auto at = [&](const std::string& what) {
    return std::find_if(said.begin(), said.end(), [&](const Said& s) { return s.what == what; });
  };
  const auto away = at("pause true");
  ASSERT_NE(away, said.end()) << r.out;
  ASSERT_GE(said.end() - away, 4) << r.out;
  // Away: focus goes, then the pause, between two frames: nothing of the frame it was asked in
  // runs after it. Back: the pause ends, then focus returns, and only then the next frame. No
  // frame runs and no game time passes in between, so the one-second timer set before comes due
  // after.
  EXPECT_EQ(away[-1].what, "focus false");
  EXPECT_EQ(away[1].what, "pause false") << r.out;
  EXPECT_EQ(away[2].what, "focus true");
  EXPECT_EQ(away[1].frame, away[0].frame);
  EXPECT_EQ(away[1].time, away[0].time);
  EXPECT_EQ(away[3].what, "update");
  EXPECT_EQ(away[3].frame, away[0].frame + 1);
  const auto timer = at("timer");
  ASSERT_NE(timer, said.end()) << r.out;
  EXPECT_GT(timer, away);

  // A pause that nothing ends: --frames still ends the run.
  game.Write("input.json", R"([{"at": 0, "wait": "Ready"}, {"at": 0.3, "pause": true}])");
  const Outcome stuck = game.Play(
      {"--fixed-dt", "0.05", "--frames", "40", "--input", game.Path("input.json").string()});
  ASSERT_EQ(stuck.status, 0) << stuck.err;
  said = SaidLines(stuck.out);
  ASSERT_FALSE(said.empty()) << stuck.out;
  EXPECT_EQ(said.back().what, "pause true") << stuck.out;
}

// ---- the seed of a launch ---------------------------------------------------------------------

TEST(PlatformPlay, EachLaunchDrawsItsOwnNumbersAndAFixedStepOrSeedRepeatsThem) {
  Game game("seed");
  game.Startup("print('started')\n");
  // The version text's cache-buster, which the loader logs in a debug build.
  auto buster = [&](std::vector<std::string> args) {
    args.insert(args.end(), {"--frames", "1", "--debug"});
    const Outcome r = game.Play(args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::smatch m;
    return std::regex_search(r.err, m, std::regex(R"(version\.txt\?versio=(\d+))")) ? m[1].str()
                                                                                    : "";
  };
  const std::string a = buster({}), b = buster({});
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b) << "two launches, one number";
  EXPECT_EQ(buster({"--fixed-dt", "0.05"}), buster({"--fixed-dt", "0.05"}));
  const std::string seeded = buster({"--seed", "12345"});
  EXPECT_EQ(seeded, buster({"--seed", "12345"}));
  EXPECT_NE(seeded, buster({"--seed", "12346"}));
}

// ---- the start script ---------------------------------------------------------------------------

TEST(PlatformPlay, AStartScriptThatFailsLeavesNoRenderHook) {
  struct Case {
    const char* tail;
    bool hooked;
  };
  for (const Case c : {Case{"", true}, Case{"error('the start script fails')\n", false}}) {
    Game game("render-hook");
    game.Startup(std::string("function OnPipelineMonitorRenderBegin() print('render hook') end\n") +
                 c.tail);
    const Outcome r = game.Play({"--fixed-dt", "0.05", "--frames", "3"});
    EXPECT_EQ(r.status, c.hooked ? 0 : 1) << r.err;
    EXPECT_EQ(Lines(r.out, "render hook").size(), c.hooked ? 4u : 0u) << c.tail << r.out;
  }
}

// ---- the bundle cache ---------------------------------------------------------------------------

TEST(PlatformPlay, WhatStandsWhereTheCacheWritesIsClearedInsideTheCacheOnly) {
  // In the way of the cached login bundle: a folder where its file belongs, or a link where its
  // folder belongs, to a file outside the cache, to an outside folder holding a bad copy of the
  // bundle, or to an empty outside folder. Nothing outside is read, removed or written.
  enum class Way { FolderForFile, LinkToFile, LinkToBadCopy, LinkToEmptyFolder };
  for (const Way way :
       {Way::FolderForFile, Way::LinkToFile, Way::LinkToBadCopy, Way::LinkToEmptyFolder}) {
    Game game("cache");
    game.Startup("print('started')\n");
    const Outcome first = game.Play({"--fixed-dt", "0.05", "--frames", "1"});
    ASSERT_EQ(first.status, 0) << first.err;
    fs::path cached;
    for (const auto& e : fs::recursive_directory_iterator(game.Data()))
      if (e.is_regular_file() && e.path().filename().string().rfind("login_ab", 0) == 0)
        cached = e.path();
    ASSERT_FALSE(cached.empty()) << "the first start caches the login bundle";
    const fs::path outside = game.Path("outside");
    fs::create_directories(outside);
    game.Write("outside/note.txt", "not the cache's");
    if (way == Way::FolderForFile) {
      fs::remove(cached);
      fs::create_directories(cached / "in the way");
    } else {
      fs::remove_all(cached.parent_path());
      if (way == Way::LinkToFile) {
        fs::create_symlink(outside / "note.txt", cached.parent_path());
      } else {
        if (way == Way::LinkToBadCopy) game.Write("outside/" + cached.filename().string(), "junk");
        fs::create_directory_symlink(outside, cached.parent_path());
      }
    }
    const Outcome again = game.Play({"--fixed-dt", "0.05", "--frames", "1"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(Lines(again.out, "started").size(), 1u);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(cached))) << again.err;
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(cached.parent_path())));
    EXPECT_EQ(Game::Read(outside / "note.txt"), "not the cache's");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(outside)) left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    std::vector<std::string> want = {"note.txt"};
    if (way == Way::LinkToBadCopy) want.insert(want.begin(), cached.filename().string());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(left, want) << static_cast<int>(way);
    if (way == Way::LinkToBadCopy) {
      EXPECT_EQ(Game::Read(outside / cached.filename()), "junk");
    }
  }
}

// ---- the mini-game branch
// ------------------------------------------------------------------------

// Prints what the platform layer answers, counts the launches in the platform's storage, and
// reports where the safe-area adapter puts a full-screen panel under a 750 x 1334 canvas.
const char* kPlatformProbe = R"(
local E = KestoEngine
local root = E.SceneObject.New("SafeRoot")
root:AddComponent(typeof(E.UIRect))
root:AddComponent(typeof(E.Canvas))
root:AddComponent(typeof(E.UI.CanvasScaler)).referenceResolution = Vector2(750, 1334)
local panel = E.SceneObject.New("Panel")
local rect = panel:AddComponent(typeof(E.UIRect))
panel.transform:SetParent(root.transform)
rect.anchorMin = Vector2(0, 0)
rect.anchorMax = Vector2(1, 1)
rect.sizeDelta = Vector2(0, 0)
SafeAreaAdpater.Bind(panel)
local runs = WebGLPlayerPrefs.GetInt("runs") + 1
WebGLPlayerPrefs.SetInt("runs", runs)
print(string.format("platform weixin=%s name=%s bench=%d query=%s runs=%d",
  tostring(WebGLChannelAgent.IsWeixin()), WebGLDevice.GetWxPlatform(),
  WebGLDevice.GetBenchmarkLevel(), WebGLDevice.GetQueryOptionsStrSync(), runs))
local frames = 0
function GameUpdate()
  frames = frames + 1
  if frames == 3 then
    print(string.format("panel %.0f %.0f %.0f %.0f", rect.offsetMin.x, rect.offsetMin.y,
      rect.offsetMax.x, rect.offsetMax.y))
  end
end
)";

TEST(PlatformPlay, TheMiniGameBranchPlaysOnTheDesktopStandIn) {
  struct Case {
    const char* platform;
    int status;
    const char* device;  // the platform layer's start-up line, from "platform="
  };
  // On 1125 x 2436 with 88 pixels kept clear at the bottom: the host's safe area is left 0,
  // top 0, height 2348. Its desktop client asks for compressed textures, which this packed game
  // has not: its start-up fails, and says so, rather than waiting.
  for (const Case c : {Case{"weixin", 0,
                            "WxDevTools, (x:30.00, y:0.00, width:1095.00, height:2348.00), 1125, "
                            "2436, dxt=False, lowmen=False"},
                       Case{"weixin:ios", 0,
                            "ios, (x:30.00, y:0.00, width:1095.00, height:2348.00), 1125, "
                            "2436, dxt=False, lowmen=True"},
                       Case{"weixin:windows", 1,
                            "windows, (x:0.00, y:0.00, width:1125.00, height:2348.00), "
                            "1125, 2436, dxt=True, lowmen=True"}}) {
    Game game("minigame");
    game.Startup(kPlatformProbe);
    const auto play = [&] {
      return game.Play({"--size", "1125x2436", "--fixed-dt", "0.05", "--frames", "4", "--platform",
                        c.platform, "--safe-area", "0,88,1125,2348", "--launch-query", "a=1&b=2"});
    };
    const Outcome r = play();
    ASSERT_EQ(r.status, c.status) << c.platform << r.err;
    EXPECT_NE(r.err.find("[WebGLDevice] Weixin Initialize, platform=" + std::string(c.device)),
              std::string::npos)
        << r.err;
    if (c.status != 0) {
      EXPECT_NE(r.err.find("LoadVersionTxt Fail"), std::string::npos) << r.err;
      continue;
    }
    const std::string name = std::string(c.platform).size() > 6 ? c.platform + 7 : "WxDevTools";
    EXPECT_EQ(
        Lines(r.out, "platform "),
        std::vector<std::string>{"weixin=true name=" + name + " bench=-1 query=a=1&b=2 runs=1"});
    // The panel keeps 30 units' worth clear at the left, as the layer's rule for a
    // non-desktop host says, and the top inset (none) at the bottom.
    EXPECT_EQ(Lines(r.out, "panel "), std::vector<std::string>{"20 0 0 -49"});
    // The host's storage lasts from launch to launch, and is not the engine's.
    const auto second = Lines(play().out, "platform ");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(second[0].ends_with(" runs=2")) << second[0];
    const Outcome web = game.Play({"--fixed-dt", "0.05", "--frames", "1", "--platform", "web"});
    EXPECT_EQ(Lines(web.out, "platform "),
              std::vector<std::string>{"weixin=false name=WxDevTools bench=0 query= runs=1"});
  }
}

// Without --frames nothing else would end the run: a failed start-up ends it, with status 1.
TEST(PlatformPlay, AStartUpThatFailsEndsTheProgramWithoutFrames) {
  Game game("failed-start");
  game.Startup("print('started')\n");
  const Outcome r = game.Play({"--fixed-dt", "0.05", "--platform", "weixin:windows"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("【游戏启动失败】"), std::string::npos) << r.err;
  EXPECT_TRUE(Lines(r.out, "started").empty());
}

TEST(PlatformPlay, TheSafeAreaOfTheCommandLineMovesTheUIOnTheJavaBranch) {
  struct Case {
    const char* safeArea;
    const char* panel;
  };
  // A device whose safe area is the screen leaves the panel alone; 88 of 2436 pixels kept clear
  // at the bottom move its bottom edge by floor(1334 / 2436 * 88) = 48 units.
  for (const Case c : {Case{"", "0 0 0 0"}, Case{"0,88,1125,2348", "0 48 0 -1"}}) {
    Game game("safe-area");
    game.Startup(kPlatformProbe);
    std::vector<std::string> args = {"--size", "1125x2436", "--fixed-dt", "0.05", "--frames", "4"};
    if (*c.safeArea) args.insert(args.end(), {"--safe-area", c.safeArea});
    const Outcome r = game.Play(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out, "panel "), std::vector<std::string>{c.panel}) << c.safeArea;
  }
  // Not numbers, not finite, of no size, or off the 320 x 180 screen: bad usage.
  for (const char* bad : {"nan,0,100,100", "0,0,inf,100", "0,0,-inf,100", "0,0,100", "0,0,0,100",
                          "-1,0,100,100", "0,0,321,100", "100,100,100,100", "0,0,100,100x"}) {
    Game game("safe-area");
    game.Startup(kPlatformProbe);
    const Outcome r = game.Play({"--fixed-dt", "0.05", "--frames", "1", "--safe-area", bad});
    EXPECT_EQ(r.status, 2) << bad << r.err;
    EXPECT_NE(r.err.find("--safe-area takes X,Y,W,H"), std::string::npos) << bad << r.err;
  }
}

// ---- connections that go silent
// ------------------------------------------------------------------

// A game server that never answers the handshake, and one that goes silent after it, both of the
// test's own: each is reported as a disconnect within the program's silence limit.
TEST(PlatformPlay, SilentGameServersAreReportedAsDisconnects) {
  const std::string server = std::string(CORVATH_SOURCE_DIR) + "/tests/net/ws_server.py ";
  FILE* mute = popen(("exec /usr/bin/python3 " + server + "mute").c_str(), "r");
  FILE* silent = popen(("exec /usr/bin/python3 " + server + "silent").c_str(), "r");
  int mutePort = 0, mutePid = 0, silentPort = 0, silentPid = 0;
  ASSERT_EQ(fscanf(mute, "%d %d", &mutePort, &mutePid), 2);
  ASSERT_EQ(fscanf(silent, "%d %d", &silentPort, &silentPid), 2);
  Game game("silent");
  game.Startup(R"(
local dropped = 0
local function connect(name, port)
  local c = WebSocketNetClient.New()
  c:ListenDisconnect(RazEngine.WebGL.WebSocketNetClient.DisconnectDelegate(function()
    print(name .. " dropped")
    dropped = dropped + 1
    if dropped == 2 then DeviceTool.Quit() end
  end))
  c:Connect("127.0.0.1", port, false, RazEngine.WebGL.WebSocketNetClient.ConnectDelegate(
    function(ok)
      print(name .. " open " .. tostring(ok))
      if ok then for _ = 1, 20 do c:SendMsg("are you there") end end
    end))
  return c
end
clients = {connect("mute", )" +
               std::to_string(mutePort) + R"(), connect("silent", )" + std::to_string(silentPort) +
               R"()}
function GameUpdate() end
)");
  // The game quits once both are reported; the frame count only bounds a run that never is.
  const Outcome r = game.Play({"--net-timeout", "2", "--frames", "6000"});
  kill(mutePid, SIGTERM);
  kill(silentPid, SIGTERM);
  pclose(mute);
  pclose(silent);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out, "mute "), std::vector<std::string>{"dropped"}) << r.out;
  EXPECT_EQ(Lines(r.out, "silent "), (std::vector<std::string>{"open true", "dropped"})) << r.out;
}

}  // namespace
