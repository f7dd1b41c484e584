// `corvath play` as a player runs it: the sample game, twice on one data folder. What the
// scripts stored in the first run is there in the second.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The program's standard output, or "" when it did not end well.
std::string Play(const fs::path& data, const fs::path& out) {
  const fs::path corvath = fs::read_symlink("/proc/self/exe").parent_path() / "corvath";
  const std::string sample = std::string(CORVATH_SOURCE_DIR) + "/sample";
  const std::string dataDir = data.string();
  std::vector<std::string> args = {corvath.string(), "play", sample,       "--headless",
                                   "--frames",       "5",    "--fixed-dt", "0.05",
                                   "--data-dir",     dataDir};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, corvath.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return "";
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
  std::ifstream in(out);
  return std::string(std::istreambuf_iterator<char>(in), {});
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

}  // namespace
