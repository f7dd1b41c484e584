// The number conversions at the script boundary, at and around every limit where a fast path
// and the saturating cases meet.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tolk/values/Numbers.h"

namespace {

// The signed and unsigned tables below disagree about positive infinity, so it has a constant of
// its own and is never stood in for by a large number.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// A finite value past the range saturates on its own side, so 1e20 gives kMax, yet positive
// infinity gives kMin. A range check alone would send infinity to kMax.
TEST(NumbersTest, SignedIntegersTruncateAndSaturateWithTheOddInfinity) {
  struct Case {
    double in;
    int32_t out;
  } cases[] = {
      {3.9, 3},
      {-3.9, -3},
      {-0.5, 0},
      {-0.0, 0},
      {2147483646.9, 2147483646},
      {2147483647.0, kMax},
      {2147483647.5, kMax},
      {2147483648.0, kMax},
      {1e20, kMax},
      {-2147483647.9, -2147483647},
      {-2147483648.0, kMin},
      {-2147483648.5, kMin},
      {-2147483649.0, kMin},
      {-1e20, kMin},
      {kInf, kMin},
      {-kInf, kMin},
      {kNaN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(tolk::ToInt32(c.in), c.out) << c.in;
}

// Negative values wrap here: -1.0 becomes 4294967295. Minus infinity gives 2147483648, the bit
// pattern of the signed minimum.
TEST(NumbersTest, UnsignedAndCharacterResultsFollowTheirOwnRules) {
  struct Case {
    double in;
    uint32_t out;
  } unsignedCases[] = {
      {-1.0, 4294967295u},         {-0.5, 0},          {-kInf, 2147483648u},
      {kInf, 4294967295u},         {kNaN, 0},          {4294967294.9, 4294967294u},
      {4294967295.0, 4294967295u}, {5e9, 4294967295u}, {2147483648.5, 2147483648u},
  };
  for (const Case& c : unsignedCases) EXPECT_EQ(tolk::ToUInt32(c.in), c.out) << c.in;

  // Each result equals the low 16 bits of the unsigned one: 65601 leaves 65, and 2147483648 leaves
  // 0.
  struct CharCase {
    double in;
    char16_t out;
  } charCases[] = {
      {65.7, u'A'}, {65536.0 + 65, u'A'}, {kInf, u'\xFFFF'}, {-kInf, 0},
      {kNaN, 0},    {-1.0, u'\xFFFF'},
  };
  // Compared as ints, so that a failure prints character codes.
  for (const CharCase& c : charCases)
    EXPECT_EQ(static_cast<int>(tolk::ToChar16(c.in)), static_cast<int>(c.out)) << c.in;
}

}  // namespace
