// `corvath play` as a player runs it: the sample game, twice on one data folder (what the
// scripts stored in the first run is there in the second), and two players on one server, who
// see each other walk through its relay.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/Emulator.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path Corvath() { return fs::read_symlink("/proc/self/exe").parent_path() / "corvath"; }

std::string Sample() { return std::string(CORVATH_SOURCE_DIR) + "/sample"; }

// Starts the program with standard output and error going to files; 0 when it cannot start.
pid_t Spawn(std::vector<std::string> args, const fs::path& out, const fs::path& err) {
  args = corvath_test::UnderEmulator(std::move(args));
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0].c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  return spawned == 0 ? pid : 0;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Waits for the program: its exit status, -1 when it did not start or end by itself.
int Wait(pid_t pid) {
  if (pid == 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits for the program; its standard output, or "" when it did not end well.
std::string Finish(pid_t pid, const fs::path& out) { return Wait(pid) == 0 ? ReadAll(out) : ""; }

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

TEST(Play, TwoPlayersOnOneServerSeeEachOtherWalk) {
  const fs::path dir =
      fs::temp_directory_path() / ("corvath-two-players-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path out = dir / "site";
  ASSERT_EQ(Wait(Spawn({Corvath().string(), "pack", Sample(), out.string()}, dir / "pack.txt",
                       dir / "pack.err")),
            0)
      << ReadAll(dir / "pack.err");
  const pid_t server = Spawn({Corvath().string(), "serve", out.string(), "--port", "0"},
                             dir / "serve.txt", dir / "serve.err");
  ASSERT_NE(server, 0);
  // The server says where it listens once it does.
  std::string query;
  for (int i = 0; i < 200 && query.empty(); ++i) {
    const std::string said = ReadAll(dir / "serve.err");
    const auto at = said.find("(init query: ");
    const auto end = said.find(')', at);
    if (at != std::string::npos && end != std::string::npos)
      query = said.substr(at + 13, end - at - 13);
    else
      usleep(20000);
  }
  ASSERT_FALSE(query.empty()) << ReadAll(dir / "serve.err");
  auto player = [&](const char* name, const char* input, const char* frames) {
    return Spawn({Corvath().string(), "play", "--query-url", query, "--headless", "--fixed-dt",
                  "0.033", "--frames", frames, "--input", Sample() + "/input/" + input,
                  "--data-dir", (dir / name).string()},
                 dir / (std::string(name) + ".txt"), dir / (std::string(name) + ".err"));
  };
  fs::create_directories(dir / "walker");
  fs::create_directories(dir / "watcher");
  const pid_t walker = player("walker", "play.json", "400");
  const pid_t watcher = player("watcher", "join.json", "480");
  const std::string walked = Finish(walker, dir / "walker.txt");
  const std::string watched = Finish(watcher, dir / "watcher.txt");
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  EXPECT_NE(walked.find("sample: walking to"), std::string::npos) << walked;
  EXPECT_NE(walked.find("sample: leap OnGround"), std::string::npos) << walked;
  EXPECT_NE(walked.find("sample: 王小虎 came into view"), std::string::npos) << walked;
  EXPECT_NE(watched.find("sample: 李逍遥 came into view"), std::string::npos) << watched;
  EXPECT_NE(watched.find("sample: 李逍遥 is on the move"), std::string::npos) << watched;
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
