/*
 * Drives the settings store through change, write and reload, and checks the file as well as the
 * values read back. The store is static, so each test starts and ends with a Reset and has a
 * temporary directory of its own. Changes stay in memory and mark the store dirty until EndFrame
 * or Save writes them; Reopen then drops the memory and loads from disk, which separates what was
 * saved from what was merely remembered. The failure tests write damaged bytes or name an
 * impossible directory and count the log lines.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kesto/base/StoredSettings.h"
#include "support/LogCapture.h"

using namespace KestoEngine;
namespace fs = std::filesystem;

namespace {

class StoredSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    StoredSettings::Reset();
    std::string pattern = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
    // mkdtemp replaces the six X in place, so pattern holds the real directory name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    StoredSettings::Reset();
    fs::remove_all(dir_);
  }

  fs::path File() const { return fs::path(dir_) / StoredSettings::kFileName; }
  std::string ReadFile() const {
    std::ifstream in(File(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void WriteFile(const std::string& bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a caller reopens it.
    std::ofstream(File(), std::ios::binary) << bytes;
  }
  // What a fresh process would find on disk.
  void Reopen() const {
    StoredSettings::Reset();
    StoredSettings::SetDirectory(dir_);
  }

  std::string dir_;
};

}  // namespace

TEST_F(StoredSettingsTest, AChangeReachesDiskAtTheEndOfItsFrame) {
  StoredSettings::SetDirectory(dir_);
  StoredSettings::SetInt("history_gm_count", 3);
  StoredSettings::SetFloat("volume", 0.1f);
  // A newline in a value, and spaces and non-ASCII bytes in a key, must not upset the file's
  // format.
  StoredSettings::SetString("history_gm_0", "line one\nline two");
  StoredSettings::SetString("key with spaces and \xE4\xBD\xA0", "");
  StoredSettings::SetInt("lowest", INT_MIN);
  EXPECT_TRUE(StoredSettings::Dirty());
  EXPECT_FALSE(fs::exists(File()));
  StoredSettings::EndFrame();
  EXPECT_FALSE(StoredSettings::Dirty());
  ASSERT_TRUE(fs::exists(File()));
  EXPECT_FALSE(fs::exists(File().string() + ".tmp"));

  Reopen();
  EXPECT_EQ(StoredSettings::GetInt("history_gm_count"), 3);
  // Exact comparison: the float has to survive the file without losing a bit.
  EXPECT_EQ(StoredSettings::GetFloat("volume"), 0.1f);
  EXPECT_EQ(StoredSettings::GetString("history_gm_0"), "line one\nline two");
  EXPECT_TRUE(StoredSettings::HasKey("key with spaces and \xE4\xBD\xA0"));
  EXPECT_EQ(StoredSettings::GetInt("lowest"), INT_MIN);
  EXPECT_FALSE(StoredSettings::Dirty());
}

TEST_F(StoredSettingsTest, AKeyHoldsOneKindAndDeletesReachDiskToo) {
  StoredSettings::SetDirectory(dir_);
  StoredSettings::SetString("server", "1");
  EXPECT_EQ(StoredSettings::GetInt("server", -1), -1);  // a text is no number
  EXPECT_EQ(StoredSettings::GetString("missing", "dflt"), "dflt");
  // Replaces the text under the same key, kind included, so GetString falls back to its default.
  StoredSettings::SetFloat("server", 2.5f);
  EXPECT_EQ(StoredSettings::GetString("server", "none"), "none");
  EXPECT_EQ(StoredSettings::GetFloat("server"), 2.5f);
  StoredSettings::SetInt("a", 1);
  StoredSettings::SetInt("b", 2);
  StoredSettings::EndFrame();

  StoredSettings::DeleteKey("a");
  EXPECT_FALSE(StoredSettings::HasKey("a"));
  StoredSettings::EndFrame();
  Reopen();
  EXPECT_FALSE(StoredSettings::HasKey("a"));
  EXPECT_EQ(StoredSettings::GetInt("b"), 2);

  StoredSettings::DeleteAll();
  StoredSettings::EndFrame();
  Reopen();
  EXPECT_FALSE(StoredSettings::HasKey("b"));
  EXPECT_FALSE(StoredSettings::HasKey("server"));
}

TEST_F(StoredSettingsTest, SettingTheSameValueWritesNothing) {
  StoredSettings::SetDirectory(dir_);
  StoredSettings::SetInt("n", 5);
  StoredSettings::Save();
  StoredSettings::SetInt("n", 5);
  StoredSettings::DeleteKey("absent");
  // Neither setting 5 over 5 nor deleting a missing key may mark the store dirty after the Save.
  EXPECT_FALSE(StoredSettings::Dirty());
}

TEST_F(StoredSettingsTest, ADamagedFileLoadsEmptyWithOneError) {
  StoredSettings::SetDirectory(dir_);
  StoredSettings::SetString("name", "hero");
  StoredSettings::SetInt("level", 12);
  StoredSettings::Save();
  const std::string good = ReadFile();

  const std::string damaged[] = {
      "",                               // empty file
      "garbage\x01\x02",                // not ours
      good.substr(0, good.size() - 3),  // cut off in the end line
      good.substr(0, good.size() / 2),  // cut off in an entry
      good + "i 1 1\nx2\n",             // an entry after the end line
      [&] {                             // a number that is not one
        std::string s = good;
        // Turns the level's 12 into 1x; this relies on 12 not occurring earlier in the file.
        s.replace(s.find("12"), 2, "1x");
        return s;
      }(),
  };
  for (const auto& bytes : damaged) {
    WriteFile(bytes);
    corvath_test::LogCapture log;
    Reopen();
    // Loading is all or nothing: name is gone even where its own entry is intact, as when an entry
    // follows the end line.
    EXPECT_FALSE(StoredSettings::HasKey("name")) << bytes;
    EXPECT_EQ(log.Lines().size(), 1u) << bytes;
    EXPECT_EQ(log.Count("damaged"), 1) << bytes;
  }
  // The store works on and replaces the damaged file at the next change.
  StoredSettings::SetInt("level", 13);
  StoredSettings::EndFrame();
  corvath_test::LogCapture log;
  Reopen();
  EXPECT_EQ(StoredSettings::GetInt("level"), 13);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StoredSettingsTest, AFailedWriteIsLoggedOnceAndRetried) {
  // A directory path that runs through a plain file can never be created.
  std::ofstream(fs::path(dir_) / "plain") << "x";
  StoredSettings::SetDirectory((fs::path(dir_) / "plain" / "sub").string());
  corvath_test::LogCapture log;
  StoredSettings::SetInt("n", 1);
  StoredSettings::EndFrame();
  // The store is still dirty after the first failure, and a second failed frame must add no log
  // line.
  StoredSettings::EndFrame();
  EXPECT_TRUE(StoredSettings::Dirty());
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_FALSE(StoredSettings::Save());
}

TEST_F(StoredSettingsTest, WithoutADirectoryTheStoreLivesInMemory) {
  corvath_test::LogCapture log;
  StoredSettings::SetInt("n", 4);
  // With no directory set, the frame end clears the dirty mark without a file or a log line.
  StoredSettings::EndFrame();
  EXPECT_EQ(StoredSettings::GetInt("n"), 4);
  EXPECT_FALSE(StoredSettings::Dirty());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(fs::is_empty(dir_));
}
