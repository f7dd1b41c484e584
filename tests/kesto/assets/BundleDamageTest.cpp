/*
 * Builds damaged, oversized and clashing zips in memory and checks that loading one gives null and
 * a single logged error. Damage is made by patching the bytes of a sound pack, or by calling
 * libzip directly where the bundle writer would refuse. The table test runs each case through the
 * same load and log checks, and the tests after it cover the other side: input at the limits that
 * must load, a wrong checksum, a name already in use. The last test shows that damage inside one
 * file's data does not stop the bundle from loading, but turns up when that file is asked for.
 */
#include <zip.h>

#include <cstring>
#include <functional>

#include "BundleTestSupport.h"
#include "kesto/assets/Crc32.h"
#include "support/LogCapture.h"

namespace bundle_test {
namespace {

// Zip numbers are little-endian. The top byte is widened before its shift because a promoted int
// would run into its sign bit. Nothing checks the range here, so callers keep at + 4 within the
// buffer.
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
void Write32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Makes the file at `path` declare `size` bytes, in its central and its local header alike, as a
// hostile packer would.
void Declare(std::vector<uint8_t>& zip, const std::string& path, uint32_t size) {
  // A central directory record has 46 fixed bytes followed by the name, so the loop bound keeps
  // all fixed fields inside the buffer. The scan goes byte by byte because records have no fixed
  // spacing.
  for (size_t at = 0; at + 46 <= zip.size(); ++at) {
    if (Read32(zip, at) != 0x02014b50) continue;
    size_t nameLength = zip[at + 28] | zip[at + 29] << 8;
    if (std::string(zip.begin() + at + 46, zip.begin() + at + 46 + nameLength) != path) continue;
    Write32(zip, at + 24, size);
    // Offset 42 of the central record holds the start of the local header, whose own unpacked size
    // sits at 22. Patching both keeps the headers in agreement, so the size itself is refused and
    // not a mismatch between them.
    Write32(zip, Read32(zip, at + 42) + 22, size);
    return;
  }
  // FAIL returns from the function, which is why Declare must return void.
  FAIL() << "no " << path;
}

// A zip of empty files, made without the writer (which refuses these).
std::vector<uint8_t> RawZip(const std::vector<std::string>& names) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
  // The archive takes over one reference to the source and zip_close drops it. This extra one
  // keeps the buffer alive for reading afterwards, and zip_source_free below gives it back.
  zip_source_keep(out);
  zip_t* zip = zip_open_from_source(out, ZIP_TRUNCATE, &error);
  for (auto& name : names)
    zip_file_add(zip, name.c_str(), zip_source_buffer(zip, nullptr, 0, 0), 0);
  // The archive is written into the buffer only here, so the size and the bytes can be read only
  // after this call.
  zip_close(zip);
  zip_stat_t st;
  zip_source_stat(out, &st);
  std::vector<uint8_t> bytes(st.size);
  zip_source_open(out);
  zip_source_read(out, bytes.data(), bytes.size());
  zip_source_close(out);
  zip_source_free(out);
  zip_error_fini(&error);
  return bytes;
}

// The names are "0" up to count - 1, so none collide and only their number can be at fault.
std::vector<uint8_t> ManyFiles(uint64_t count) {
  std::vector<std::string> names;
  for (uint64_t i = 0; i < count; ++i) names.push_back(std::to_string(i));
  return RawZip(names);
}

std::vector<uint8_t> Good() {
  return Pack("good", {{"a.txt", "alpha"}, {"zeros.bin", std::string(2 << 20, '\0')}});
}

struct Damage {
  // Passed as the load's third argument; the error line must quote it.
  const char* what;
  std::function<std::vector<uint8_t>()> bytes;
  const char* logged;  // part of the one error line
};

TEST_F(BundleTest, DamagedInputGivesNoBundleAndOneErrorNamingIt) {
  const Damage cases[] = {
      {"empty", [] { return std::vector<uint8_t>{}; }, "not a zip"},
      {"text",
       [] {
         return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'};
       },
       "not a zip"},
      {"noise", [] { return std::vector<uint8_t>(4096, 0x5A); }, "not a zip"},
      {"truncated",
       [] {
         auto b = Good();
         // Half the length takes away the directory and the end record, which sit at the tail.
         b.resize(b.size() / 2);
         return b;
       },
       "not a zip"},
      {"end record cut",
       [] {
         auto b = Good();
         // Only the last byte goes, so the start of the end record can still be found and the
         // expected word differs from that of the half file.
         b.pop_back();
         return b;
       },
       "damaged"},
      {"wrong magic",
       [] {
         auto b = Good();
         // The directory at the tail is untouched here, so the refusal depends on the first bytes
         // being looked at as well.
         b[0] = 'Q';
         return b;
       },
       "not a zip"},
      {"huge declared size",
       [] {
         auto b = Good();
         Declare(b, "zeros.bin", 0x7FFFFFFF);
         return b;
       },
       "may unpack"},
      {"impossible ratio",
       [] {
         auto b = Good();
         // 100 MiB is claimed for data that really holds 2 MiB. Deflate tops out near 1000 to 1
         // and the zeros already come close to that, so the claim means roughly 50,000 to 1.
         Declare(b, "zeros.bin", 100u << 20);
         return b;
       },
       "would expand"},
      {"twice in lower case",
       [] {
         return RawZip({"Ui/A.txt", "ui/a.TXT"});
       },
       "'ui/a.txt' twice"},
      {"too many files", [] { return ManyFiles(BundleLimits::kMaxEntries + 1); }, "more than"},
  };
  for (const auto& c : cases) {
    corvath_test::LogCapture log;
    EXPECT_EQ(AssetBundle::LoadFromMemory(c.bytes(), 0, c.what), nullptr) << c.what;
    // This must be an ASSERT, since the messages below read Lines()[0].
    ASSERT_EQ(log.Lines().size(), 1u) << c.what;
    EXPECT_EQ(log.Count(std::string("'") + c.what + "'"), 1) << c.what << ": " << log.Lines()[0];
    EXPECT_EQ(log.Count(c.logged), 1) << c.what << ": " << log.Lines()[0];
  }
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(BundleTest, TheLimitsLeaveRealBundlesAlone) {
  auto good = Good();  // 2 MiB of zeros deflate about as far as deflate goes
  auto bundle = AssetBundle::LoadFromMemory(good, Crc32(good));
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("zeros")->Bytes().size(), 2u << 20);
  bundle->Unload(true);
  // Exactly kMaxEntries files load, while the table above has one more refused, so the two
  // together pin the limit as inclusive.
  EXPECT_TRUE(AssetBundle::LoadFromMemory(ManyFiles(BundleLimits::kMaxEntries)));
}

TEST_F(BundleTest, ACrcMismatchGivesNoBundle) {
  auto good = Good();
  corvath_test::LogCapture log;
  // The data is sound and only the expected sum is off by one. With no name passed in, the error
  // describes the input by its size.
  EXPECT_EQ(AssetBundle::LoadFromMemory(good, Crc32(good) + 1), nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Count("CRC-32"), 1);
  EXPECT_EQ(log.Count(std::to_string(good.size()) + " bytes in memory"), 1);
}

TEST_F(BundleTest, ASecondBundleOfALoadedNameIsRefused) {
  auto first = AssetBundle::LoadFromMemory(Pack("same", {{"a.txt", "1"}}));
  ASSERT_TRUE(first);
  corvath_test::LogCapture log;
  // "SAME" clashes with "same", so bundle names are compared without regard to case. The name is
  // free again after Unload, even though `first` still holds the old object.
  EXPECT_EQ(AssetBundle::LoadFromMemory(Pack("SAME", {{"b.txt", "2"}})), nullptr);
  EXPECT_EQ(log.Count("already loaded"), 1);
  first->Unload(false);
  EXPECT_TRUE(AssetBundle::LoadFromMemory(Pack("same", {{"b.txt", "2"}})));
}

TEST_F(BundleTest, DamagedFileDataIsFoundOnItsLoadAndNamesTheFile) {
  auto bytes = Pack("lazy", {{"a.txt", "alpha"}, {"b.txt", std::string(5000, 'b') + "end"}});
  // Flip a byte inside b.txt's compressed data: the directory stays sound.
  size_t at = 0;
  while (!(Read32(bytes, at) == 0x04034b50 && bytes[at + 30] == 'b')) ++at;
  // A local header has 30 fixed bytes and then the 5 of "b.txt", so this is the fifth byte of the
  // data. The sum holds only while the writer adds no extra fields.
  bytes[at + 30 + 5 + 4] ^= 0xFF;
  auto bundle = AssetBundle::LoadFromMemory(bytes);
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("a")->Text(), "alpha");
  try {
    bundle->LoadAsset("b");
    ADD_FAILURE() << "no exception";
  } catch (const ContentException& e) {
    EXPECT_NE(std::string(e.what()).find("'b.txt' is damaged"), std::string::npos) << e.what();
  }
  corvath_test::LogCapture log;
  // The direct load threw, but the async one reports the same damage through the log and finishes
  // with a null asset after one frame.
  auto request = bundle->LoadAssetAsync("b");
  Frame();
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->GetAsset(), nullptr);
  EXPECT_EQ(log.Count("'b.txt' is damaged"), 1);
}

}  // namespace
}  // namespace bundle_test
