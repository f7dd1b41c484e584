// `corvath play` as a player runs it: the sample game, twice on one data folder (what the
// scripts stored in the first run is there in the second); two players on one server, who see
// each other walk through its relay, one of them playing, logging out and playing again; and
// many logins and logouts in one process, which must not make it grow.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "kesto/gfx/textures/Image.h"
#include "support/Child.h"
#include "support/Emulator.h"
#include "support/Files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path Corvath() { return fs::read_symlink("/proc/self/exe").parent_path() / "corvath"; }

std::string Sample() { return std::string(CORVATH_SOURCE_DIR) + "/sample"; }

// Starts the program with standard output and error going to files; 0 when it cannot start.
pid_t Spawn(std::vector<std::string> args, const fs::path& out, const fs::path& err) {
  return corvath_test::SpawnToFiles(std::move(args), out, err);
}

// Waits for the program: its exit status, -1 when it did not start or end by itself.
int Wait(pid_t pid) { return corvath_test::WaitForExit(pid); }

// Waits for the program; its standard output, or "" when it did not end well.
// The last `lines` lines of a log: what a failure message needs of a long one.
std::string Tail(const std::string& text, size_t lines) {
  size_t at = text.size();
  for (size_t n = 0; at > 0 && n <= lines; --at)
    if (text[at - 1] == '\n') ++n;
  return at == 0 ? text : text.substr(at + 1);
}

// How a player of the two-player game ended, for a failure: the last of its log, then the stack
// of a crash, from the report in its data folder.
std::string Ending(const fs::path& dir, const std::string& name) {
  std::string err = corvath_test::ReadFile(dir / (name + ".err"));
  err = err.substr(0, err.find("crash: signal"));
  return Tail(err, 40) + corvath_test::CrashStack(dir / name / "crash_report.txt", Corvath());
}

std::string Finish(pid_t pid, const fs::path& out) {
  return Wait(pid) == 0 ? corvath_test::ReadFile(out) : "";
}

// The program's standard output, or "" when it did not end well.
std::string Play(const fs::path& data, const fs::path& out) {
  return Finish(Spawn({Corvath().string(), "play", Sample(), "--headless", "--frames", "5",
                       "--fixed-dt", "0.05", "--data-dir", data.string()},
                      out, "/dev/null"),
                out);
}

TEST(Play, StoredSettingsOutliveTheProcess) {
  const fs::path dir =
      fs::temp_directory_path() / ("corvath-play-test-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  const std::string first = Play(dir / "data", dir / "out1.txt");
  const std::string second = Play(dir / "data", dir / "out2.txt");
  fs::remove_all(dir);
  EXPECT_NE(first.find("sample: launch 1 on this data folder"), std::string::npos) << first;
  EXPECT_NE(second.find("sample: launch 2 on this data folder"), std::string::npos) << second;
  // The native channel answers through the dispatcher, a pass later: the desktop has no SDK.
  EXPECT_NE(second.find("sample: the channel SDK is not on this device"), std::string::npos);
}

// The README's lua block under "A first game", written to DIR/mygame as its reader would.
// Empty when the README has no such block.
std::string WriteFirstGame(const fs::path& dir) {
  const std::string readme = corvath_test::ReadFile(std::string(CORVATH_SOURCE_DIR) + "/README.md");
  const auto section = readme.find("## A first game");
  if (section == std::string::npos) return "";
  const auto begin = readme.find("```lua\n", section);
  if (begin == std::string::npos) return "";
  const auto end = readme.find("```", begin + 7);
  if (end == std::string::npos) return "";
  const std::string game = readme.substr(begin + 7, end - begin - 7);
  fs::remove_all(dir);
  fs::create_directories(dir / "mygame/lua/login/lib");
  std::ofstream(dir / "mygame/lua/login/lib/startup.lua") << game;
  return game;
}

// The README's first game, played as its reader would. The last frame must show the cube in
// its colour, lit, on an opaque screen.
TEST(Play, TheReadmesFirstGameShowsItsCube) {
  const fs::path dir =
      fs::temp_directory_path() / ("corvath-first-game-" + std::to_string(getpid()));
  const std::string game = WriteFirstGame(dir);
  ASSERT_FALSE(game.empty());
  EXPECT_LE(std::count(game.begin(), game.end(), '\n'), 10) << game;
  const fs::path shot = dir / "shot.png";
  const int status =
      Wait(Spawn({Corvath().string(), "play", (dir / "mygame").string(), "--headless", "--size",
                  "160x90", "--frames", "10", "--fixed-dt", "0.033", "--screenshot", shot.string(),
                  "--data-dir", (dir / "data").string()},
                 dir / "out.txt", dir / "err.txt"));
  const std::string err = corvath_test::ReadFile(dir / "err.txt");
  const std::string png = corvath_test::ReadFile(shot);
  fs::remove_all(dir);
  ASSERT_EQ(status, 0) << err;
  const KestoEngine::Image img = KestoEngine::Image::Decode(
      {reinterpret_cast<const uint8_t*>(png.data()), png.size()}, "shot.png");
  ASSERT_EQ(img.width, 160);
  int orange = 0, dark = 0, brightest = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const KestoEngine::Color32 c = img.At(x, y);
      ASSERT_EQ(c.a, 255) << x << ", " << y;
      // The cube's material is (1, 0.5, 0.1): red above green above blue, wherever light
      // or the ambient reaches it.
      if (c.r > c.g && c.g > c.b && c.r > 20) {
        ++orange;
        brightest = std::max<int>(brightest, c.r);
      }
      if (c.r + c.g + c.b < 8) ++dark;
    }
  // The cube covers about a tenth of the screen; none of it, nor anything else, is black.
  EXPECT_GT(orange, img.width * img.height / 20);
  EXPECT_EQ(dark, 0);
  // A face turned to the lamp is bright.
  EXPECT_GT(brightest, 150);
}

// A start script that tries to end the objects the host runs the scripts on, and the other host
// objects it can reach, by every path a script has: destroying them, or moving them under an
// object that is being destroyed or that a scene load ends. Each refused try is a Lua
// error that says why; what the scripts may end goes; then every singleton of the live registry
// is destroyed both ways and its table's functions called; the game plays on, and nothing
// touches freed memory (the sanitized build runs this too).
TEST(Play, HostObjectsOutliveScriptsThatDestroyThem) {
  const fs::path dir =
      fs::temp_directory_path() / ("corvath-host-objects-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "game/lua/login/lib");
  ASSERT_EQ(Wait(Spawn({Corvath().string(), "api", "--json"}, dir / "api.json", dir / "api.err")),
            0);
  const std::string game = R"(
local O = KestoEngine.Object
local root = GameRoot.Instance
local go = root.sceneObject
local function try(label, f)
  local ok, err = pcall(f)
  print(label .. ": " .. (ok and "done" or tostring(err):match("^[^\n]*")))
end
try("root now", function() O.DestroyImmediate(root) end)
try("root later", function() O.Destroy(root) end)
try("object now", function() O.DestroyImmediate(go) end)
try("object later", function() O.Destroy(go, 0.01) end)
local doomed = KestoEngine.SceneObject.New("doomed")
O.Destroy(doomed)
try("under a destroyed object", function() go.transform:SetParent(doomed.transform, false) end)
local plain = KestoEngine.SceneObject.New("plain")
try("under a scene object", function() go.transform.parent = plain.transform end)
try("to the top", function() go.transform:SetParent(nil) end)
try("sampler", function() O.DestroyImmediate(root:GetFPSSampler()) end)
local all = go:GetComponentsInChildren(typeof(KestoEngine.Component))
local gone = 0
for i = 0, all.Length - 1 do
  if pcall(O.DestroyImmediate, all[i]) then gone = gone + 1 end
end
print("components destroyed: " .. gone .. " of " .. all.Length)

-- Every singleton of the registry, destroyed now and later, and its table used after.
local api = require("cjson").decode(API_JSON)
local skip = {Restart = true, Quit = true, LoadScene = true, LoadSceneAsync = true}
local reached = 0
local sweep = coroutine.wrap(function()
  require("host_objects").each(api, function(o, tbl, t)
    reached = reached + 1
    pcall(O.DestroyImmediate, o)
    pcall(O.Destroy, o)
    coroutine.yield()
    for _, fn in ipairs(t.functions or {}) do
      local f = not skip[fn] and tbl[fn]
      if type(f) == "function" then
        pcall(f)
        pcall(f, o)
      end
    end
    coroutine.yield()
  end)
  print("host objects reached: " .. reached)
  while true do coroutine.yield(true) end
end)
local updates = 0
function GameUpdate()
  updates = updates + 1
  if sweep() and updates < 100000 then
    updates = 100000
    print("still playing: " .. tostring(GameRoot.Instance == root and root.sceneObject == go))
  end
end
)";
  fs::copy_file(std::string(CORVATH_SOURCE_DIR) + "/tests/script/lua/lib/host_objects.lua",
                dir / "game/lua/login/host_objects.lua");
  std::ofstream(dir / "game/lua/login/lib/startup.lua")
      << "API_JSON = [==[" << corvath_test::ReadFile(dir / "api.json") << "]==]\n"
      << game;
  const int status = Wait(
      Spawn({Corvath().string(), "play", (dir / "game").string(), "--headless", "--size", "64x64",
             "--frames", "400", "--fixed-dt", "0.05", "--data-dir", (dir / "data").string()},
            dir / "out.txt", dir / "err.txt"));
  const std::string out = corvath_test::ReadFile(dir / "out.txt");
  const std::string err = corvath_test::ReadFile(dir / "err.txt");
  fs::remove_all(dir);
  EXPECT_EQ(status, 0) << err;
  const std::string refused = ": GameRoot: a script cannot destroy the game root";
  for (const char* label : {"root now", "root later", "object now", "object later"})
    EXPECT_NE(out.find(std::string(label) + refused), std::string::npos) << label << "\n" << out;
  const std::string unmoved = ": GameRoot: a script cannot move the game root's object";
  for (const char* label : {"under a destroyed object", "under a scene object", "to the top"})
    EXPECT_NE(out.find(std::string(label) + unmoved), std::string::npos) << label << "\n" << out;
  EXPECT_NE(out.find("sampler: done"), std::string::npos) << out;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(out, m, std::regex("host objects reached: (\\d+)"))) << out << err;
  EXPECT_GT(std::stoi(m[1]), 5) << out;
  EXPECT_NE(out.find("still playing: true"), std::string::npos) << out << err;
}

// CORVATH_FRAME_TIMES=N ends the run with the draws a frame by pass beside the phases' times:
// the first game's cube is drawn by its camera (once a frame) and into the shadow atlas's
// cascades, and nothing is drawn by a reflection it does not have.
TEST(Play, FrameTimesCountTheDrawsOfEachPass) {
  const fs::path dir =
      fs::temp_directory_path() / ("corvath-draw-counts-" + std::to_string(getpid()));
  ASSERT_FALSE(WriteFirstGame(dir).empty());
  setenv("CORVATH_FRAME_TIMES", "5", 1);
  const int status = Wait(Spawn(
      {Corvath().string(), "play", (dir / "mygame").string(), "--headless", "--size", "160x90",
       "--frames", "10", "--fixed-dt", "0.033", "--data-dir", (dir / "data").string()},
      dir / "out.txt", dir / "err.txt"));
  unsetenv("CORVATH_FRAME_TIMES");
  const std::string err = corvath_test::ReadFile(dir / "err.txt");
  fs::remove_all(dir);
  ASSERT_EQ(status, 0) << err;
  ASSERT_NE(err.find("draws a frame, by pass, over 5 frames:"), std::string::npos) << err;
  auto mean = [&](const std::string& pass) {
    std::smatch m;
    const std::regex line("\\n  " + pass + " +([0-9.]+) +([0-9]+)\\n");
    return std::regex_search(err, m, line) ? std::stod(m[1]) : -1.0;
  };
  EXPECT_GE(mean("main"), 1.0) << err;
  EXPECT_GE(mean("cascade 1"), 0.0) << err;
  EXPECT_EQ(mean("reflection"), 0.0) << err;
  EXPECT_GE(mean("UI"), 0.0) << err;
  EXPECT_GE(mean("other"), 0.0) << err;
  std::smatch total;
  ASSERT_TRUE(std::regex_search(err, total, std::regex("\\n  whole frame +([0-9.]+)\\n"))) << err;
  EXPECT_GE(std::stod(total[1]), mean("main"));
}

// How often `text` occurs in `in`.
int Count(const std::string& in, const std::string& text) {
  int n = 0;
  for (auto at = in.find(text); at != std::string::npos; at = in.find(text, at + text.size())) ++n;
  return n;
}

// The sample's screen at 1280x720, in input coordinates (from the lower left).
constexpr const char* kLogout = "[900, 680]";
constexpr const char* kBag = "[1200, 680]";
constexpr const char* kCharacter = "[1050, 680]";
// The name in the chat's newest line: 李逍遥's own line just sent, or an answer come since.
constexpr const char* kChatName = "[380, 112]";
constexpr const char* kSay = "[500, 50]";   // the chat's field
constexpr const char* kSend = "[866, 51]";  // the chat's send button
// What the players say: 李逍遥 in each game (with Enter), 王小虎 in answer (with the button).
constexpr const char* kAsked = "王小虎, 一起去江湖?";
constexpr const char* kAnswered = "好啊, 走吧 [smile]";
// What a login waits for: the login screen, and the world's ground.
constexpr const char* kLoginCanvas = "LoginCanvas";
constexpr const char* kTerrain = "Terrain";

// The login screen's items, from `at`: they wait for its canvas and for the world the login
// enters (the terrain comes with the bundle the game fetches once its login screen shows),
// however long the downloads take in real time, then click the name field, type and log in.
std::string Login(double at, const char* name) {
  std::ostringstream out;
  out << "{\"at\": " << at << ", \"wait\": \"" << kLoginCanvas << "\"},\n"
      << "{\"at\": " << at << ", \"wait\": \"" << kTerrain << "\"},\n"
      << "{\"at\": " << at << ", \"click\": [640, 440]},\n"
      << "{\"at\": " << at + 0.3 << ", \"text\": \"" << name << "\"},\n"
      << "{\"at\": " << at + 0.8 << ", \"click\": [640, 240]}";
  return out.str();
}

// Writes an input file that plays `games` games as 李逍遥, one every `seconds` unless a login
// waits: the first login `first` seconds in (or once the first start-up has filled the empty
// cache), then `play` (times as if the login were four seconds in), then a logout eight seconds
// before the next login.
fs::path Games(const fs::path& file, int games, double first, double seconds,
               const std::string& play) {
  std::ostringstream out;
  out << "[\n";
  for (int g = 0; g < games; ++g) {
    std::istringstream events(play);
    const double login = first + g * seconds;
    out << Login(login, "李逍遥") << ",\n";
    for (std::string line; std::getline(events, line);) {
      // Each line: a time, then the rest of the event's fields.
      std::istringstream fields(line);
      double t = 0;
      fields >> t;
      std::string rest;
      std::getline(fields, rest);
      out << "{\"at\": " << login - 4.0 + t << "," << rest << "},\n";
    }
    out << "{\"at\": " << login + seconds - 8.0 << ", \"click\": " << kLogout << "}"
        << (g + 1 < games ? ",\n" : "\n");
  }
  out << "]\n";
  std::ofstream(file) << out.str();
  return file;
}

// A whole game: walking with the stick, a leap, a chat line, a name in it, a tap on the ground,
// the character window, a turn of the camera, then the bag with an item dragged onto its slot.
const std::string kWholeGame = std::string(R"(5.4 "touch": "down", "finger": 0, "x": 180, "y": 180
5.5 "touch": "move", "finger": 0, "x": 180, "y": 240
5.6 "touch": "move", "finger": 0, "x": 185, "y": 260
7.5 "touch": "move", "finger": 0, "x": 240, "y": 200
8.5 "touch": "up", "finger": 0, "x": 240, "y": 200
9.0 "click": [1130, 150]
9.6 "click": )") + kSay + "\n9.8 \"text\": \"" +
                               kAsked + R"("
10.0 "key": "return"
10.3 "click": )" + kChatName + R"(
11.0 "click": [900, 300]
13.2 "click": )" + kCharacter + R"(
14.0 "touch": "down", "finger": 0, "x": 800, "y": 500
14.1 "touch": "move", "finger": 0, "x": 700, "y": 500
14.2 "touch": "up", "finger": 0, "x": 640, "y": 500
15.0 "click": )" + kBag + R"(
15.4 "touch": "down", "finger": 2, "x": 1015, "y": 565
15.5 "touch": "move", "finger": 2, "x": 900, "y": 540
15.6 "touch": "move", "finger": 2, "x": 500, "y": 520
15.7 "touch": "move", "finger": 2, "x": 120, "y": 500
15.8 "touch": "up", "finger": 2, "x": 120, "y": 500
16.5 "click": )" + kBag;

// Writes the input of 王小虎, who logs in four seconds in (or once the login can go), watches,
// and says `kAnswered` every few seconds from `from` to `to` (counted as if the login went at
// four). Each player's clock counts its own frames, and two processes drift apart by seconds over
// a game on a loaded machine: answers all along reach 李逍遥 in some game.
fs::path Watcher(const fs::path& file, double from, double to) {
  std::ostringstream out;
  out << "[\n" << Login(4.0, "王小虎");
  for (double t = from; t <= to; t += 2.5)
    out << ",\n{\"at\": " << t << ", \"click\": " << kSay << "},\n{\"at\": " << t + 0.3
        << ", \"text\": \"" << kAnswered << "\"},\n{\"at\": " << t + 0.8 << ", \"click\": " << kSend
        << "}";
  out << "\n]\n";
  std::ofstream(file) << out.str();
  return file;
}

// The play-through: from an empty data folder through the loading view and login, a whole game,
// a logout, and the same again; a second player on the same server watches.
TEST(Play, TwoPlayersPlayLogOutAndPlayAgain) {
  const fs::path dir =
      fs::temp_directory_path() / ("corvath-two-players-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path out = dir / "site";
  ASSERT_EQ(Wait(Spawn({Corvath().string(), "pack", Sample(), out.string()}, dir / "pack.txt",
                       dir / "pack.err")),
            0)
      << corvath_test::ReadFile(dir / "pack.err");
  const pid_t server = Spawn({Corvath().string(), "serve", out.string(), "--port", "0"},
                             dir / "serve.txt", dir / "serve.err");
  ASSERT_NE(server, 0);
  // The server says where it listens once it does.
  std::string query;
  for (int i = 0; i < 200 && query.empty(); ++i) {
    const std::string said = corvath_test::ReadFile(dir / "serve.err");
    const auto at = said.find("(init query: ");
    const auto end = said.find(')', at);
    if (at != std::string::npos && end != std::string::npos)
      query = said.substr(at + 13, end - at - 13);
    else
      usleep(20000);
  }
  ASSERT_FALSE(query.empty()) << corvath_test::ReadFile(dir / "serve.err");
  auto player = [&](const char* name, const fs::path& input, const char* frames) {
    return Spawn(
        {Corvath().string(), "play", "--query-url", query, "--headless", "--fixed-dt", "0.033",
         "--frames", frames, "--input", input.string(), "--data-dir", (dir / name).string()},
        dir / (std::string(name) + ".txt"), dir / (std::string(name) + ".err"));
  };
  fs::create_directories(dir / "walker");
  fs::create_directories(dir / "watcher");
  // Two games of 22 seconds from a login at 4 s: 1200 frames after the first start-up see both
  // through, and 450 more leave room for logins that wait for slow downloads.
  const pid_t walker =
      player("walker", Games(dir / "walker.json", 2, 4.0, 22.0, kWholeGame), "1650");
  const pid_t watcher = player("watcher", Watcher(dir / "watcher.json", 8.0, 50.0), "1710");
  const int walkerStatus = Wait(walker);
  const int watcherStatus = Wait(watcher);
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  const std::string walked = corvath_test::ReadFile(dir / "walker.txt");
  const std::string watched = corvath_test::ReadFile(dir / "watcher.txt");
  EXPECT_EQ(walkerStatus, 0) << Ending(dir, "walker");
  EXPECT_EQ(watcherStatus, 0) << Ending(dir, "watcher");
  // Each game goes the whole way.
  for (const char* step :
       {"sample: Corvath sample, login at", "sample: login clicked by 李逍遥",
        "sample: windows open", "sample: walking to", "sample: leap OnGround",
        "sample: the hero stands on the ground after the leap",
        "sample: the bag label draws with fonts/dejavusans.ttf (Font)", "sample: the hero casts",
        "sample: the hero mounts the steed", "sample: chat name ",
        "sample: said 王小虎, 一起去江湖?", "sample: an item was dropped on the slot",
        "sample: 王小虎 came into view", "sample: logging out"})
    EXPECT_GE(Count(walked, step), 2) << step << "\n" << Tail(walked, 30);
  EXPECT_NE(watched.find("sample: 李逍遥 came into view"), std::string::npos) << watched;
  EXPECT_NE(watched.find("sample: 李逍遥 is on the move"), std::string::npos) << watched;
  // The chat: each shows the other's line, as its view holds it, name and words.
  EXPECT_NE(watched.find(
                std::string("sample: the chat shows 李逍遥's line: <button><1>李逍遥</button>: ") +
                kAsked),
            std::string::npos)
      << watched;
  EXPECT_NE(watched.find(std::string("sample: said ") + kAnswered), std::string::npos) << watched;
  // 李逍遥 hears 王小虎's answers in some game.
  EXPECT_NE(walked.find(
                std::string("sample: the chat shows 王小虎's line: <button><1>王小虎</button>: ") +
                kAnswered),
            std::string::npos)
      << walked;
  if (!HasFailure()) fs::remove_all(dir);
}

// What the process holds each time a game starts, from its log.
struct Held {
  long objects, gl, kilobytes;
};
std::vector<Held> HeldAtEachStart(const std::string& log) {
  static const std::regex line(
      R"(game root awake with (\d+) engine objects, (\d+) GL objects, (\d+) kB resident)");
  std::vector<Held> out;
  for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
    out.push_back({std::stol((*it)[1]), std::stol((*it)[2]), std::stol((*it)[3])});
  return out;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The instrumented build is slow; it checks leaks. Its allocator holds freed memory back for a
// while, so its resident set says nothing of what the program keeps.
constexpr int kRestarts = 3, kSettled = 1;
constexpr bool kResidentCounts = false;
#else
constexpr int kRestarts = 50, kSettled = 5;
constexpr bool kResidentCounts = true;
#endif

// Many logins and logouts in one process: after the first few, what it holds stays put. Slow,
// so it runs only where CORVATH_RESTARTS is set: its own ctest entry, label restarts.
TEST(Restarts, ManyGamesInOneProcessHoldNoMore) {
  if (!std::getenv("CORVATH_RESTARTS")) GTEST_SKIP() << "run by ctest -L restarts";
  const fs::path dir = fs::temp_directory_path() / ("corvath-restarts-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  // Games of 12 seconds: login, a walk with the stick, the bag, the character window, logout.
  const std::string game = std::string(R"(5.4 "touch": "down", "finger": 0, "x": 180, "y": 180
5.6 "touch": "move", "finger": 0, "x": 185, "y": 260
6.4 "touch": "up", "finger": 0, "x": 185, "y": 260
6.5 "click": )") + kBag +
                           "\n7.2 \"click\": " + kBag + "\n7.5 \"click\": " + kCharacter;
  const int games = kRestarts + 1;
  const fs::path input = Games(dir / "games.json", games, 10.0, 12.0, game);
  // Ten seconds to spare, for logins that wait.
  const int frames = static_cast<int>((16.0 + games * 12.0) / 0.1);
  const int status = Wait(Spawn({Corvath().string(), "play", Sample(), "--headless", "--debug",
                                 "--fixed-dt", "0.1", "--frames", std::to_string(frames), "--input",
                                 input.string(), "--data-dir", (dir / "data").string()},
                                dir / "out.txt", dir / "err.txt"));
  const std::string out = corvath_test::ReadFile(dir / "out.txt");
  const std::vector<Held> held = HeldAtEachStart(corvath_test::ReadFile(dir / "err.txt"));
  EXPECT_EQ(status, 0) << corvath_test::ReadFile(dir / "err.txt");
  EXPECT_EQ(Count(out, "sample: login clicked by 李逍遥"), games) << out;
  ASSERT_GE(held.size(), static_cast<size_t>(games));
  const Held& settled = held[kSettled];
  const Held& last = held[kRestarts];
  // The resident set saws up and down by a few percent from one game to the next: the highest
  // of the five games up to each point is what it holds then.
  auto peak = [&](int restarts) {
    long most = 0;
    for (int g = std::max(0, restarts - 4); g <= restarts; ++g)
      most = std::max(most, held[static_cast<size_t>(g)].kilobytes);
    return most;
  };
  std::printf("after %d restarts: %ld engine objects, %ld GL objects, %ld kB resident at most\n",
              kSettled, settled.objects, settled.gl, peak(kSettled));
  std::printf("after %d restarts: %ld engine objects, %ld GL objects, %ld kB resident at most\n",
              kRestarts, last.objects, last.gl, peak(kRestarts));
  EXPECT_LE(last.objects, settled.objects);
  EXPECT_LE(last.gl, settled.gl);
  // Within 5%: what a game makes goes with it.
  std::printf("resident after %d restarts: %.1f%% of after %d\n", kRestarts,
              100.0 * static_cast<double>(peak(kRestarts)) / static_cast<double>(peak(kSettled)),
              kSettled);
  if (kResidentCounts) {
    EXPECT_LE(peak(kRestarts), peak(kSettled) * 105 / 100);
  }
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
