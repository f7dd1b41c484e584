/*
 * Pins down the exact results of the small value helpers: asset identifiers, MD5 digests, text
 * counting, Base64 and array shuffling. The expected digests and encodings are fixed literals, so
 * a change in byte order or text encoding shows up at once. ScriptedRandom stands in for the
 * generator so that a shuffle can be followed swap by swap, and a seeded generator then replays
 * the default one.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <unordered_set>
#include <vector>

#include "core/AssetID.h"
#include "core/containers/ArrayExtensions.h"
#include "core/digests/MD5.h"
#include "core/digests/MD52.h"
#include "core/text/StringUtil.h"
#include "kesto/base/Exceptions.h"

using Corvath::AssetID;

TEST(AssetID, EqualityIsCaseSensitiveAndIgnoresTheIdentifier) {
  AssetID a("ui/main", "Icon"), b("ui/main", "Icon");
  // Only a gets no GUID, yet the two must stay equal and hash alike; the set lookup below needs
  // both to hold.
  b.assetGUID = "0f3c";
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_FALSE(a == AssetID("UI/main", "Icon"));
  EXPECT_FALSE(a == AssetID("ui/main", "icon"));
  std::unordered_set<AssetID> set{a};
  EXPECT_EQ(set.count(b), 1u);
  EXPECT_EQ(a.ToString(), "ui/main: Icon");
}

TEST(AssetID, EmptyWhenEitherNameIsEmpty) {
  EXPECT_TRUE(AssetID::Empty.IsEmpty());
  EXPECT_TRUE(AssetID().IsEmpty());
  EXPECT_TRUE(AssetID("bundle", "").IsEmpty());
  EXPECT_TRUE(AssetID("", "asset").IsEmpty());
  EXPECT_FALSE(AssetID("bundle", "asset").IsEmpty());
  AssetID::Empty.GetHashCode();  // hashes like any other value
}

TEST(Digest, Md5FormsOfKnownTexts) {
  // The digest of "abc" starts 90 01 50 98, read little-endian.
  EXPECT_EQ(MD5::GetMD5FromString("abc"), 2555380112u);
  // The hex form keeps the digest's byte order and so starts 90015098, while the integer above is
  // the same four bytes read as 0x98500190.
  EXPECT_EQ(MD52::GetMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(MD52::GetMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(MD52::GetMD5("中"), "aed1dfbc31703955e64806b799b67645");
}

TEST(Digest, Md5OfAFileMatchesItsContentAndWrapsFailures) {
  const std::string path = testing::TempDir() + "md5_probe.bin";
  std::string content(200000, '\0');
  // 31 is odd, so the bytes run through all 256 values before repeating, zeros and line ends
  // included. That is why the file is written in binary mode.
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 31);
  // The stream is a temporary: it closes at the end of this statement, so the file is complete
  // before it is hashed.
  std::ofstream(path, std::ios::binary) << content;
  EXPECT_EQ(MD5::GetMD5FromFile(path), MD5::GetMD5FromString(content));
  std::remove(path.c_str());
  // The path was just removed and the other is a directory, so one case is a missing file and the
  // other something that cannot be read as a file.
  for (const std::string& bad : {path, testing::TempDir()}) {
    try {
      MD5::GetMD5FromFile(bad);
      ADD_FAILURE() << bad;
    } catch (const KestoEngine::Exception& e) {
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      EXPECT_EQ(std::string(e.what()).rfind("GetMD5FromFile fail:", 0), 0u) << e.what();
    }
  }
}

TEST(StringUtil, CountsUtf16UnitsAndEncodesBase64) {
  EXPECT_EQ(StringUtil::GetCharacterCount(""), 0);
  EXPECT_EQ(StringUtil::GetCharacterCount("abc"), 3);
  EXPECT_EQ(StringUtil::GetCharacterCount("中文"), 2);
  // The emoji lies above U+FFFF and takes a surrogate pair: 1 + 2 = 3 units.
  EXPECT_EQ(StringUtil::GetCharacterCount("a\U0001F600"), 3);
  EXPECT_EQ(StringUtil::GetCharacterCount("\xff\xfe"), 2);  // malformed bytes count one each
  struct {
    const char* text;
    const char* base64;
  } cases[] = {{"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
               {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"中", "5Lit"}};
  // The last case shows that the UTF-8 bytes are encoded: E4 B8 AD becomes "5Lit" without padding.
  for (auto& c : cases) EXPECT_EQ(StringUtil::ToBase64Str(c.text), c.base64) << c.text;
  const std::string longText(100, 'x');
  // 100 bytes encode to 136 characters, which must stay on one line.
  EXPECT_EQ(StringUtil::ToBase64Str(longText).find('\n'), std::string::npos);
}

namespace {

// Hands out a fixed sequence of draws and records the ranges asked for.
struct ScriptedRandom {
  std::vector<int> draws;
  std::vector<std::pair<int, int>> asked;
  size_t next = 0;
  int Range(int min, int max) {
    asked.emplace_back(min, max);
    // The index is not checked, so a script needs at least one draw for each call.
    return draws[next++];
  }
};

}  // namespace

TEST(ArrayExtensions, ShuffleSwapsEachPlaceWithADrawFromTheWholeArray) {
  std::array<char, 4> a{'a', 'b', 'c', 'd'};
  ScriptedRandom random{{3, 3, 0, 3}, {}};
  Corvath::ArrayExtensions::Shuffle(std::span<char>(a), random);
  // i=0 <-> 3: dbca; i=1 <-> 3: dacb; i=2 <-> 0: cadb; i=3 <-> 3: cadb.
  EXPECT_EQ(std::string(a.begin(), a.end()), "cadb");
  // The upper bound is exclusive and the range never shrinks, so an element may also be swapped
  // with itself.
  for (auto [min, max] : random.asked) EXPECT_EQ(std::pair(min, max), std::pair(0, 4));

  ScriptedRandom none{{}, {}};
  Corvath::ArrayExtensions::Shuffle(std::span<char>(), none);
  EXPECT_TRUE(none.asked.empty());
  // By default the draws come from the engine's shared generator.
  KestoEngine::Random::Seed(7);
  // A generator with the same seed yields the same draws, so this matches only if Shuffle makes
  // one draw for each place, in index order.
  KestoEngine::RandomGenerator replay(7);
  std::array<int, 6> six{0, 1, 2, 3, 4, 5}, expected = six;
  for (size_t i = 0; i < expected.size(); ++i) std::swap(expected[i], expected[replay.Range(0, 6)]);
  Corvath::ArrayExtensions::Shuffle(std::span<int>(six));
  EXPECT_EQ(six, expected);
  KestoEngine::Random::Reset();

  std::array<int, 1> one{5};
  ScriptedRandom once{{0}, {}};
  Corvath::ArrayExtensions::Shuffle(std::span<int>(one), once);
  EXPECT_EQ(once.asked.size(), 1u);
  EXPECT_EQ(one[0], 5);
}
