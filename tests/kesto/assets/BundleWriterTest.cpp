/*
 * Checks that packing is reproducible and that the reader gets back what was packed. A fixture
 * writes a small folder with mixed-case names and an empty file, and each test packs it anew. One
 * test compares whole packs byte for byte, and another opens the pack with libzip and also scans
 * its raw headers for anything that could vary between machines.
 */
#include <zip.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "BundleTestSupport.h"

namespace bundle_test {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& text) {
  // The stream below is a temporary, so the file is flushed and closed before the function
  // returns.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class PackTest : public BundleTest {
 protected:
  void SetUp() override {
    BundleTest::SetUp();
    // The process id keeps test runs that go on at the same time apart, and the removal clears
    // what an earlier run may have left.
    dir_ = fs::temp_directory_path() / ("kesto_pack_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    WriteFile(dir_ / "Scenes/First.txt", std::string(3000, 's'));
    WriteFile(dir_ / "ui/a.bytes", "a");
    WriteFile(dir_ / "ui/deep/b.bytes", "");
    WriteFile(dir_ / "Z.txt", "zed");
  }
  void TearDown() override {
    fs::remove_all(dir_);
    BundleTest::TearDown();
  }
  fs::path dir_;
};

TEST_F(PackTest, PacksOfTheSameFolderAreByteIdentical) {
  auto first = BundleWriter::PackFolder(dir_, "ui");
  // Other file times, another time zone: the same bytes.
  fs::last_write_time(dir_ / "Z.txt", fs::file_time_type::clock::now() - std::chrono::hours(50));
  const char* tz = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer from getenv. Afterwards `tz` is only tested
  // for null, which tells an unset variable from an empty one.
  std::string saved = tz ? tz : "";
  ::setenv("TZ", "Pacific/Kiritimati", 1);
  ::tzset();
  // Zip entries carry local DOS times, so a leaked file time or time zone would show up as
  // different bytes.
  auto second = BundleWriter::PackFolder(dir_, "ui");
  tz ? ::setenv("TZ", saved.c_str(), 1) : ::unsetenv("TZ");
  ::tzset();
  EXPECT_EQ(first, second);

  // Added in another order by hand: the same bytes again.
  BundleWriter writer("UI");
  // The order, the letter case and the backslashes all differ from the folder's, so equal bytes
  // mean that the writer sorts and normalizes the names itself.
  writer.Add("z.txt", std::string_view("zed"));
  writer.Add("ui\\deep\\b.bytes", std::string_view(""));
  writer.Add("UI/A.bytes", std::string_view("a"));
  writer.Add("scenes/first.txt", std::string_view(std::string(3000, 's')));
  EXPECT_EQ(writer.Finish(), first);
}

TEST_F(PackTest, TheReaderReadsWhatThePackHolds) {
  auto bytes = BundleWriter::PackFolder(dir_, "ui");
  auto bundle = AssetBundle::LoadFromMemory(bytes);
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"scenes/first.txt", "ui/a.bytes",
                                                                  "ui/deep/b.bytes", "z.txt"}));
  // A bare file name without folder or extension is enough to find "scenes/first.txt".
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("first")->Text(), std::string(3000, 's'));
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("b")->Text(), "");
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("z.txt")->Text(), "zed");

  // No extra fields and one fixed time, in every entry.
  zip_error_t error;
  // The 0 leaves the buffer with the caller, so `bytes` must outlive the archive.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
  ASSERT_TRUE(zip);
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    EXPECT_EQ(zip_file_extra_fields_count(zip, i, ZIP_FL_CENTRAL | ZIP_FL_LOCAL), 0);
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(zip, i, 0, &opsys, &attributes);
    // The upper 16 bits hold the Unix mode, here a regular file with rw-r--r--, whatever the mode
    // on disk.
    EXPECT_EQ(attributes >> 16, 0100644u);
  }
  zip_discard(zip);
  int headers = 0;
  for (size_t at = 0; at + 16 <= bytes.size(); ++at) {
    if (!(bytes[at] == 'P' && bytes[at + 1] == 'K' && bytes[at + 2] == 1 && bytes[at + 3] == 2))
      continue;
    ++headers;
    // DOS time and date of 1980-01-01 00:00.
    EXPECT_EQ(bytes[at + 12] | bytes[at + 13] << 8, 0);
    // A DOS date packs year - 1980, month and day as 0 << 9 | 1 << 5 | 1, which is 0x21.
    EXPECT_EQ(bytes[at + 14] | bytes[at + 15] << 8, 0x21);
  }
  // One header for each of the four files; without the count, a scan that found nothing would
  // pass.
  EXPECT_EQ(headers, 4);
}

TEST_F(PackTest, NamesThatCollideInLowerCaseAreAnError) {
  // On a case-sensitive file system this is a second file beside ui/a.bytes, and both fold to the
  // same name.
  WriteFile(dir_ / "ui/A.bytes", "other");
  EXPECT_THROW(BundleWriter::PackFolder(dir_, "ui"), ContentException);
  EXPECT_THROW(BundleWriter::PackFolder(dir_ / "missing", "ui"), ContentException);
}

TEST_F(BundleTest, AnEmptyBundleStillCarriesItsName) {
  // There are no entries, so the name can't be derived from one.
  auto bundle = AssetBundle::LoadFromMemory(BundleWriter("empty").Finish());
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->GetName(), "empty");
  EXPECT_TRUE(bundle->GetAllAssetNames().empty());
}

}  // namespace
}  // namespace bundle_test
