// Stored settings outlive the process: one process writes through the storage facade, another
// reads the same values back.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kesto/base/Shutdown.h"
#include "kesto/base/StoredSettings.h"
#include "platform/web/WebGLChannelAgent.h"
#include "platform/web/WebGLPlayerPrefs.h"
#include "support/Emulator.h"

// Writes settings in one process and reads them back in a second one, which is this same test
// binary started again with a filter for the child test. The directory travels in an environment
// variable, and the result comes back as the exit status. The parent must have written and shut
// down its storage before it starts the child.
extern char** environ;

namespace {

using Corvath::WebGLPlayerPrefs;

constexpr const char* kDirVariable = "CORVATH_PREFS_DIR";

void UseWebSetting() {
  Corvath::WebGLChannelAgent::UsePlatSetting(
      KestoEngine::MakeRef<RazEngine::WebGL::WebGLPlatSetting>());
}

// Run by the parent in a process of its own.
TEST(PlayerPrefsChild, ReadsWhatTheParentWrote) {
  // Set by the parent alone; in an ordinary run of all tests it is missing and this test is
  // skipped.
  const char* dir = std::getenv(kDirVariable);
  if (!dir) GTEST_SKIP() << "run by PlayerPrefsProcess";
  UseWebSetting();
  KestoEngine::StoredSettings::SetDirectory(dir);
  EXPECT_EQ(WebGLPlayerPrefs::GetString("名字"), "值😀");
  EXPECT_EQ(WebGLPlayerPrefs::GetInt("level"), 12);
  EXPECT_EQ(WebGLPlayerPrefs::GetFloat("volume"), 0.75f);
  // Written and then deleted by the parent, so the deletion must reach the disk too.
  EXPECT_FALSE(WebGLPlayerPrefs::HasKey("gone"));
  KestoEngine::Shutdown::Run();
}

TEST(PlayerPrefsProcess, SettingsOutliveTheProcess) {
  const auto dir = std::filesystem::temp_directory_path() / "corvath-prefs-process";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  UseWebSetting();
  KestoEngine::StoredSettings::SetDirectory(dir.string());
  WebGLPlayerPrefs::SetString("名字", "值😀");
  WebGLPlayerPrefs::SetInt("level", 12);
  // 0.75 is exact in binary, so the child can compare with plain equality.
  WebGLPlayerPrefs::SetFloat("volume", 0.75f);
  WebGLPlayerPrefs::SetInt("gone", 1);
  WebGLPlayerPrefs::DeleteKey("gone");
  WebGLPlayerPrefs::Save();  // nothing of its own: the frame's end writes
  KestoEngine::StoredSettings::EndFrame();
  KestoEngine::Shutdown::Run();

  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string filter = "--gtest_filter=PlayerPrefsChild.*";
  const std::string env = std::string(kDirVariable) + "=" + dir.string();
  // The inherited environment plus one entry, closed by the null that posix_spawnp needs. The
  // pointers belong to environ and to env, which must stay alive until the call.
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  envp.push_back(const_cast<char*>(env.c_str()));
  envp.push_back(nullptr);
  std::vector<std::string> args = corvath_test::UnderEmulator({self, filter});
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change after this loop.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  ASSERT_EQ(posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
  int status = 0;
  waitpid(pid, &status, 0);
  // A crash or a signal fails the first half, and a failed check in the child gives a nonzero
  // status.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process read otherwise";
  std::filesystem::remove_all(dir);
}

}  // namespace
